"""The construction menu "BuildingCanvas": a pumps tab and a services tab, one row per place.

Each row shows the place's title, what it earns per car per level, its level ("Lvl/Text"), what it
earns per car now ("Text_Info/actualProfitString/Text_Info") and a buy button ("Button_Send/Text_Send")
with the build price, or the upgrade price once built. Rows open one after another: the locked view
"Locked_k" stands where row k is until the place before it is built. A buy button the money does not
cover is dimmed and marked "NotEnough" (BuyButtonLook), as is the button of a place to build while a
construction is under way; it stays pressable. Each row says what its next level adds per car ("Gain")
and, under a price not covered, how long the station takes to earn it ("Button_Send/Afford", RowHelp).
"""
from scenelib import binding, comp, obj, rect, translated

PANEL = "#fff6e6"
INK = "#2d2a26"
SOFT_INK = "#6d665c"
ACCENT = "#f08a24"
BUY = "#3fa34d"
ROW = "#ffffff"
LOCKED = "#e6ded0"

PUMP_TITLES = ["Regular", "Plus", "Premium", "Supreme"]
PUMP_PER_LEVEL = ["10/car per level", "540/car per level", "60 k/car per level", "20 M/car per level"]
SERVICE_TITLES = ["Cafe", "Car wash", "Hot Dog", "Car service", "Pizza", "Ramen"]
SERVICE_DESCRIPTIONS = ["Hot coffee and delicious cakes!", "Here customers can wash cars", "Hungry? Run to us!",
                        "Repair shop in case of breakdown", "Delicious pizza for the road", "Asian food for real fans!"]
SERVICE_PER_LEVEL = ["36/car per level", "4,4 k/car per level", "830 k/car per level", "440 M/car per level",
                     "14 B/car per level", "500 B/car per level"]
PUMP_ICONS = ["icon_pump"] * 4
SERVICE_ICONS = ["icon_cafe", "icon_carwash", "icon_hotdog", "icon_autoservice", "icon_pizza", "icon_ramen"]

# The text refresh's label fields of each row, by the row's label names.
PUMP_FIELDS = [{"Title": f"pump{n}TitleText", "Description": f"pump{n}DescriptionText",
                "ProfitCarText": f"pump{n}ProfitCarText"} for n in range(1, 5)]
SERVICE_FIELDS = [{"Title": f"{s}TitleText", "Description": f"{s}DescriptionText", "PerLevel": f"{s}PerLvlText",
                   "ProfitCarText": f"{p}ProfitCarText"}
                  for s, p in zip(["cafe", "carwash", "hotdog", "autoservice", "pizza", "ramen"],
                                  ["cafe", "carwash", "hotdog", "service", "pizza", "ramen"])]

ROW_H = 104
ROW_GAP = 6
PAGE_TOP = 300  # canvas units above the centre where the first row's top sits


def text(name, value, size, pos, box, align="left", color=INK, bold=False, anchor=(0, 1), pivot=(0, 1)):
    return obj(name, rect(anchor=anchor, pivot=pivot, pos=pos, size=box),
               comp("Text", text=value, fontSize=size, color=color, alignment=align, bold=bold))


def row_position(k):
    return (0, PAGE_TOP - k * (ROW_H + ROW_GAP))


def marked(o, fields):
    """`o` with the labels below it that `fields` names (label name -> field) marked as translated."""
    if o["name"] in fields:
        translated(o, fields[o["name"]])
    for c in o.get("children", []):
        marked(c, fields)
    return o


