"""The three reward-offer popups and the HUD's present that opens them.

Each popup canvas holds "Popup_Common/Popup" with the offer's "Result" label (the caption of a boost,
"+ " and the sum of a cash offer), its RewardOffer element "ADButton..." (the offer the game wrote,
read back by the claim) with the free claim button in it, and a close button. The game fills and shows
a popup once the present is pressed; the present hides itself when pressed and hops while it waits.
"""
from build_menu import ACCENT, BUY, INK, ROW, SOFT_INK
from scenelib import binding, comp, obj, rect, translated
from screens import OFFER_ORDER, canvas, centred, close_button, find, title, ui

# (canvas, RewardOffer element, claim, close handler, icon, field prefix, title, description, result)
OFFERS = [
    ("AccelerationCanvas", "ADButtonAcceleration", "AddAccelerationEvent", "returnToMainCanvasFromAcceleration",
     "bolt", "acceleration", "Time accelerator", "Increase the speed of payments", "X4 for 1 minute"),
    ("ImproveCanvas", "ADButtonImprove", "AddImproveEvent", "returnToMainCanvasFromImprove",
     "coin", "improve", "Manager's hand", "Increase your profit", "X4 for 1 minute"),
    ("IncomeCanvas", "ADButtonIncome", "AddIncomeEvent", "returnToMainCanvasFromIncome",
     "banknote", "income", "Stack of banknotes", "Get cash reward", "+ 0 "),
]
POPUP = (460, 600)


def manager(op, arg=None):
    return binding("GameManager", op, arg=arg, type_name="MainField")


def popup(canvas_name, element, claim, close, icon, prefix, title_text, description, result):
    # The result of a boost offer is written by the game, in the font the text refresh gives it; the
    # sum of a cash offer is a number, in no language.
    result_label = centred("Result", result, 30, (0, -70), (400, 48), color=ACCENT, bold=True)
    if prefix != "income":
        translated(result_label, prefix + "ResultText")
    claim_button = obj("GetFreeButton", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 0), size=(280, 76)),
                       comp("Image", color=BUY, cornerRadius=14), comp("Button", onClick=[manager(claim)]),
                       children=[translated(centred(prefix + "GetItButtonText", "Get it!", 28, (0, 0), (260, 64),
                                                    color="#ffffff", bold=True), prefix + "GetItButtonText")])
    return obj("Popup_Common", rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)), children=[
        obj("Popup", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), size=POPUP), children=[
            title(prefix + "HeaderText", "REWARD FOR YOU", 256, prefix + "HeaderText", width=330),
            close_button([ui(close)], (194, 256)),
            obj("Badge", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 140), size=(136, 136)),
                comp("Image", color=ROW, cornerRadius=68, raycastTarget=False), children=[
                    obj("Icon", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), size=(92, 92)),
                        comp("Image", sprite=icon, color="#ffffff", raycastTarget=False)),
                ]),
            translated(centred(prefix + "TitleText", title_text, 26, (0, 38), (420, 40), color=INK, bold=True),
                       prefix + "TitleText"),
            translated(centred(prefix + "DescriptionText", description, 18, (0, -4), (420, 36), color=SOFT_INK),
                       prefix + "DescriptionText"),
            result_label,
            obj(element, rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, -186), size=(280, 76)),
                comp("RewardOffer"), children=[claim_button]),
        ]),
    ])


def objects():
    return [canvas(o[0], OFFER_ORDER, POPUP, (0, 0), children=[popup(*o)]) for o in OFFERS]


def place(scene):
    """The present: it hides itself when pressed (the offer routine then opens a popup) and hops."""
    present = find(scene, "EventButton")
    for c in present.get("components", []):
        if c["type"] == "Button":
            c["onClick"] = [binding("HUD/EventButton", "SetActive", arg=0, type_name="Transform")]
    present["components"].append(comp("EyeCatcher", pointing=[0, -1], distance=14, period=1.1))


def manager_fields():
    fields = {"EventButton": "HUD/EventButton",
              "PresentSoundSource": "GameManager/PresentSound", "CashSoundSource": "GameManager/CashSound"}
    for canvas_name, element, *_rest in OFFERS:
        prefix = _rest[3]
        fields[canvas_name] = canvas_name
        fields[prefix + "GetFreeButton"] = f"{canvas_name}/Popup_Common/Popup/{element}/GetFreeButton"
    return fields


def sounds():
    return [obj("PresentSound", comp("AudioSource", clip="present", volume=0.8)),
            obj("CashSound", comp("AudioSource", clip="cash", volume=0.8))]
