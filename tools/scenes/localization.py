"""The language choice in the game scene.

`place(scene)` fills the languages screen: nine toggles in one group, each with its flag and the
language's own name, each switching the language with TranslateTextFields.ChangeLanguage. They go into
the holder "LanguageToggles" of "LanguagesCanvas" (a grid of 3 x 3); a scene without that canvas gets a
hidden one of its own with the holder and the flag "languageIcon" that the settings screen shows.

`objects(scene)` is the object "Localization": the catalogue (LocalizationManager) and the text refresh
(TranslateTextFields), whose label fields are the labels marked with scenelib.translated anywhere in the
scene. Make it once every canvas is in the scene; a field whose label does not exist yet stays unset.
"""
from scenelib import binding, comp, obj, rect, translated_labels

HOLDER = "Localization"
GENERAL_FONT = "Noto Sans CJK JP"  # Latin, Cyrillic, Chinese and Japanese
KOREAN_FONT = "Noto Sans CJK KR"

# Code, the toggle and flag fields of TranslateTextFields, and the language's name for itself, in the
# order of the grid.
LANGUAGES = [
    ("en", "EngToggle", "EngFlag", "English"),
    ("fr", "FrToggle", "FrenchFlag", "Français"),
    ("de", "GerToggle", "GermanFlag", "Deutsch"),
    ("es", "EspToggle", "EspFlag", "Español"),
    ("pt", "PortToggle", "PortugueseFlag", "Português"),
    ("ru", "RusToggle", "RusFlag", "Русский"),
    ("zh", "ChiToggle", "ChineseFlag", "中文"),
    ("ja", "JapToggle", "JapFlag", "日本語"),
    ("ko", "KorToggle", "KoreanFlag", "한국어"),
]
COLUMNS = 3
PANEL = "#fff6e6"
TILE = "#ffffff"
CHOSEN = "#ffd9a8"
INK = "#2d2a26"


def flag_sprite(code):
    return "flag_" + code


def find(objects, name, prefix=""):
    """(object, path) of the first object called `name` in the tree, or (None, None)."""
    for o in objects:
        path = prefix + o["name"]
        if o["name"] == name:
            return o, path
        found = find(o.get("children", []), name, path + "/")
        if found[0] is not None:
            return found
    return None, None


def fallback_canvas():
    """A hidden languages canvas for scenes built without the screens: the holder and the flag."""
    return obj("LanguagesCanvas", comp("Canvas", referenceResolution=[540, 960], match=0.5, sortingOrder=25),
               tag="UI", active=False, children=[
                   obj("Frame", rect(anchor=(0.5, 0.5), size=(520, 500), pos=(0, 20)),
                       comp("Image", color=PANEL, cornerRadius=22)),
                   obj("languageIcon", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 220), size=(60, 42)),
                       comp("Image", color="#ffffff", raycastTarget=False)),
                   obj("LanguageToggles", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 0), size=(480, 360))),
               ])


def tile(k, code, own_name, group_path):
    """Toggle k of the grid, filling its cell of the holder."""
    rows = (len(LANGUAGES) + COLUMNS - 1) // COLUMNS
    col, row = k % COLUMNS, k // COLUMNS
    name = f"Toggle_{code}"
    path = f"{group_path}/{name}"
    return obj(name,
               comp("RectTransform", anchorMin=[col / COLUMNS, 1 - (row + 1) / rows],
                    anchorMax=[(col + 1) / COLUMNS, 1 - row / rows], pivot=[0.5, 0.5], anchoredPosition=[0, 0],
                    sizeDelta=[-12, -12]),
               comp("Image", color=TILE, cornerRadius=14),
               comp("Toggle", isOn=False, group=group_path, graphic=f"{path}/Chosen",
                    onValueChanged=[binding(HOLDER, "ChangeLanguage", arg=code, type_name="TranslateTextFields",
                                            when="on")]),
               children=[
                   obj("Chosen", rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)),
                       comp("Image", color=CHOSEN, cornerRadius=14, raycastTarget=False), active=False),
                   obj("Flag", rect(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -14), size=(72, 48)),
                       comp("Image", sprite=flag_sprite(code), color="#ffffff", raycastTarget=False)),
                   obj("Name", rect(anchor=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0), pos=(0, 10), size=(-12, 32)),
                       comp("Text", text=own_name, fontSize=20, color=INK, bold=True)),
               ])


def place(scene):
    """Puts the nine toggles into the languages canvas's holder, making the canvas when there is none."""
    canvas, canvas_path = find(scene, "LanguagesCanvas")
    if canvas is None:
        canvas = fallback_canvas()
        scene.append(canvas)
        canvas_path = canvas["name"]
    holder, holder_path = find(canvas.get("children", []), "LanguageToggles", canvas_path + "/")
    if holder is None:
        raise ValueError(f"{canvas_path} has no holder LanguageToggles for the language toggles")
    group_path = holder_path + "/Languages"
    tiles = [tile(k, code, own, group_path) for k, (code, _, _, own) in enumerate(LANGUAGES)]
    holder.setdefault("children", []).append(
        obj("Languages", rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)),
            comp("ToggleGroup", allowSwitchOff=False), children=tiles))
    if find(scene, "languageIcon")[0] is None:
        canvas["children"].append(obj("languageIcon", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 220),
                                                           size=(60, 42)),
                                      comp("Image", color="#ffffff", raycastTarget=False)))


def label_fields(scene):
    """TranslateTextFields' label fields from the marks in the scene; a field marked twice is a mistake."""
    fields = {}
    for field, path in translated_labels(scene):
        if field in fields:
            raise ValueError(f"the label field {field} marks both {fields[field]} and {path}")
        fields[field] = path
    return fields


def objects(scene):
    """The holder of the catalogue and the text refresh, referring to the objects of `scene`."""
    fields = label_fields(scene)
    fields.update(genralFont=GENERAL_FONT, koreanFont=KOREAN_FONT)
    icon = find(scene, "languageIcon")[1]
    if icon:
        fields["languageIcon"] = icon
    for code, toggle, flag, _ in LANGUAGES:
        fields[flag] = flag_sprite(code)
        path = find(scene, f"Toggle_{code}")[1]
        if path:
            fields[toggle] = path
    return [obj(HOLDER, comp("LocalizationManager"), comp("TranslateTextFields", **fields))]
