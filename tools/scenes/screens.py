"""The screens over the main view and the switch between them: the settings canvas (sound, language,
contact), the languages canvas, the rating prompt, and UIController on "Main Camera" with the HUD's
buttons bound to it.

Every canvas that covers the world is tagged "UI", so that the camera ignores drags and pinches while
it is open. Its handlers only show or hide their own canvas. The look is the construction menu's:
its panel, ink, accent and buy-button colours, its title and its round red close button.
"""
from build_menu import ACCENT, BUY, INK, PANEL, ROW, SOFT_INK, text
from scenelib import binding, comp, obj, rect, translated

CAMERA = "Main Camera"
UI = "UIController"

# Canvases lie over one another in this order (the HUD is 0, the construction menu 10). The shop opens
# from the welcome screen as well, so it lies above it.
SETTINGS_ORDER = 20
LANGUAGES_ORDER = 25
OFFER_ORDER = 28
WELCOME_ORDER = 30
RATE_US_ORDER = 35
SHOP_ORDER = 40
# The tutorial points into the construction menu; its closing screen comes last of all.
TUTORIAL_ORDER = 45
POST_TUTORIAL_ORDER = 50


def ui(op):
    """A binding to a handler of UIController."""
    return binding(CAMERA, op, type_name=UI)


def centred(name, value, size, pos, box, color=INK, bold=False, align="center"):
    return text(name, value, size, pos, box, align=align, color=color, bold=bold, anchor=(0.5, 0.5),
                pivot=(0.5, 0.5))


def close_button(on_click, pos):
    """The round red close button of the construction menu."""
    return obj("CloseButton", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=pos, size=(48, 48)),
               comp("Image", color="#e85d4a", cornerRadius=24), comp("Button", onClick=on_click),
               children=[centred("X", "✕", 24, (0, 0), (48, 48), color="#ffffff", bold=True)])


def canvas(name, order, frame_size, frame_pos=(0, 0), children=(), active=False, dim=True):
    """A canvas over the world: a dimmed backdrop that takes every press, and the menu's panel."""
    parts = []
    if dim:
        parts.append(obj("Background", rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)),
                         comp("Image", color="#00000073")))
    parts.append(obj("Frame", rect(anchor=(0.5, 0.5), size=frame_size, pos=frame_pos),
                     comp("Image", color=PANEL, cornerRadius=22)))
    return obj(name, comp("Canvas", referenceResolution=[540, 960], match=0.5, sortingOrder=order),
               tag="UI", active=active, children=parts + list(children))


def title(name, value, y, field, width=400):
    """The canvas's title; `width` keeps it clear of the close button (a long one is made smaller)."""
    return translated(centred(name, value, 30, (0, y), (width, 44), bold=True), field)


def row_button(name, y, on_click, children, size=(400, 84), color=ROW):
    return obj(name, rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, y), size=size),
               comp("Image", color=color, cornerRadius=14), comp("Button", onClick=on_click), children=children)


def icon(name, sprite, pos, size, anchor=(0, 0.5), color="#ffffff"):
    return obj(name, rect(anchor=anchor, pivot=(0.5, 0.5), pos=pos, size=(size, size)),
               comp("Image", sprite=sprite, color=color, raycastTarget=False))


def sound_button(name, sprite, colour, active, op):
    return obj(name, rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 110), size=(120, 84)),
               comp("Image", color=colour, cornerRadius=14), comp("Button", onClick=[ui(op)]), active=active,
               children=[icon("Icon", sprite, (0, 0), 56, anchor=(0.5, 0.5))])


def settings_canvas():
    # offButton is shown while the sound is on and switches it off; onButton the other way round.
    # The start-up's sound step shows the one that fits the saved choice.
    language = row_button("LanguageButton", 10, [ui("toLanguagesCanvas")], [
        # The flag of the current language goes into "languageIcon"; the frame shows where it sits.
        obj("FlagFrame", rect(anchor=(0, 0.5), pivot=(0.5, 0.5), pos=(52, 0), size=(66, 48)),
            comp("Image", color="#e6ded0", cornerRadius=8, raycastTarget=False)),
        obj("languageIcon", rect(anchor=(0, 0.5), pivot=(0.5, 0.5), pos=(52, 0), size=(60, 42)),
            comp("Image", color="#ffffff", cornerRadius=6, raycastTarget=False)),
        translated(text("languageText", "Language", 16, (96, -12), (280, 24), color=SOFT_INK), "languageText"),
        translated(text("languageNameText", "English", 24, (96, -38), (260, 32), bold=True), "languageNameText"),
        icon("Arrow", "arrow", (-32, 0), 28, anchor=(1, 0.5), color=ACCENT),
    ])
    # The store page is where a player rates the game and reaches its makers.
    contact = row_button("ContactUsButton", -90, [binding("GameManager", "OpenGameURL", type_name="MainField")], [
        icon("Star", "star", (52, 0), 44),
        translated(text("contactUsText", "CONTACT US", 22, (96, -26), (280, 32), bold=True), "contactUsText"),
        icon("Arrow", "arrow", (-32, 0), 28, anchor=(1, 0.5), color=ACCENT),
    ])
    return canvas("SettingsCanvas", SETTINGS_ORDER, (460, 440), (0, 35), children=[
        title("settingsText", "SETTINGS", 210, "settingsText", width=300),
        close_button([ui("returnToMainCanvasFromSettings")], (190, 210)),
        sound_button("offButton", "sound_on", BUY, True, "offSound"),
        sound_button("onButton", "sound_off", "#b9b2a6", False, "onSound"),
        language,
        contact,
    ])


