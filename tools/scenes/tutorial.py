"""The first-run tutorial: the tutorial canvas with its four step popups and four arrows, the closing
screen, the "Tutorial" tag on the controls the tutorial needs, and the steps bound to their triggers.

The steps and their triggers: the welcome popup's button (step 1), the build button's first press
(step 2) and its every press after the first pump's buy button (step 6), the first pump's buy button
(step 3), the end of its construction (step 4, by the game), the income popup's button (step 5), the
services tab (step 7), and the end of the first building's construction (the end, by the game). Each
skip button ends the tutorial and reports it.

The canvas has no backdrop of its own: the welcome popup dims the screen, the others leave the
control their arrow points at free. Each arrow's tip rests on its control and backs off from it
(EyeCatcher); the arrow to the first pump's buy button points at the cafe's in step 7, which sits at
the same place of the services page. The canvas lies over the construction menu.
"""
from build_menu import ACCENT, BUY, INK, PANEL, SOFT_INK
from scenelib import binding, comp, obj, rect, translated
from screens import POST_TUTORIAL_ORDER, TUTORIAL_ORDER, canvas, centred, find, ui

TAG = "Tutorial"
CANVAS = "TutorialCanvas"
PUMP1_BUTTON = "BuildingCanvas/Pumps/Row_1/Button_Send"
CAFE_BUTTON = "BuildingCanvas/Services/Row_1/Button_Send"
SERVICES_TAB = "BuildingCanvas/ServicesTab"


def manager(op):
    return binding("GameManager", op, type_name="MainField")


def skip_binding():
    return [manager("DisableTutorial"), manager("SendSkipTutorialEvent")]


def label(field, value, size, pos, box, color=INK, bold=False, align="center"):
    return translated(centred(field, value, size, pos, box, color=color, bold=bold, align=align), field)


def button(name, field, caption, pos, size, colour, on_click, text_colour="#ffffff", font=26):
    return obj(name, rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=pos, size=size),
               comp("Image", color=colour, cornerRadius=14), comp("Button", onClick=on_click), tag=TAG,
               children=[label(field, caption, font, (0, 0), (size[0] - 16, size[1] - 8), color=text_colour,
                               bold=True)])


def panel(name, size, pos, children):
    """A step popup: a panel at `pos` (canvas units from the centre) that takes presses only on itself."""
    return obj(name, rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=pos, size=size), active=False, children=[
        obj("Frame", rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)),
            comp("Image", color=PANEL, cornerRadius=22)),
        obj("Stripe", rect(anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1), size=(0, 8)),
            comp("Image", color=ACCENT, cornerRadius=4, raycastTarget=False)),
    ] + children)


def skip(field, y):
    return button("SkipButton", field, "Skip tutorial", (0, y), (220, 46), "#e6ded0", skip_binding(),
                  text_colour=SOFT_INK, font=18)


def welcome_popup():
    return obj("WelcomePopup", rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)), active=False, children=[
        obj("Background", rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)), comp("Image", color="#00000080")),
        obj("Frame", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), size=(480, 700)),
            comp("Image", color=PANEL, cornerRadius=22)),
        obj("Badge", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 250), size=(110, 110)),
            comp("Image", color="#ffffff", cornerRadius=55, raycastTarget=False), children=[
                obj("Icon", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), size=(72, 72)),
                    comp("Image", sprite="fuel", color="#ffffff", raycastTarget=False))]),
        label("tutorialHeaderText", "WELCOME!", 32, (0, 160), (420, 48), bold=True),
        label("tutorialDescription1Text", "Hello boss!\nCongratulations on purchasing your own gas station.", 20,
              (0, 80), (420, 90)),
        label("tutorialDescription2Text", "What it will be like depends only on you.\nBuild fuel pumps, open cafes "
              "and other services, attract customers.", 18, (0, -30), (420, 110), color=SOFT_INK),
        label("tutorialDescription3Text", "Increase your income and turn your gas station into a thriving empire!",
              18, (0, -130), (420, 70), color=SOFT_INK),
        button("GoButton", "tutorialButtonText", "Let's go!", (0, -270), (280, 76), BUY, [manager("SetTutorialStep1")]),
    ])


def construction_popup():
    return panel("ConstructionPopup", (460, 320), (0, -40), [
        label("tutorialConstructionTitle", "CONSTRUCTION", 28, (0, 118), (420, 44), bold=True),
        label("tutorialConstructionText", "Let's build your first petrol pump! To do this, let's go to the buildings "
              "menu.", 20, (0, 20), (420, 130)),
        skip("tutorialConstructionSkip", -116),
    ])


def income_popup():
    # Below the middle, down to the build button: the camera has just flown to the new pump, which stands
    # in the middle of the screen, and the player is to see its first cars pay.
    return panel("IncomePopup", (460, 320), (0, -195), [
        label("tutorialIncomeTitle", "INCOME", 28, (0, 118), (420, 44), bold=True),
        label("tutorialIncomeText", "Your petrol station has begun to generate stable income from its customers!",
              20, (0, 40), (420, 110)),
        button("NextButton", "tutorialIncomeNext", "Next", (0, -52), (240, 64), BUY, [manager("SetTutorialStep5")]),
        skip("tutorialIncomeSkip", -120),
    ])


