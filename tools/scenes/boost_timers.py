"""The six countdown elements of the timed boosts, hidden until a boost runs.

Each element's second child is its countdown label: "Text_Timer" on the four shop boosts, "Text_Value"
on the two offer boosts; places that are built while a boost runs read it to join the boost. They sit
in the HUD's holder "BoostTimers" when the HUD has one, else in a small canvas of their own.
"""
from scenelib import comp, obj, rect

TIMERS = [("SpeedBonusTimerX2", "Text_Timer", "icon_speed_x2"), ("SpeedBonusTimerX5", "Text_Timer", "icon_speed_x5"),
          ("IncomeBonusTimerX2", "Text_Timer", "icon_income_x2"), ("IncomeBonusTimerX5", "Text_Timer", "icon_income_x5"),
          ("GlobalBonusTimerAcceleration", "Text_Value", "icon_speed"), ("GlobalBonusTimerImprove", "Text_Value", "icon_income")]


def timer(k, name, label, icon):
    return obj(name, rect(anchor=(0, 1), pivot=(0, 1), pos=(16, -150 - 56 * k), size=(150, 48)),
               comp("Image", color="#000000a0", cornerRadius=12, raycastTarget=False), active=False, children=[
                   obj("Icon", rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(6, 0), size=(36, 36)),
                       comp("Image", sprite=icon, color="#ffffff", raycastTarget=False)),
                   obj(label, rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(48, 0), size=(96, 40)),
                       comp("Text", text="", fontSize=24, color="#ffffff", alignment="left", bold=True)),
               ])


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
