"""The welcome-back screen "WelcomeCanvas" and the advertising start-up it waits for.

The game writes the screen's elements by their paths below the canvas: the income in
"Popup/Status_Coin/Text_Value", the time away in "Popup/offlineTime/hoursGroup/hoursValue" and
".../minutesValue", the share of the cap in the slider "Popup/SliderBar_Loading" (0 to 100) and the cap
in hours in "Popup/SliderBar_Loading/maxTimeValue/Text_Loading" and "Popup/maxIncomeString/MaxIncomeValue".
The plain claim pays once and closes, "Get x2" (GetX2WithoutAd) pays twice for free, "Get x3" three
times for diamonds, and "Increase time" opens the shop over the screen, whose income stays claimable.
"""
from build_menu import ACCENT, BUY, INK, ROW, SOFT_INK, text
from scenelib import binding, comp, obj, rect, translated
from screens import WELCOME_ORDER, canvas, centred, close_button, title, ui

GEMS_PRICE = 50  # a triple claim costs about what one speed x2 boost costs


def manager(op, arg=None):
    return binding("GameManager", op, arg=arg, type_name="MainField")


def label(name, value, size, pos, box, color=INK, bold=False, align="center", field=None):
    o = centred(name, value, size, pos, box, color=color, bold=bold, align=align)
    return translated(o, field) if field else o


def claim_button(name, field, caption, pos, size, colour, on_click, children=(), active=True, room=0):
    """A claim button; `room` keeps that much of its right end free for a price tag."""
    return obj(name, rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=pos, size=size),
               comp("Image", color=colour, cornerRadius=12), comp("Button", onClick=on_click), active=active,
               children=list(children) + [label(field, caption, 22, (-room / 2, 0), (size[0] - 20 - room, size[1] - 8),
                                                color="#ffffff", bold=True, field=field)])


def popup():
    time_away = obj("offlineTime", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 60), size=(440, 56)),
                    comp("Image", color=ROW, cornerRadius=14), children=[
                        obj("hoursGroup", rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)), children=[
                            label("hoursValue", "0", 30, (-150, 0), (70, 48), color=ACCENT, bold=True, align="right"),
                            label("youGoneHoursText", "hours", 20, (-62, 0), (90, 48), color=SOFT_INK, align="left",
                                  field="youGoneHoursText"),
                            label("minutesValue", "0", 30, (40, 0), (70, 48), color=ACCENT, bold=True, align="right"),
                            label("welcomeMinutesText", "minutes", 20, (138, 0), (110, 48), color=SOFT_INK,
                                  align="left", field="welcomeMinutesText"),
                        ]),
                    ])
    slider = obj("SliderBar_Loading", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(-40, -24), size=(340, 26)),
                 comp("Slider", minValue=0, maxValue=100, value=0, interactable=False, fillColor=ACCENT), children=[
                     # The cap and its word as one line, which shrinks for a cap of many hours (TextRow).
                     obj("maxTimeValue", rect(anchor=(1, 0.5), pivot=(0, 0.5), pos=(12, 0), size=(90, 32)),
                         comp("TextRow", spacing=5), children=[
                         label("Text_Loading", "3", 20, (-24, 0), (36, 32), bold=True, align="right"),
                         label("maxOfflineHoursText", "hours", 15, (30, 0), (56, 32), color=SOFT_INK, align="left",
                               field="maxOfflineHoursText"),
                     ]),
                 ])
    # "Maximum offline work time: 3 hours" as one centred line, however long the phrase or the cap.
    cap = obj("maxIncomeString", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, -66), size=(440, 32)),
              comp("TextRow", spacing=6, justify=0.5), children=[
        label("welcomeMaxHoursPhraseText", "Maximum offline work time:", 16, (-50, 0), (320, 32), color=SOFT_INK,
              align="right", field="welcomeMaxHoursPhraseText"),
        label("MaxIncomeValue", "3", 18, (136, 0), (40, 32), bold=True),
        label("welcomeMaxHoursText", "hours", 16, (190, 0), (70, 32), color=SOFT_INK, align="left",
              field="welcomeMaxHoursText"),
    ])
    income = obj("Status_Coin", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 190), size=(440, 80)),
                 comp("Image", color=ROW, cornerRadius=14), children=[
                     obj("Coin", rect(anchor=(0, 0.5), pivot=(0.5, 0.5), pos=(60, 0), size=(56, 56)),
                         comp("Image", sprite="coin", color="#ffffff", raycastTarget=False)),
                     label("Text_Value", "0 ", 38, (30, 0), (320, 64), bold=True, color=ACCENT),
                 ])
    diamond = obj("Diamond", rect(anchor=(1, 0.5), pivot=(1, 0.5), pos=(-10, 0), size=(64, 36)),
                  comp("Image", color="#00000030", cornerRadius=10, raycastTarget=False), children=[
                      obj("Icon", rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(4, 0), size=(26, 26)),
                          comp("Image", sprite="diamond", color="#ffffff", raycastTarget=False)),
                      label("Price", str(GEMS_PRICE), 18, (14, 0), (34, 30), color="#ffffff", bold=True),
                  ])
    buttons = [
        claim_button("TakeButton", "welcomeFreeButtonText", "Take this!", (-112, -140), (210, 64), ACCENT,
                     [ui("returnToMainCanvasFromWelcomeWithIncome")]),
        claim_button("GetX2WithoutAd", "welcomeGetx2Text", "Get x2", (112, -140), (210, 64), BUY,
                     [manager("AddOfflineIncomeX2")], active=False),
        claim_button("GemsButton", "welcomeGemsButtonText", "Get x3", (0, -220), (300, 64), "#2fa6e0",
                     [manager("AddOfflineIncomeByGems", GEMS_PRICE)], children=[diamond], room=74),
        claim_button("IncreaseTimeButton", "welcomeShopButtonText", "Increase time", (0, -300), (300, 58),
                     "#8e7cc3", [ui("toShopCanvas")]),
    ]
    return obj("Popup", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 0), size=(500, 780)), children=[
        title("welcomeHeaderText", "WELCOME!", 340, "welcomeHeaderText", width=360),
        close_button([ui("returnToMainCanvasFromWelcome")], (218, 340)),
        label("welcomeDescriptionText", "While you were away you earned...", 20, (0, 270), (440, 40), color=SOFT_INK,
              field="welcomeDescriptionText"),
        income,
        label("welcomeYouWereGoneText", "The station worked without you for:", 18, (0, 112), (440, 36),
              color=SOFT_INK, field="welcomeYouWereGoneText"),
        time_away, slider, cap,
    ] + buttons)


def objects():
    return [
        canvas("WelcomeCanvas", WELCOME_ORDER, (500, 780), (0, 0), children=[popup()]),
        # The welcome screen waits for the advertising service while the device is online.
        obj("Advertising", comp("InitializeAD", _androidGameId="forecourt-android", _testMode=True,
                                _mainField="GameManager")),
    ]


def manager_fields():
    return {"WelcomeCanvas": "WelcomeCanvas", "GetX2WithoutAd": "WelcomeCanvas/Popup/GetX2WithoutAd"}