def languages_canvas():
    """The languages canvas: its title and close button. The nine language toggles are put into the
    holder "LanguageToggles" (480 x 360, room for a grid of 3 x 3) by the localization scripts."""
    return canvas("LanguagesCanvas", LANGUAGES_ORDER, (520, 500), (0, 20), children=[
        title("languageTitleText", "LANGUAGES", 220, "languageTitleText", width=380),
        close_button([ui("returnToSettingsCanvasFromLanguages")], (220, 220)),
        obj("LanguageToggles", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 0), size=(480, 360))),
    ])


def rate_us_canvas():
    hide = binding("RateUsCanvas", "SetActive", arg=0, type_name="Transform")
    stars = [icon(f"Star_{k + 1}", "star", (-112 + 56 * k, 0), 48, anchor=(0.5, 0.5)) for k in range(5)]
    return canvas("RateUsCanvas", RATE_US_ORDER, (480, 600), (0, 0), children=[
        title("rateUsHeaderText", "RATE US!", 260, "rateUsHeaderText", width=340),
        close_button([hide], (200, 260)),
        obj("Stars", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 190), size=(300, 60)), children=stars),
        translated(centred("rateUsDescription1Text", "Greetings, dear player!", 22, (0, 120), (420, 36), bold=True),
                   "rateUsDescription1Text"),
        translated(centred("rateUsDescription2Text", "Do you like our game? It was created by two novice developers. "
                           "If you're having a good time, could you rate our game?", 18, (0, 30), (420, 120),
                           color=SOFT_INK), "rateUsDescription2Text"),
        translated(centred("rateUsDescription3Text", "Your support will help us continue to develop games and to "
                           "delight our players.", 18, (0, -80), (420, 80), color=SOFT_INK),
                   "rateUsDescription3Text"),
        obj("RateButton", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, -210), size=(260, 64)),
            comp("Image", color=BUY, cornerRadius=12),
            comp("Button", onClick=[binding("GameManager", "OpenGameURL", type_name="MainField"), hide]), children=[
                translated(centred("rateUsButtonText", "Rate now!", 24, (0, 0), (240, 56), color="#ffffff", bold=True),
                           "rateUsButtonText"),
            ]),
    ])


def objects():
    return [settings_canvas(), languages_canvas(), rate_us_canvas()]


def find(objects, name):
    for o in objects:
        if o["name"] == name:
            return o
        found = find(o.get("children", []), name)
        if found:
            return found
    return None


def path_of(objects, name, prefix=""):
    """The path of the first object called `name`, or None."""
    for o in objects:
        path = prefix + o["name"]
        if o["name"] == name:
            return path
        found = path_of(o.get("children", []), name, path + "/")
        if found:
            return found
    return None


def bind(scene, name, on_click):
    """Gives the button `name` the one handler `on_click` in place of any it had."""
    o = find(scene, name)
    if o is None:
        return
    for c in o.get("components", []):
        if c["type"] == "Button":
            c["onClick"] = on_click


def place(scene):
    """UIController on the camera, referring to the canvases of the assembled scene, and the HUD's and
    the construction menu's buttons bound to its handlers."""
    camera = find(scene, CAMERA)
    fields = {"mainField": "GameManager"}
    for field, name in [("settingsCanvas", "SettingsCanvas"), ("languagesCanvas", "LanguagesCanvas"),
                        ("buildingCanvas", "BuildingCanvas"), ("shopCanvas", "ShopCanvas"),
                        ("welcomeCanvas", "WelcomeCanvas"), ("accelerationCanvas", "AccelerationCanvas"),
                        ("improveCanvas", "ImproveCanvas"), ("incomeCanvas", "IncomeCanvas"),
                        ("postTutorialCanvas", "PostTutorialCanvas")]:
        path = path_of(scene, name)
        if path:
            fields[field] = path
    fields["offButton"] = "SettingsCanvas/offButton"
    fields["onButton"] = "SettingsCanvas/onButton"
    camera.setdefault("components", []).append(comp(UI, **fields))
    bind(scene, "SettingsButton", [ui("toSettingsCanvas")])
    bind(scene, "BuildingsButton", [ui("toBuildingCanvas")])
    bind(scene, "ShopButton", [ui("toShopCanvas")])
    menu = find(scene, "BuildingCanvas")
    if menu is not None:
        bind(menu.get("children", []), "CloseButton", [ui("returnToMainCanvasFromBuilding")])


def manager_fields():
    return {"rateUsCanvas": "RateUsCanvas"}
