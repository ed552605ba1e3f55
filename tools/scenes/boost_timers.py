"""The six countdown elements of the timed boosts, hidden until a boost runs.

Each element's second child is its countdown label: "Text_Timer" on the four shop boosts, "Text_Value"
on the two offer boosts; places that are built while a boost runs read it to join the boost. They sit
in the HUD's holder "BoostTimers" when the HUD has one, else in a small canvas of their own.
"""
from scenelib import comp, obj, rect

# (element, label, icon, factor shown beside the icon; the offers' factor varies, so they show none)
TIMERS = [("SpeedBonusTimerX2", "Text_Timer", "bolt", "x2"), ("SpeedBonusTimerX5", "Text_Timer", "bolt", "x5"),
          ("IncomeBonusTimerX2", "Text_Timer", "banknote", "x2"), ("IncomeBonusTimerX5", "Text_Timer", "banknote", "x5"),
          ("GlobalBonusTimerAcceleration", "Text_Value", "bolt", None),
          ("GlobalBonusTimerImprove", "Text_Value", "banknote", None)]


def timer(k, name, label, icon, factor):
    # Small and opaque: the software renderer pays for every pixel (a translucent one about twice), and
    # the factor is a text, which costs less than the badge sprites.
    children = [
        obj("Icon", rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(8, 0), size=(26, 26)),
            comp("Image", sprite=icon, color="#ffffff", raycastTarget=False)),
        obj(label, rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(56, 0), size=(70, 36)),
            comp("Text", text="", fontSize=22, color="#ffffff", alignment="left", bold=True)),
    ]
    if factor:
        children.append(obj("Factor", rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(34, -8), size=(24, 18)),
                            comp("Text", text=factor, fontSize=14, color="#ffd24a", alignment="left", bold=True)))
    # The offers' timers on the present's purple, the shop's on the HUD's slate.
    plate = "#1c2733" if factor else "#5b2c6f"
    return obj(name, rect(anchor=(0, 1), pivot=(0, 1), pos=(16, -150 - 48 * k), size=(124, 40)),
               comp("Image", color=plate, cornerRadius=4, raycastTarget=False), active=False,
               children=children)


def elements():
    return [timer(k, *t) for k, t in enumerate(TIMERS)]


def find(objects, name):
    for o in objects:
        if o["name"] == name:
            return o
        found = find(o.get("children", []), name)
        if found:
            return found
    return None


def place(scene):
    """Puts the elements into the HUD's holder, or into a canvas of their own added to `scene`."""
    holder = find(scene, "BoostTimers")
    if holder is not None:
        holder.setdefault("children", []).extend(elements())
        return
    scene.append(obj("BoostTimers", comp("Canvas", referenceResolution=[540, 960], match=0.5, sortingOrder=5),
                     children=elements()))
