"""The 44 car templates of assets/prefabs: Car_1 ... Car_22 for the customer lane and Car_1 1 ...
Car_22 1 for the passing lane.

Each is a car Visual of its look (variant n), an Animator with the lane's controller (made by the game
from the station layout: "CustomerCar" or "PassingCar"), a BoxCollider that the forward ray of the car
behind it sees, and the car's own component. The Animator comes before the car component, so that the
controller is there when the car is created.
"""
import os

from scenelib import comp, write_prefab

COUNT = 22
CAR_SIZE = (0.9, 0.7, 1.9)
# Body colours, one per look; the accent is the glass.
COLOURS = ["#d7263d", "#1b998b", "#2e294e", "#f46036", "#c5d86d", "#3a86ff", "#8338ec", "#ff006e", "#fb5607",
           "#ffbe0b", "#6a994e", "#386641", "#bc4749", "#577590", "#f9c74f", "#90be6d", "#43aa8b", "#4d908e",
           "#277da1", "#f3722c", "#9d4edd", "#e5e5e5"]


def car(n, passing):
    name = f"Car_{n} 1" if passing else f"Car_{n}"
    return {
        "name": name,
        "components": [
            comp("Visual", model="car", variant=n, size=list(CAR_SIZE), color=COLOURS[n - 1], accent="#cfe8ff", layer=3),
            comp("Animator", controller="PassingCar" if passing else "CustomerCar"),
            comp("BoxCollider", size=list(CAR_SIZE)),  # centred on the car, at the height of the rays
            comp("LeftCar" if passing else "Car"),
        ],
    }


def write(prefabs_dir):
    for n in range(1, COUNT + 1):
        for passing in (False, True):
            c = car(n, passing)
            write_prefab(os.path.join(prefabs_dir, c["name"] + ".json"), c)