def row(k, title, description, per_level, icon, op, price, profit, fields):
    kind = "pump" if op == "UpgradePump" else "build"
    return marked(obj(f"Row_{k + 1}", rect(anchor=(0.5, 0.5), pivot=(0.5, 1), pos=row_position(k), size=(488, ROW_H)),
                      # What the next level adds per car, and how long a price not yet covered takes to earn.
                      comp("RowHelp", kind=kind, number=k), children=[
        obj("Background", rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)), comp("Image", color=ROW, cornerRadius=14)),
        obj("Icon", rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(12, 0), size=(70, 70)),
            comp("Image", sprite=icon, color="#ffffff", raycastTarget=False)),
        text("Title", title, 22, (92, -10), (230, 28), bold=True),
        text("Description", description, 14, (92, -38), (230, 20), color=SOFT_INK),
        text("PerLevel", per_level, 14, (92, -58), (230, 20), color=SOFT_INK),
        # What a car pays now; until the place is built, what the first level pays.
        obj("Text_Info", rect(anchor=(0, 0), pivot=(0, 0), pos=(92, 6), size=(220, 24)), children=[
            obj("actualProfitString", rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)), children=[
                text("Text_Info", profit.strip(), 18, (0, 0), (96, 24), align="right", color=ACCENT, bold=True),
            ]),
            text("ProfitCarText", "/car", 16, (100, 0), (100, 24), color=SOFT_INK),
        ]),
        # "+10/car": what the next level adds per car, made of the amount and the row's "/car".
        text("Gain", "", 15, (-72, -8), (110, 26), align="right", color="#2f8f3e", bold=True, anchor=(1, 1),
             pivot=(1, 1)),
        obj("Lvl", rect(anchor=(1, 1), pivot=(1, 1), pos=(-12, -8), size=(54, 26)),
            comp("Image", color=ACCENT, cornerRadius=13, raycastTarget=False), children=[
                text("Text", "0", 16, (0, 0), (54, 26), align="center", color="#ffffff", bold=True, anchor=(0.5, 0.5),
                     pivot=(0.5, 0.5)),
            ]),
        obj("Button_Send", rect(anchor=(1, 0), pivot=(1, 0), pos=(-12, 10), size=(140, 50)),
            comp("Image", color=BUY, cornerRadius=12),
            comp("Button", onClick=[binding("GameManager", op, arg=k, type_name="MainField")]),
            comp("BuyButtonLook", priceLabel="Text_Send", notEnoughMark="NotEnough", kind=kind, number=k, coveredColor=BUY,
                 notCoveredColor="#b9b2a6"),
            children=[
                obj("Coin", rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(8, 0), size=(24, 24)),
                    comp("Image", sprite="icon_coin", color="#ffd24a", raycastTarget=False)),
                # In the middle, raised by RowHelp above the time to afford while there is one.
                text("Text_Send", price, 18, (0, 0), (100, 30), align="center", color="#ffffff", bold=True,
                     anchor=(0.6, 0.5), pivot=(0.5, 0.5)),
                # While the price is not covered: a clock and the time the station needs to earn it.
                obj("Afford", rect(anchor=(0.6, 0.2), pivot=(0.5, 0.5), size=(100, 16)), active=False, children=[
                    obj("Clock", rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(13, 13)),
                        comp("Image", sprite="clock", color="#4a4540", raycastTarget=False)),
                    text("Text_Time", "", 12, (16, 0), (84, 16), color="#3d3832", bold=True, anchor=(0, 0.5),
                         pivot=(0, 0.5)),
                ]),
                obj("NotEnough", rect(anchor=(1, 1), pivot=(0.5, 0.5), pos=(-4, -4), size=(26, 26)),
                    comp("Image", sprite="icon_lock", color="#5a544c", cornerRadius=13, raycastTarget=False),
                    active=False),
            ]),
    ]), fields)


def locked(k, icon):
    # The place to come is shown by its icon, greyed, rather than by its name: no label of the language
    # choice writes these, and a title would stay English in every language.
    return obj(f"Locked_{k + 1}", rect(anchor=(0.5, 0.5), pivot=(0.5, 1), pos=row_position(k), size=(488, ROW_H)),
               active=k == 1, children=[
                   obj("Background", rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)),
                       comp("Image", color=LOCKED, cornerRadius=14)),
                   obj("Lock", rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(24, 0), size=(48, 48)),
                       comp("Image", sprite="icon_lock", color="#8f887c", raycastTarget=False)),
                   obj("Icon", rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(92, 0), size=(70, 70)),
                       comp("Image", sprite=icon, color="#b9b2a6", raycastTarget=False)),
               ])


