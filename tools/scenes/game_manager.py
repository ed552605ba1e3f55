"""The game manager object and its scene values: editor lists, the places, the labels it writes."""
from scenelib import comp, obj, rect
import build_menu
import offers
import screens
import shop
import tutorial
import welcome
import world

# Build prices and starting profits per car, written with a decimal comma like every amount built into
# the game. The profits are the per-level figures the build menu states. The prices come from
# `forecourt simulate --hours 24` (a player who always buys the cheapest build or upgrade it can pay):
# the start money pays the first pump and the cafe at once (the cafe priced just above the pump, so that
# it comes after it and before the pump's first upgrade, and a new player following the tutorial never
# waits for it); upgrades follow every half minute or so, 13 purchases in the first five minutes; then
# each place comes 15 to 23 minutes after the one before up to the fourth pump at about 1:40, the car
# service about an hour later, the pizza 3 hours and the ramen 6.5 hours after that: all ten places in
# about 12 hours of play. The service times hardly change that pace (3 to 8 s instead of 5 to 10 s
# moved the places by about 3 %): the cars a building serves are the ones the pumps send it.
PUMPS_PROFITS = ["10 ", "540 ", "60 k", "20 M"]
PUMPS_BUILD_PRICES = ["700 ", "8 k", "800 k", "100 M"]
BUILDINGS_PROFITS = ["36 ", "4,4 k", "830 k", "440 M", "14 B", "500 B"]
BUILDINGS_BUILD_PRICES = ["750 ", "150 k", "8 M", "10 B", "500 B", "20 T"]
BUILDINGS_PROCESSING_TIME = [5, 6, 7, 8, 9, 10]


def find(objects, name):
    """The path of the first object called `name` in the tree, or None."""
    def walk(o, prefix):
        path = prefix + o["name"]
        if o["name"] == name:
            return path
        for c in o.get("children", []):
            p = walk(c, path + "/")
            if p:
                return p
        return None
    for o in objects:
        p = walk(o, "")
        if p:
            return p
    return None


def fallback_hud():
    """A plain money and diamond display, for scenes built without the window's HUD."""
    return obj("HUD", comp("Canvas", referenceResolution=[540, 960], match=0.5), children=[
        obj("CoinsField", rect(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(400, 50)),
            comp("Text", text="", fontSize=30)),
        obj("DiamondsField", rect(anchor=(1, 1), pivot=(1, 1), pos=(-20, -80), size=(120, 40)),
            comp("Text", text="", fontSize=26)),
        obj("BuildingsButton", rect(anchor=(0, 0), pivot=(0, 0), pos=(20, 20), size=(120, 60)),
            comp("Image", color="#f08a24"), comp("Button", onClick=[])),
        obj("ShopButton", rect(anchor=(1, 0), pivot=(1, 0), pos=(-20, 20), size=(120, 60)),
            comp("Image", color="#f0c040"), comp("Button", onClick=[]), active=False),
    ])


def objects(scene):
    """The game manager, referring to objects of the assembled scene `scene` by name."""
    def ref(name):
        return find(scene, name)

    pumps = [f"Pumps/Fuel_Pump_{n + 1}" for n in range(4)]
    trash_pumps = [f"Pumps/Trash_Pump_{n + 1}" for n in range(4)]
    buildings = [f"Buildings/Building_{k}" for k in world.BUILDING_KINDS]
    trash_buildings = [f"Buildings/Trash_Building_{k}" for k in world.BUILDING_KINDS]
    fields = dict(
        CoinsField=ref("CoinsField"), DiamondsField=ref("DiamondsField"), ShopButton=ref("ShopButton"),
        PumpsProfits=PUMPS_PROFITS, PumpsBuldPrices=PUMPS_BUILD_PRICES,
        BuildingsProfits=BUILDINGS_PROFITS, BuildingsBuldPrices=BUILDINGS_BUILD_PRICES,
        BuildingsProcessingTime=BUILDINGS_PROCESSING_TIME,
        Pumps=pumps, TrashPumps=trash_pumps, Buildings=buildings, TrashBuildings=trash_buildings,
        allSprites=ref("allSprites"),
        # The reward offers show their caption in the chosen language.
        textTranslater=ref("Localization"), langDictiories=ref("Localization"),
    )
    fields.update(build_menu.manager_fields())
    fields["BuildSoundSource"] = "GameManager/BuildSound"
    fields.update(world.manager_fields())
    fields.update(screens.manager_fields())
    fields.update(shop.manager_fields())
    fields.update(welcome.manager_fields())
    fields.update(offers.manager_fields())
    fields.update(tutorial.manager_fields())
    for name in ["SpeedBonusTimerX2", "SpeedBonusTimerX5", "IncomeBonusTimerX2", "IncomeBonusTimerX5",
                 "GlobalBonusTimerAcceleration", "GlobalBonusTimerImprove",
                 "ButtonSpeedX2", "ButtonSpeedX5", "ButtonIncomeX2", "ButtonIncomeX5"]:
        path = ref(name)
        if path:
            fields[name] = path
    fields = {k: v for k, v in fields.items() if v is not None}
    sounds = [obj("BuildSound", comp("AudioSource", clip="construction", volume=0.8)),
              obj("TickTockSound", comp("AudioSource", clip="ticktock", volume=0.8))] + offers.sounds()
    return [obj("GameManager", comp("MainField", **fields), children=sounds)]
