"""The diamond shop "ShopCanvas", opened from the HUD's shop button and from the welcome screen: four
timed boosts and two lasting extensions of the offline-earnings cap, each a row with its buy button
(a diamond and the price). A boost's buy button (ButtonSpeedX2 ...) is hidden while that boost runs;
the clock badge beneath it then shows through.

The two income boosts' prices are ours to set. Measured on a small station (pump 1 at level 3, pump 2,
cafe at level 3) with `forecourt drive` scripts that call each boost's fan-out after two minutes and
print TotalMoney when it ends: over 7 minutes speed x2 and income x2 both earn 2.0 times the money of no
boost, so income x2 costs what speed x2 costs. Over 15 minutes speed x5 earns only 2.3 times as much,
because the road cannot bring five times the cars, while income x5 always pays 5 times: its extra is
about 3 times that of speed x5. At the rate speed x2 is sold at that would be 470 diamonds, at the rate
of speed x5 800; it costs 530, twice speed x5.
"""
from build_menu import ACCENT, BUY, INK, ROW, SOFT_INK, text
from scenelib import binding, comp, obj, rect, translated
from screens import SHOP_ORDER, canvas, centred, close_button, title, ui

INCOME_X2_PRICE = 55
INCOME_X5_PRICE = 530

ROW_H = 118
ROW_GAP = 8
TOP = 352

# (button, operation, argument, price, icon, badge, title field, title, description field, description)
ITEMS = [
    ("ButtonSpeedX2", "ImproveProcessingByTime", 55, 55, "icon_speed_x2", None,
     "professionalTeamTitleText", "Professional team",
     "professionalTeamDescriptionText", "Increase the speed of customer service x2 for 7 minutes"),
    ("ButtonSpeedX5", "ImproveProcessingByTime", 265, 265, "icon_speed_x5", None,
     "fastPaymentsTitleText", "Fast payments",
     "fastPaymentsDescriptionText", "Increase the speed of customer service x5 for 15 minutes"),
    ("ButtonIncomeX2", "ImproveMoneyByTimeX2", INCOME_X2_PRICE, INCOME_X2_PRICE, "icon_income_x2", None,
     "taxCutsTitleText", "Tax cuts", "taxCutsDescriptionText", "Income Boost x2 for 7 minutes"),
    ("ButtonIncomeX5", "ImproveMoneyByTimeX5", INCOME_X5_PRICE, INCOME_X5_PRICE, "icon_income_x5", None,
     "marketingCompanyTitleText", "Marketing campaign",
     "marketingCompanyDescriptionText", "Income Boost x5 for 15 minutes"),
    ("ButtonOffline30", "ImproveOfflineProfitTime", 30, 420, "clock", "+30",
     "loyalCustomersTitleText", "Loyal customers",
     "loyalCustomersDescriptionText", "Increase passive income collection time by 30 minutes"),
    ("ButtonOffline90", "ImproveOfflineProfitTime", 90, 870, "clock", "+90",
     "aiTitleText", "Artificial intelligence",
     "aiDescriptionText", "Increase passive income collection time by 1.5 hours"),
]


def price_button(name, op, arg, price, pos=(-12, 12), size=(132, 54), anchor=(1, 0), pivot=(1, 0)):
    """A green buy button with a diamond and the price in diamonds."""
    return obj(name, rect(anchor=anchor, pivot=pivot, pos=pos, size=size),
               comp("Image", color=BUY, cornerRadius=12),
               comp("Button", onClick=[binding("GameManager", op, arg=arg, type_name="MainField")]), children=[
                   obj("Diamond", rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(10, 0), size=(30, 30)),
                       comp("Image", sprite="diamond", color="#ffffff", raycastTarget=False)),
                   centred("Price", str(price), 22, (18, 0), (size[0] - 44, 40), color="#ffffff", bold=True),
               ])


def running_badge():
    """Shows through while the boost runs and its buy button is hidden."""
    return obj("Running", rect(anchor=(1, 0), pivot=(1, 0), pos=(-12, 12), size=(132, 54)),
               comp("Image", color="#efe4d2", cornerRadius=12, raycastTarget=False), children=[
                   obj("Clock", rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 0), size=(38, 38)),
                       comp("Image", sprite="clock", color="#ffffff", raycastTarget=False)),
               ])


def item_row(k, item):
    button, op, arg, price, icon, badge, title_field, title_text, desc_field, desc_text = item
    icon_children = []
    if badge:
        icon_children.append(obj("Badge", rect(anchor=(1, 0), pivot=(0.5, 0.5), pos=(-8, 10), size=(44, 26)),
                                 comp("Image", color=ACCENT, cornerRadius=13, raycastTarget=False), children=[
                                     centred("Text", badge, 15, (0, 0), (44, 26), color="#ffffff", bold=True)]))
    children = [
        obj("Background", rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)), comp("Image", color=ROW, cornerRadius=14)),
        obj("Icon", rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(12, 0), size=(74, 74)),
            comp("Image", sprite=icon, color="#ffffff", raycastTarget=False), children=icon_children),
        translated(text(title_field, title_text, 22, (98, -12), (370, 28), color=INK, bold=True), title_field),
        translated(text(desc_field, desc_text, 15, (98, -44), (230, 60), color=SOFT_INK), desc_field),
    ]
    if button.startswith("ButtonSpeed") or button.startswith("ButtonIncome"):
        children.append(running_badge())
    children.append(price_button(button, op, arg, price))
    return obj(f"Item_{k + 1}", rect(anchor=(0.5, 0.5), pivot=(0.5, 1), pos=(0, TOP - k * (ROW_H + ROW_GAP)),
                                     size=(488, ROW_H)), children=children)


def objects():
    return [canvas("ShopCanvas", SHOP_ORDER, (520, 880), (0, -10), children=[
        title("shopTitleText", "SHOP", 410, "shopTitleText"),
        close_button([ui("returnToMainCanvasFromShop")], (228, 410)),
    ] + [item_row(k, item) for k, item in enumerate(ITEMS)])]


def manager_fields():
    return {"TickTockSoundSource": "GameManager/TickTockSound"}
