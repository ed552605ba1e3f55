"""Small helpers for writing scene files: objects, components and UI rectangles as plain dicts.

The scene files in assets/scenes are JSON read by the engine; the larger ones are made by the scripts
in this folder (run `python3 tools/scenes/make_scenes.py`), so that repeated rows and popups are
written once. The JSON they write is what the game loads and what is committed.
"""
import json


def obj(name, *components, children=None, active=True, tag=None, position=None, rotation=None, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=(0.5, 0.5), anchor_max=None):
    """A RectTransform. `anchor` is the anchor point (or the lower-left anchor when anchor_max is given)."""
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor_max or anchor), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size))


def stretch(left=0, bottom=0, right=0, top=0):
    """A RectTransform filling its parent, inset by the given margins."""
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                anchoredPosition=[(left - right) / 2, (bottom - top) / 2], sizeDelta=[-(left + right), -(bottom + top)])


def binding(target, op, arg=None, type_name=None, when=None):
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    if type_name:
        b["type"] = type_name
    if when:
        b["when"] = when
    return b


# The key under which an object built here names the field of TranslateTextFields that refers to its label.
TRANSLATED = "_translatedBy"


def translated(o, field):
    """Marks the text label on `o` as one that the text refresh writes, under TranslateTextFields.`field`
    (such as "shopTitleText"). The mark only tells the scene scripts; it is not written to the scene file."""
    o[TRANSLATED] = field
    return o


def translated_labels(objects, prefix=""):
    """(field, path) of every marked label below `objects`, paths as the scene file names them."""
    found = []
    for o in objects:
        path = prefix + o["name"]
        if TRANSLATED in o:
            found.append((o[TRANSLATED], path))
        found += translated_labels(o.get("children", []), path + "/")
    return found


def _without_marks(objects):
    clean = []
    for o in objects:
        c = {k: v for k, v in o.items() if k != TRANSLATED}
        if "children" in c:
            c["children"] = _without_marks(c["children"])
        clean.append(c)
    return clean


def write_scene(path, objects):
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"objects": _without_marks(objects)}, f, ensure_ascii=False, indent=1)
        f.write("\n")


def write_prefab(path, root):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(root, f, ensure_ascii=False, indent=1)
        f.write("\n")