def services_popup():
    return panel("ServicesPopup", (460, 400), (0, -20), [
        label("tutorialServicesTitle", "SERVICES", 28, (0, 158), (420, 44), bold=True),
        label("tutorialServicesText", "Your customers leave immediately after refueling the car. Let's build a cafe "
              "so that after refueling, customers can come in and have a coffee!", 20, (0, 26), (420, 200)),
        skip("tutorialServicesSkip", -156),
    ])


# (arrow, sprite, where it points (canvas units, y up), anchor, pivot, position): the tip is the middle of
# the side it points to, resting 10 units inside its control.
ARROWS = [
    # The HUD's build button: 240 x 86 at the bottom centre, 36 above the edge.
    ("ArrowToBuildings", "pointer_down", (0, -1), (0.5, 0), (0.5, 0), (0, 112)),
    # The first pump's (and in step 7 the cafe's) buy button of the menu: x 92 to 232, y 206 to 256; left of
    # the level badge above its right end.
    ("ArrowToPump1", "pointer_down", (0, -1), (0.5, 0.5), (0.5, 0), (128, 246)),
    # The money in the HUD's top left corner: its panel reaches 78 below the top edge.
    ("ArrowToIncome", "pointer_up", (0, 1), (0, 1), (0.5, 1), (140, -68)),
    # The menu's services tab: x 3 to 239, y 326 to 374.
    ("ArrowToServices", "pointer_up", (0, 1), (0.5, 0.5), (0.5, 1), (121, 336)),
]
ARROW_SIZE = (60, 66)


def arrow(name, sprite, pointing, anchor, pivot, pos):
    return obj(name, rect(anchor=anchor, pivot=pivot, pos=pos, size=ARROW_SIZE),
               comp("Image", sprite=sprite, color="#ffffff", raycastTarget=False),
               comp("EyeCatcher", pointing=list(pointing), distance=14, period=0.9), active=False)


def tutorial_canvas():
    return obj(CANVAS, comp("Canvas", referenceResolution=[540, 960], match=0.5, sortingOrder=TUTORIAL_ORDER),
               tag="UI", active=False,
               children=[welcome_popup(), construction_popup(), income_popup(), services_popup()] +
               [arrow(*a) for a in ARROWS])


def post_tutorial_canvas():
    return canvas("PostTutorialCanvas", POST_TUTORIAL_ORDER, (480, 660), (0, 0), children=[
        obj("Stars", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 250), size=(240, 60)), children=[
            obj(f"Star_{k + 1}", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(-80 + 80 * k, 0 if k == 1 else -8),
                                      size=(56 if k == 1 else 44,) * 2),
                comp("Image", sprite="star", color="#ffffff", raycastTarget=False)) for k in range(3)]),
        label("postTutorialHeaderText", "CONGRATULATIONS!", 30, (0, 180), (420, 48), bold=True),
        label("postTutorialDescription1Text", "You have taken the first steps towards building your own unique "
              "petrol station!", 20, (0, 94), (420, 90)),
        label("postTutorialDescription2Text", "Your buildings can be improved to receive more income from "
              "customers.", 18, (0, 4), (420, 70), color=SOFT_INK),
        label("postTutorialDescription3Text", "The petrol station will continue to serve customers and generate "
              "income for some time, even if you leave the game.", 18, (0, -94), (420, 100), color=SOFT_INK),
        button("GoButton", "postTutorialButtonText", "Let's go!", (0, -250), (280, 76), BUY,
               [ui("returnToMainCanvasFromPostTutorial")]),
    ])


def objects():
    return [tutorial_canvas(), post_tutorial_canvas()]


def _button(o):
    for c in o.get("components", []):
        if c["type"] in ("Button", "Toggle"):
            return c
    raise ValueError(f"{o['name']} has no button or toggle")


def _at(scene, path):
    names = path.split("/")
    level = scene
    o = None
    for n in names:
        o = next(c for c in level if c["name"] == n)
        level = o.get("children", [])
    return o


def place(scene):
    """The tag and the step bindings on the controls the tutorial uses; after the switches are bound."""
    build = find(scene, "BuildingsButton")
    _button(build)["onClick"] += [manager("SetTutorialStep2"), manager("SetTutorialStep6")]
    for path in (PUMP1_BUTTON, CAFE_BUTTON):
        _at(scene, path)["tag"] = TAG
    _button(_at(scene, PUMP1_BUTTON))["onClick"].append(manager("SetTutorialStep3"))
    tab = _button(_at(scene, SERVICES_TAB))
    tab["onValueChanged"].append(binding("GameManager", "SetTutorialStep7", type_name="MainField", when="on"))


def manager_fields():
    fields = {"tutorialCanvas": CANVAS, "postTutorailCanvas": "PostTutorialCanvas",
              "BuildingsButton": "HUD/BuildingsButton", "pump1Button": PUMP1_BUTTON}
    for name, *_ in ARROWS:
        fields[name] = f"{CANVAS}/{name}"
    return fields