def page(name, titles, descriptions, per_level, icons, op, prices, profits, fields, active):
    rows = [row(k, titles[k], descriptions[k], per_level[k], icons[k], op, prices[k], profits[k], fields[k])
            for k in range(len(titles))]
    for r in rows[1:]:
        r["active"] = False
    locks = [locked(k, icons[k]) for k in range(1, len(titles))]
    return obj(name, rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)), children=rows + locks, active=active)


def tab(name, label, page_on, page_off, pos, on, field):
    return obj(name, rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=pos, size=(236, 48)),
               comp("Image", color="#efe4d2", cornerRadius=12),
               comp("Toggle", isOn=on, group="BuildingCanvas", graphic=f"BuildingCanvas/{name}/Selected",
                    onValueChanged=[binding(f"BuildingCanvas/{page_on}", "SetActive", arg=1, type_name="Transform", when="on"),
                                    binding(f"BuildingCanvas/{page_off}", "SetActive", arg=0, type_name="Transform",
                                            when="on")]),
               tag="BuildingsTypeToggle", children=[
                   obj("Selected", rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)),
                       comp("Image", color=ACCENT, cornerRadius=12, raycastTarget=False)),
                   translated(text(name + "Text", label, 20, (0, 0), (236, 48), align="center", bold=True,
                                   anchor=(0.5, 0.5), pivot=(0.5, 0.5)), field),
               ])


def objects(pump_prices, service_prices, pump_profits, service_profits):
    return [obj("BuildingCanvas",
                comp("Canvas", referenceResolution=[540, 960], match=0.5, sortingOrder=10),
                comp("ToggleGroup", allowSwitchOff=False),
                tag="UI", active=False, children=[
                    obj("Background", rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)),
                        comp("Image", color="#00000073")),
                    obj("Frame", rect(anchor=(0.5, 0.5), size=(520, 880), pos=(0, -10)),
                        comp("Image", color=PANEL, cornerRadius=22)),
                    translated(text("BuildingsTitleText", "BUILDINGS", 30, (0, 410), (400, 44), align="center",
                                    bold=True, anchor=(0.5, 0.5), pivot=(0.5, 0.5)), "BuildingsTitleText"),
                    obj("CloseButton", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(228, 410), size=(48, 48)),
                        comp("Image", color="#e85d4a", cornerRadius=24),
                        comp("Button", onClick=[binding("BuildingCanvas", "SetActive", arg=0, type_name="Transform")]),
                        children=[text("X", "✕", 24, (0, 0), (48, 48), align="center", color="#ffffff", bold=True,
                                       anchor=(0.5, 0.5), pivot=(0.5, 0.5))]),
                    tab("PumpsTab", "Pumps", "Pumps", "Services", (-121, 350), True, "pumpsTypeText"),
                    tab("ServicesTab", "Services", "Services", "Pumps", (121, 350), False, "servicesTypeText"),
                    page("Pumps", PUMP_TITLES, PUMP_PER_LEVEL, [""] * 4, PUMP_ICONS, "UpgradePump", pump_prices,
                         pump_profits, PUMP_FIELDS, True),
                    page("Services", SERVICE_TITLES, SERVICE_DESCRIPTIONS, SERVICE_PER_LEVEL, SERVICE_ICONS,
                         "UpgradeBuilding", service_prices, service_profits, SERVICE_FIELDS, False),
                ])]


def manager_fields():
    """The menu lists of the game manager."""
    return dict(
        PumpsMenuStrings=[f"BuildingCanvas/Pumps/Row_{k + 1}" for k in range(4)],
        HiddenPumpsMenuStrings=[f"BuildingCanvas/Pumps/Locked_{k + 2}" for k in range(3)],
        BuildingsMenuStrings=[f"BuildingCanvas/Services/Row_{k + 1}" for k in range(6)],
        HiddenBuildingsMenuStrings=[f"BuildingCanvas/Services/Locked_{k + 2}" for k in range(5)],
    )
