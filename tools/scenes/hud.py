"""The main screen's HUD: money and its per-minute label, diamonds, the build, settings and shop buttons,
the present, and the holder of the boost timers. Other canvases refer to these objects by name."""
from scenelib import comp, obj, rect, translated

WHITE = "#ffffff"
PANEL = "#1c2733d9"


def label(name, text, size, anchor, pos, box, align="left", bold=False, color=WHITE, pivot=(0, 0.5)):
    return obj(name, rect(anchor=anchor, size=box, pos=pos, pivot=pivot),
               comp("Text", text=text, fontSize=size, color=color, alignment=align, bold=bold))


def icon(name, sprite, anchor, pos, size, pivot=(0.5, 0.5)):
    return obj(name, rect(anchor=anchor, size=(size, size), pos=pos, pivot=pivot),
               comp("Image", sprite=sprite, raycastTarget=False))


def button(name, colour, sprite, text=None, anchor=(0.5, 0), pos=(0, 0), size=(100, 100), pivot=(0.5, 0), active=True,
           field=None):
    children = [icon("Icon", sprite, (0.5, 0.5) if text is None else (0, 0.5),
                     (0, 0) if text is None else (size[1] * 0.55, 0), size[1] * 0.62)]
    if text is not None:
        # Clear of the icon on the left and of the rounded edge on the right, where longer words end.
        label = obj("Text", rect(anchor=(0, 0), anchor_max=(1, 1), size=(-size[1] - 14, 0), pos=(size[1] / 2 - 7, 0)),
                    comp("Text", text=text, fontSize=30, color=WHITE, bold=True))
        children.append(translated(label, field) if field else label)
    return obj(name, rect(anchor=anchor, size=size, pos=pos, pivot=pivot),
               comp("Image", color=colour, cornerRadius=22), comp("Button", onClick=[]),
               children=children, active=active)


def objects():
    money = obj("MoneyPanel", rect(anchor=(0, 1), size=(304, 64), pos=(14, -14), pivot=(0, 1)),
                comp("Image", color=PANEL, cornerRadius=20), children=[
                    icon("CoinIcon", "coin", (0, 0.5), (34, 0), 44),
                    # The money and its "/min)" as one line that shrinks rather than wraps (TextRow).
                    obj("MoneyLine", rect(anchor=(0, 0.5), size=(234, 56), pos=(60, 0), pivot=(0, 0.5)),
                        comp("TextRow"), children=[
                            label("CoinsField", "0", 28, (0, 0.5), (0, 0), (178, 56), bold=True),
                            translated(label("MinText", "/min)", 20, (0, 0.5), (180, -2), (54, 40), color="#c9d6e2"),
                                       "minText"),
                        ]),
                ])
    diamonds = obj("DiamondPanel", rect(anchor=(1, 1), size=(116, 64), pos=(-88, -14), pivot=(1, 1)),
                   comp("Image", color=PANEL, cornerRadius=20), children=[
                       icon("DiamondIcon", "diamond", (0, 0.5), (28, 0), 38),
                       label("DiamondsField", "0", 28, (0, 0.5), (52, 0), (60, 56), bold=True),
                   ])
    settings = button("SettingsButton", "#34495e", "gear", anchor=(1, 1), pos=(-14, -14), size=(64, 64), pivot=(1, 1))
    timers = obj("BoostTimers", rect(anchor=(0, 1), size=(220, 330), pos=(14, -92), pivot=(0, 1)))
    build = button("BuildingsButton", "#f39c12", "hammer", text="BUILDINGS", anchor=(0.5, 0), pos=(0, 36), size=(240, 86),
                   field="buildingText")
    # A badge on its corner while something in the menu can be paid (AffordableBadge).
    build["components"].append(comp("AffordableBadge", badge="Badge"))
    build["children"].append(obj("Badge", rect(anchor=(1, 1), pivot=(0.5, 0.5), pos=(-10, -8), size=(34, 34)),
                                 comp("Image", sprite="circle", color="#e53935", raycastTarget=False), active=False,
                                 children=[label("Mark", "!", 22, (0.5, 0.5), (0, 0), (34, 34), align="center", bold=True,
                                                 pivot=(0.5, 0.5))]))
    shop = button("ShopButton", "#27ae60", "cart", anchor=(1, 0), pos=(-20, 44), size=(80, 80), pivot=(1, 0),
                  active=False)
    # Below the six boost timers, which it would otherwise cover.
    present = button("EventButton", "#8e44ad", "present", anchor=(0, 0.5), pos=(14, -96), size=(84, 84), pivot=(0, 0.5),
                     active=False)
    # Shown by the SaveWarning component while the store cannot write (a full disk).
    save_warning = obj("SaveWarning", rect(anchor=(0.5, 0), size=(512, 56), pos=(0, 136), pivot=(0.5, 0)),
                       comp("Image", color="#c0392bee", cornerRadius=16, raycastTarget=False),
                       comp("Text", text="The game cannot be saved", fontSize=22, color=WHITE, alignment="center",
                            bold=True),
                       active=False)
    return [obj("HUD", comp("Canvas", referenceResolution=[540, 960], match=0.5, sortingOrder=0),
                comp("SaveWarning"),
                children=[money, diamonds, settings, timers, build, shop, present, save_warning])]
