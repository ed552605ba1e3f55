"""The single-pump scene: one pump (the object "Plane", which the scene's code finds by name), one car
at a time, a money label and an upgrade button, on the four keys of its own.

The pump comes first in the scene: its creation removes the keys of the last run, and the upgrade
button, made after it, reads them back as their defaults.

A car (the template "PoliceCar", copied by the spawner "CarSpawner") enters from the road on the right,
stops beside the pump and calls EntranceAnimationHandler; the trigger "RefuelingFinished" sends it on
round the pump and out to the left, where its leaving animation calls SetToStartPosition, which makes
the next car and removes this one. The scene starts with one car.
"""
import os

from scenelib import binding, comp, obj, rect, write_prefab

CAR = "PoliceCar"
CAR_SIZE = (1.0, 0.8, 2.1)
STOP = (1.35, 0.0, 0.0)  # beside the pump island, facing away from the camera
ROAD_Z = -7.0
ENTRANCE_LENGTH = 3.2  # the car pays FuelingTime (2 s) later
LEAVE_LENGTH = 4.2

WHITE = "#ffffff"
PANEL = "#1c2733d9"


def key(t, x, z):
    return [t, x, 0.0, z]


def controller():
    """The police car's three states: in to the pump, waiting there, and out to the left."""
    entrance = [key(0.0, 16.0, ROAD_Z), key(1.6, 4.2, ROAD_Z), key(2.3, STOP[0], -3.6), key(ENTRANCE_LENGTH, STOP[0], STOP[2])]
    leave = [key(0.0, STOP[0], STOP[2]), key(0.6, STOP[0], 2.8), key(1.2, -1.6, 4.4), key(1.8, -4.3, 2.4),
             key(2.5, -4.3, -4.2), key(3.0, -6.5, ROAD_Z), key(LEAVE_LENGTH, -18.0, ROAD_Z)]
    return {
        "params": [{"name": "RefuelingFinished", "type": "trigger"}],
        "states": [
            {"name": "Entrance", "length": ENTRANCE_LENGTH, "position": entrance, "faceTravel": True,
             "events": [{"time": ENTRANCE_LENGTH, "op": "EntranceAnimationHandler"}]},
            {"name": "Refueling", "length": 1.0, "loop": True},
            {"name": "Leave", "length": LEAVE_LENGTH, "position": leave, "faceTravel": True,
             "events": [{"time": LEAVE_LENGTH, "op": "SetToStartPosition"}]},
        ],
        "transitions": [
            {"from": "Entrance", "to": "Refueling", "atEnd": True},
            {"from": "Refueling", "to": "Leave", "when": [["RefuelingFinished", "trigger"]]},
        ],
        "default": "Entrance",
    }


def police_car():
    """The car template; the Animator comes before FuelingCar, so its controller is there first."""
    w, h, d = CAR_SIZE
    light = lambda name, x, colour: obj(name, comp("Visual", model="box", size=[w * 0.28, 0.09, 0.28], color=colour),
                                        position=(x, h * 0.88, -0.1))
    return {
        "name": CAR,
        "position": [16.0, 0.0, ROAD_Z],
        "components": [
            comp("Visual", model="car", variant=14, size=list(CAR_SIZE), color="#2d3436", accent="#cfe8ff", layer=3),
            comp("Animator", controller=CAR),
            comp("FuelingCar"),
        ],
        "children": [light("LightRed", -w * 0.16, "#e53935"), light("LightBlue", w * 0.16, "#1e88e5"),
                     obj("Stripe", comp("Visual", model="box", size=[w * 1.02, 0.12, d * 0.5], color=WHITE),
                         position=(0, h * 0.3, 0.05))],
    }


def world():
    return [
        obj("Ground", comp("Visual", model="ground", size=[60, 0.1, 60], color="#7fb069", layer=0),
            position=(0, -0.05, 0)),
        obj("Forecourt", comp("Visual", model="forecourt", size=[13, 0.05, 13], color="#b9b4aa", layer=1),
            position=(-1.5, 0.0, -0.5)),
        obj("Road", comp("Visual", model="road", size=[60, 0.05, 5.6], color="#4a4a4f", accent="#f2f2f2", layer=2),
            position=(0, 0.01, ROAD_Z - 1.2)),
    ]


def camera():
    return obj("Main Camera", comp("Camera", orthographic=True, orthographicSize=8.5, background="#8cc084"),
               tag="MainCamera", position=(-6.496, 19.151, -16.701), rotation=(50.0, 20.0, 0.0))


def label(name, text, size, anchor, pos, box, align="center", bold=True, pivot=(0.5, 0.5)):
    return obj(name, rect(anchor=anchor, size=box, pos=pos, pivot=pivot),
               comp("Text", text=text, fontSize=size, color=WHITE, alignment=align, bold=bold))


def hud():
    money = obj("MoneyPanel", rect(anchor=(0.5, 1), size=(260, 68), pos=(0, -18), pivot=(0.5, 1)),
                comp("Image", color=PANEL, cornerRadius=20), children=[
                    obj("CoinIcon", rect(anchor=(0, 0.5), size=(46, 46), pos=(38, 0)),
                        comp("Image", sprite="coin", raycastTarget=False)),
                    obj("Money", rect(anchor=(0, 0.5), size=(180, 56), pos=(70, 0), pivot=(0, 0.5)),
                        comp("Text", text="0", fontSize=32, color=WHITE, alignment="left", bold=True),
                        comp("ShowMoney")),
                ])
    button = obj("UpgradeButton", rect(anchor=(0.5, 0), size=(480, 118), pos=(0, 34), pivot=(0.5, 0)),
                 comp("Image", color="#f39c12", cornerRadius=24),
                 comp("Button", onClick=[binding("Canvas/UpgradeButton", "HandleUpgradeEvent", type_name="UpgradeOnClick")]),
                 comp("UpgradeOnClick"),
                 children=[obj("Text", rect(anchor=(0, 0), anchor_max=(1, 1), size=(-40, -16)),
                               comp("Text", text="", fontSize=26, color=WHITE, alignment="center", bold=True))])
    return obj("Canvas", comp("Canvas", referenceResolution=[540, 960], match=0.5, sortingOrder=0),
               children=[money, button])


def objects():
    pump = obj("Plane", comp("Visual", model="pump", size=[0.9, 1.6, 2.6], color="#e94f37", accent="#f6f7eb", layer=3),
               comp("Fueling", FuelingTime=2, MoneyUI="Canvas/MoneyPanel/Money"))
    spawner = obj("CarSpawner", comp("SpawnCar", PoliceCar=CAR))
    return [pump, camera()] + world() + [spawner, police_car(), hud()]


def write(assets):
    write_prefab(os.path.join(assets, "prefabs", CAR + ".json"), police_car())
    write_prefab(os.path.join(assets, "animations", CAR + ".json"), controller())
