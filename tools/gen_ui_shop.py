#!/usr/bin/env python3
"""Writes the shop screens' art and templates.

Art, in the kit's look (palette and helpers from gen_ui.py):
  assets/UI/Shop/       tiles, cells, the net, the tank row, slots, the "new" tag
  assets/UI/UI3/        coin piles and pack tags, as the coin-shop table names them
  assets/UI/UI5, UI6, UI7  tank pictures and their small water backdrops, as the tank list names them
Templates (JSON, see docs/ARCHITECTURE.md "Templates"):
  assets/UIPrefab/Prefab/<Window>/...   the tank list, fish shop, preview, tank-full dialog,
                                         sell screen and its dialog, coin shop and coin grants
  assets/UIPrefab/FishPrefabs/fish<id>  the swimming fish a shop cell shows, one per fish row

Run from the repository root:  python3 tools/gen_ui_shop.py
"""
import csv
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_ui import PALETTE as P, OUTLINE, rounded_rect, vgrad, rgrad, write_piece, _mix  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ASSETS = os.path.join(ROOT, "assets")
UI = os.path.join(ASSETS, "UI")
PREFAB = os.path.join(ASSETS, "UIPrefab", "Prefab")


def rgb(hexcolour, a=1.0):
    return [round(int(hexcolour[i:i + 2], 16) / 255, 3) for i in (1, 3, 5)] + [a]


# ---------------------------------------------------------------- art


def stroke_word(word, x, y, size, colour, width):
    """Capital letters as round strokes (the SVG loader draws no text)."""
    glyphs = {
        "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
        "O": [[(2, 0), (4, 1), (4, 5), (2, 6), (0, 5), (0, 1), (2, 0)]],
        "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
        "B": [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)], [(0, 0), (3, 0), (4, 1), (4, 2), (3, 3)]],
        "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
        "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
        "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
        "W": [[(0, 0), (1, 6), (2, 2), (3, 6), (4, 0)]],
    }
    u = size / 6
    out = ""
    cx = x
    for ch in word:
        for line in glyphs[ch]:
            pts = " ".join(f"{cx + px * u:.1f},{y + py * u:.1f}" for px, py in line)
            out += (f'<polyline points="{pts}" fill="none" stroke="{colour}" stroke-width="{width}" '
                    f'stroke-linecap="round" stroke-linejoin="round"/>')
        cx += 5.6 * u
    return out


def word_width(word, size):
    return (len(word) * 5.6 - 1.6) * size / 6


def coin(cx, cy, r):
    return (f'<circle cx="{cx}" cy="{cy + r * 0.12}" r="{r}" fill="{P["gold_dark"]}" stroke="{P["ink"]}" stroke-width="6"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{P["gold"]}" stroke="{P["ink"]}" stroke-width="6"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.62}" fill="none" stroke="{P["gold_dark"]}" stroke-width="5"/>'
            f'<ellipse cx="{cx - r * 0.3}" cy="{cy - r * 0.35}" rx="{r * 0.28}" ry="{r * 0.14}" fill="#ffffff" opacity="0.6"/>')


def coin_piles():
    folder = os.path.join(UI, "UI3")
    layouts = {  # more coins for the bigger packs
        1: [(0, 0)],
        2: [(-30, 8), (30, 8), (0, -22)],
        3: [(-50, 20), (0, 20), (50, 20), (-25, -12), (25, -12), (0, -44)],
        4: [(-70, 28), (-23, 28), (23, 28), (70, 28), (-46, -4), (0, -4), (46, -4), (-23, -36), (23, -36), (0, -66)],
    }
    for n in range(1, 7):
        w, h = 240, 200
        body = ""
        if n >= 5:  # a chest of coins for the two biggest
            body += rounded_rect(30, 96, 180, 90, 18, P["wood_dark"], P["ink"], 7)
            body += rounded_rect(38, 104, 164, 30, 10, P["wood"])
            body += f'<rect x="108" y="110" width="24" height="40" rx="6" fill="{P["gold"]}" stroke="{P["ink"]}" stroke-width="5"/>'
            pile = layouts[4 if n == 6 else 3]
            base_y = 104 if n == 6 else 96
        else:
            pile = layouts[n]
            base_y = 120
        for dx, dy in pile:
            body += coin(120 + dx, base_y + dy, 34)
        if n == 6:
            for sx, sy in [(40, 40), (204, 60), (186, 18)]:
                body += (f'<path d="M{sx} {sy - 14} L{sx + 4} {sy - 4} L{sx + 14} {sy} L{sx + 4} {sy + 4} L{sx} {sy + 14} '
                         f'L{sx - 4} {sy + 4} L{sx - 14} {sy} L{sx - 4} {sy - 4} Z" fill="#ffffff"/>')
        write_piece(folder, f"coin_pile{n}", w, h, body)
    # Pack tags: a ribbon behind a word; "none" is an empty picture.
    write_piece(folder, "tag_none_bg", 8, 8, "")
    write_piece(folder, "tag_none_text", 8, 8, "")
    for name, word, light, dark in [("hot", "HOT", P["red"], P["red_dark"]), ("best", "BEST", P["purple"], P["purple_dark"])]:
        w, h = 220, 90
        defs = vgrad("t" + name, light, dark)
        body = (f'<path d="M8 8 L{w - 8} 8 L{w - 30} 45 L{w - 8} {h - 8} L8 {h - 8} Z" fill="url(#t{name})" '
                f'stroke="{P["ink"]}" stroke-width="7" stroke-linejoin="round"/>')
        write_piece(folder, f"tag_{name}_bg", w, h, body, defs)
        size = 44
        ww = word_width(word, size)
        tw, th = int(ww + 24), 70
        text = stroke_word(word, 12, 13, size, P["ink"], 15) + stroke_word(word, 12, 13, size, "#ffffff", 8)
        write_piece(folder, f"tag_{name}_text", tw, th, text)


def tank_picture(scene, w=520, h=360):
    """A small tank: glass, water, sand and plants in the tank's own colours."""
    water = {1: (P["sea_light"], P["sea"]), 2: ("#7fd6a8", "#1f7a6a"), 3: ("#8ee6e0", "#2a9db8"),
             4: ("#3f6fb8", "#0c2450")}[scene]
    sand = {1: "#f3d89a", 2: "#cdbb7a", 3: "#fbe7b0", 4: "#5a6a8a"}[scene]
    o = OUTLINE
    defs = vgrad(f"w{scene}", water[0], water[1])
    body = rounded_rect(o / 2, 30, w - o, h - 30 - o / 2, 40, f"url(#w{scene})", P["ink"], o)
    body += f'<path d="M{o} {h - 80} Q{w * 0.3} {h - 110} {w / 2} {h - 86} T{w - o} {h - 96} L{w - o} {h - 40} L{o} {h - 40} Z" fill="{sand}"/>'
    body += rounded_rect(o / 2, 30, w - o, h - 30 - o / 2, 40, "none", P["ink"], o)
    body += rounded_rect(-4, 14, w + 8, 34, 14, P["ink_soft"], P["ink"], 6)  # the lid
    for i, x in enumerate([70, 120, w - 110, w - 70]):
        ht = 110 + 30 * (i % 2)
        body += (f'<path d="M{x} {h - 84} C{x - 30} {h - 84 - ht * 0.4} {x + 30} {h - 84 - ht * 0.7} {x} {h - 84 - ht}" '
                 f'fill="none" stroke="{_mix(P["green_dark"], water[1], 0.3)}" stroke-width="16" stroke-linecap="round"/>')
    for bx, by, r in [(w * 0.45, 120, 12), (w * 0.5, 90, 8), (w * 0.56, 140, 10), (w * 0.7, 100, 7)]:
        body += f'<circle cx="{bx}" cy="{by}" r="{r}" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.7"/>'
    body += rounded_rect(26, 50, 40, h - 150, 20, "#ffffff", opacity=0.22)
    return body, defs


def tank_art():
    for scene in (1, 2, 3, 4):
        body, defs = tank_picture(scene)
        write_piece(os.path.join(UI, "UI5"), f"s0{scene}_fishtank", 520, 360, body, defs)
        if scene == 2:
            write_piece(os.path.join(UI, "UI7"), "s02_fishtank", 520, 360, body, defs)
    for n, (top, bottom) in {1: (P["sea_light"], P["sea"]), 2: ("#a6e8c4", "#2f9a7a")}.items():
        w, h = 240, 240
        defs = vgrad(f"p{n}", _mix(top, "#ffffff", 0.3), top)
        body = rounded_rect(4, 4, w - 8, h - 8, 60, f"url(#p{n})", _mix(bottom, P["ink"], 0.3), 6)
        for cx, cy, r in [(60, 70, 14), (180, 150, 10), (100, 180, 8)]:
            body += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#ffffff" opacity="0.35"/>'
        write_piece(os.path.join(UI, "UI6"), f"img_fishpods{n}", w, h, body, defs, border=(80, 80, 80, 80))


def shop_pieces():
    folder = os.path.join(UI, "Shop")
    o = OUTLINE
    # The water behind a fish in a tile or a cell: a soft round pool.
    w = h = 240
    defs = rgrad("pool", _mix(P["sea_light"], "#ffffff", 0.45), P["sea_light"], cx=0.5, cy=0.4, r=0.7)
    body = rounded_rect(o / 2, o / 2, w - o, h - o, 70, "url(#pool)", _mix(P["sea"], P["ink"], 0.2), 6)
    for cx, cy, r in [(56, 60, 12), (190, 90, 8), (170, 190, 10)]:
        body += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.8"/>'
    write_piece(folder, "Pool", w, h, body, defs, border=(90, 90, 90, 90))
    # The soft light a fish swims in, over the pool.
    defs = ('<radialGradient id="glow" cx="50%" cy="50%" r="50%"><stop offset="0" stop-color="#ffffff" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    write_piece(folder, "Glow", 240, 240, '<circle cx="120" cy="120" r="120" fill="url(#glow)"/>', defs)
    # A tile's light card.
    defs = vgrad("card", P["cream_light"], P["cream"])
    body = rounded_rect(o / 2, o / 2 + 10, w - o, h - o - 10, 48, P["cream_shade"])
    body += rounded_rect(o / 2, o / 2, w - o, h - o - 10, 48, "url(#card)", P["ink"], o)
    write_piece(folder, "Card", w, h, body, defs, border=(70, 80, 70, 70))
    # The net over a fish picked for sale.
    w = h = 300
    body = f'<circle cx="150" cy="150" r="130" fill="{P["gold"]}" opacity="0.16"/>'
    for i in range(-4, 5):
        d = i * 30
        body += f'<line x1="{150 + d - 130}" y1="20" x2="{150 + d + 130}" y2="280" stroke="#ffffff" stroke-width="5" opacity="0.85"/>'
        body += f'<line x1="{150 + d + 130}" y1="20" x2="{150 + d - 130}" y2="280" stroke="#ffffff" stroke-width="5" opacity="0.85"/>'
    mask = '<clipPath id="rim"><circle cx="150" cy="150" r="128"/></clipPath>'
    body = f'<g clip-path="url(#rim)">{body}</g>'
    body += f'<circle cx="150" cy="150" r="130" fill="none" stroke="{P["wood_dark"]}" stroke-width="18"/>'
    body += f'<circle cx="150" cy="150" r="130" fill="none" stroke="{P["wood"]}" stroke-width="9"/>'
    write_piece(folder, "Net", w, h, body, mask)
    # The "new" ribbon.
    w, h = 170, 80
    defs = vgrad("new", P["red"], P["red_dark"])
    body = (f'<path d="M8 8 L{w - 8} 8 L{w - 26} 40 L{w - 8} {h - 8} L8 {h - 8} Z" fill="url(#new)" stroke="{P["ink"]}" '
            f'stroke-width="7" stroke-linejoin="round"/>')
    body += stroke_word("NEW", 18, 20, 40, "#ffffff", 9)
    write_piece(folder, "TagNew", w, h, body, defs)
    # A decoration slot.
    w = h = 150
    defs = vgrad("slot", P["cream_light"], P["cream_shade"])
    body = rounded_rect(o / 2, o / 2, w - o, h - o, 36, "url(#slot)", P["ink"], 6)
    write_piece(folder, "Slot", w, h, body, defs)
    # The dark film over a locked tank.
    w = h = 120
    body = rounded_rect(0, 0, w, h, 40, P["shade"], opacity=0.62)
    write_piece(folder, "LockFilm", w, h, body, border=(44, 44, 44, 44))
    # A hand that points at the guide's buy button.
    w, h = 140, 170
    body = (f'<path d="M52 20 C52 6 76 6 76 20 L76 78 L116 86 C132 90 136 102 132 116 L118 160 L44 160 '
            f'L18 104 C12 90 28 80 40 92 L52 104 Z" fill="#ffffff" stroke="{P["ink"]}" stroke-width="8" '
            f'stroke-linejoin="round"/>')
    write_piece(folder, "Finger", w, h, body)


# ---------------------------------------------------------------- templates


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full(inset=(0, 0, 0, 0)):
    """Stretched over the parent, less (left, bottom, right, top)."""
    l, b, r, t = inset
    return rect((0, 0), (1, 1), (0.5, 0.5), ((l - r) / 2, (b - t) / 2), (-(l + r), -(b + t)))


def node(name, r, comps=(), children=(), active=True):
    n = {"name": name, "layer": 5, "rect": r}
    if not active:
        n["active"] = False
    if comps:
        n["components"] = list(comps)
    if children:
        n["children"] = list(children)
    return n


def image(sprite=None, colour=None, sliced=False, ray=False, aspect=False):
    c = {"type": "Image", "raycastTarget": ray}
    if sprite:
        c["sprite"] = sprite
    if colour:
        c["color"] = colour
    if sliced:
        c["imageType"] = "Sliced"
    if aspect:
        c["preserveAspect"] = True
    return c


def text(key=None, size=48, colour=None, align="MiddleCenter", bold=True, outline=0, text_=None, wrap=False):
    c = {"type": "Text", "fontSize": size, "alignment": align, "color": colour or rgb(P["ink"]),
         "raycastTarget": False, "bold": bold}
    if key:
        c["key"] = key
    if text_ is not None:
        c["text"] = text_
    if outline:
        c["outlineWidth"] = outline
        c["outlineColor"] = rgb(P["ink"])
    if wrap:
        c["wrap"] = True
    return c


def label(name, r, key=None, size=48, **kw):
    return node(name, r, [text(key, size, **kw)])


def button(name, r, sprite, key=None, size=54, children=(), label_path=None, with_label=True):
    """A kit button with its label "Text"; label_path nests it (the preview's "Click/Text")."""
    kids = list(children)
    if with_label:
        lbl = label("Text", full((20, 24, 20, 10)), key, size, colour=rgb("#ffffff"), outline=5)
        kids.insert(0, node(label_path, full(), [], [lbl]) if label_path else lbl)
    return node(name, r, [image(sprite, sliced=True, ray=True), {"type": "Button"}], kids)


def coin_amount(name, r, size=64, num_name="Num", icon=90):
    """A coin icon beside an amount, centred together."""
    return node(name, r, [], [
        node("Container", full(), [{"type": "HorizontalLayoutGroup", "spacing": 14, "childAlignment": "MiddleCenter"}], [
            node("Icon", rect(size=(icon, icon)), [image("UI/Kit/IconCoin", aspect=True)]),
            node(num_name, rect(size=(260, icon)), [text(None, size, colour=rgb("#ffffff"), align="MiddleLeft", outline=6,
                                                         text_="0")]),
        ])])


def dim():
    return node("Dim", full(), [image("UI/Kit/Dim", rgb("#ffffff", 1), ray=True)])


def panel(name, r, children):
    return node(name, r, [image("UI/Kit/Panel", sliced=True, ray=True)], children)


def title(key, y, w=820):
    return node("Title", rect((0.5, 1), pivot=(0.5, 0.5), pos=(0, y), size=(w, 190)),
                [image("UI/Kit/PanelTitle", sliced=True)],
                [label("Text", full((90, 40, 90, 24)), key, 64, colour=rgb("#ffffff"), outline=6)])


def save(path, tree):
    full_path = os.path.join(ASSETS, path + ".json")
    os.makedirs(os.path.dirname(full_path), exist_ok=True)
    with open(full_path, "w", encoding="utf-8") as f:
        json.dump(tree, f, indent=1, ensure_ascii=False)
        f.write("\n")


def scroll(name, r, content_name, content_comps):
    """A vertical scroll view whose content grows downwards from its top."""
    return node(name, r, [
        image(colour=[1, 1, 1, 0.001], ray=True), {"type": "Mask", "showMaskGraphic": False},
        {"type": "ScrollRect", "content": f"Content/Center/{name}/{content_name}", "viewport": f"Content/Center/{name}",
         "horizontal": False, "vertical": True, "movementType": "Elastic"}],
        [node(content_name, rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 0)), content_comps)])


# Where the tab windows sit between the top bar and the tab bar.
TOP_BAR = 300
TAB_BAR = 300


def tab_window(name, title_key, scroll_node):
    return node(name, full(), [], [
        node("Shade", full(), [image(colour=rgb(P["sea_deep"], 0.35), ray=True)]),
        node("Content", full(), [], [
            node("Center", full((40, TAB_BAR, 40, TOP_BAR + 80)), [image("UI/Kit/Panel", sliced=True, ray=True)], [
                title(title_key, 0),
                scroll_node,
            ])])])


def scene_wnd():
    lst = scroll("ScrollView", full((30, 40, 30, 120)), "TypeList",
                 [{"type": "VerticalLayoutGroup", "spacing": 30, "padding": [20, 20, 20, 30],
                   "childAlignment": "UpperCenter", "resizeToContent": True}])
    save("UIPrefab/Prefab/SceneWnd/SceneWnd", tab_window("SceneWnd", "shop.title.tanks", lst))
    # One tank row: the tank picture on the left, its name, fish count and decorations on the right.
    slots = []
    for i in range(5):
        slots.append(node(f"GarnishItem{i}", rect(size=(116, 116)), [image("UI/Shop/Slot", ray=True), {"type": "Button"}], [
            node("Icon", full((12, 12, 12, 12)), [image(aspect=True)]),
            node("Lock", rect((1, 0), pivot=(0.5, 0.5), pos=(-20, 20), size=(54, 54)), [image("UI/Kit/IconLock", aspect=True)]),
        ]))
    picture = node("TankPicture", rect((0, 0.5), pivot=(0, 0.5), pos=(30, 0), size=(560, 400)), [], [
        node("Click", full(), [], [
            node("Bg", full(), [image("UI/UI6/img_fishpods1", sliced=True)]),
            node("Bar", rect((0, 0), (1, 0), (0.5, 0), (0, -20), (0, 0)), [], [
                node("Bg", rect((1, 0), pivot=(1, 0), pos=(630, 225), size=(270, 110)), []),
                button("BtnSell", rect((1, 0), pivot=(1, 0), pos=(630, 225), size=(270, 120)), "UI/Kit/ButtonOrange", None,
                       with_label=False, children=[node("Click", full(), [], [
                           node("Icon", rect((0, 0.5), pivot=(0, 0.5), pos=(22, 6), size=(70, 70)), [image("UI/Kit/IconCoin", aspect=True)]),
                           node("IconGray", rect((0, 0.5), pivot=(0, 0.5), pos=(22, 6), size=(70, 70)),
                                [image("UI/Kit/IconCoin", rgb(P["grey_dark"]), aspect=True)], active=False),
                           label("Label", rect((0, 0.5), (1, 0.5), (0.5, 0.5), (40, 8), (-100, 90)), "shop.btn.sell", 48,
                                 colour=rgb("#ffffff"), outline=5),
                       ])]),
            ]),
        ]),
        node("imgSceneIcon", full((20, 20, 20, 20)), [image("UI/UI5/s01_fishtank", aspect=True)]),
        node("LockMask", full(), [image("UI/Shop/LockFilm", sliced=True)]),
        node("Unlock", full(), [], [
            node("Icon", rect(pos=(0, 50), size=(130, 130)), [image("UI/Kit/IconLock", aspect=True)]),
            label("Text", rect(pos=(0, -70), size=(520, 90)), None, 44, colour=rgb("#ffffff"), outline=5),
        ]),
        node("Title", rect((0, 1), pivot=(0, 0.5), pos=(-10, -4), size=(300, 86)), [image("UI/Kit/Chip", rgb(P["green"]), sliced=True)],
             [label("Text", full((16, 6, 16, 6)), "shop.tank.current", 40, colour=rgb("#ffffff"), outline=4)]),
        label("TankName", rect((1, 1), pivot=(0, 1), pos=(40, 10), size=(600, 100)), None, 60, align="MiddleLeft"),
        node("FishNumPart", rect((1, 1), pivot=(0, 1), pos=(40, -90), size=(290, 100)), [image("UI/Kit/Chip", sliced=True)], [
            node("Icon", rect((0, 0.5), pivot=(0, 0.5), pos=(14, 0), size=(70, 70)), [image("UI/Kit/IconTank", aspect=True)]),
            label("txtNum", full((90, 0, 10, 0)), None, 50, colour=rgb("#ffffff"), outline=5, align="MiddleCenter"),
        ]),
    ])
    row = node("TankItem", rect(size=(1260, 460)), [image("UI/Shop/Card", sliced=True, ray=True), {"type": "Button"},
                                                    {"type": "Animator", "controller": "anim/TankItem"}], [
        node("Group", full(), [], [
            picture,
            node("GarnishList", rect((1, 0.5), pivot=(1, 0.5), pos=(-30, -125), size=(610, 130)),
                 [{"type": "HorizontalLayoutGroup", "spacing": 7, "childAlignment": "MiddleLeft"}], slots),
        ])])
    save("UIPrefab/Prefab/SceneWnd/TankItem", row)


def fish_shop_wnd():
    lst = scroll("ScrollView", full((20, 40, 20, 120)), "FishList",
                 [{"type": "GridLayoutGroup", "cellSize": [402, 554], "spacing": [24, 30], "padding": [18, 18, 20, 30],
                   "constraint": "FixedColumnCount", "constraintCount": 3, "childAlignment": "UpperCenter",
                   "resizeToContent": True}])
    final = node("ShopItemFinal", rect(size=(402, 554)), [image("UI/Shop/Card", rgb(P["cream_shade"]), sliced=True)], [
        node("Icon", rect(pos=(0, 60), size=(200, 200)), [image("UI/Kit/IconShop", rgb("#ffffff", 0.9), aspect=True)]),
        label("Text", rect(pos=(0, -140), size=(340, 160)), "shop.fish.more", 44, wrap=True),
    ], active=False)
    lst["children"][0]["children"] = [final]
    save("UIPrefab/Prefab/FishShopWnd/FishShopWnd", tab_window("FishShopWnd", "shop.title.fish", lst))
    tile = node("ShopFishItem", rect(size=(402, 554)), [], [
        node("Click", full(), [image("UI/Shop/Card", sliced=True, ray=True), {"type": "Button"}], [
            node("Fish", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -22), size=(356, 356)), [], [
                node("Top", full(), [image("UI/Shop/Pool", sliced=True)]),
                node("Middle", full((20, 20, 20, 20)), [image("UI/Shop/Glow")]),
                node("IconLock", rect((1, 1), pivot=(1, 1), pos=(-10, -10), size=(96, 96)), [image("UI/Kit/IconLock", aspect=True)]),
                node("TagNew", rect((0, 1), pivot=(0, 1), pos=(-16, 6), size=(170, 80)), [image("UI/Shop/TagNew")]),
            ]),
            node("Coin", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 34), size=(356, 120)), [image("UI/Kit/Chip", sliced=True)], [
                node("Container", full((10, 0, 10, 0)), [{"type": "HorizontalLayoutGroup", "spacing": 12, "childAlignment": "MiddleCenter",
                                                         "resizeToContent": False}], [
                    node("Icon", rect(size=(84, 84)), [image("UI/Kit/IconCoin", aspect=True)]),
                    node("Num", rect(size=(180, 100)), [text(None, 60, colour=rgb("#ffffff"), align="MiddleLeft", outline=6, text_="0")]),
                ])]),
            node("Level", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 34), size=(356, 120)), [image("UI/Kit/Chip", rgb(P["grey"]), sliced=True)], [
                label("Num", full((10, 0, 10, 0)), None, 60, colour=rgb("#ffffff"), outline=6),
            ], active=False),
        ])])
    save("UIPrefab/Prefab/FishShopWnd/ShopFishItem", tile)


def popup(name, size, title_key, children, close=False):
    kids = [title(title_key, 10)] + list(children)
    if close:
        kids.append(node("btnClose", rect((1, 1), pivot=(0.5, 0.5), pos=(-40, -40), size=(140, 140)),
                         [image("UI/Kit/Close", ray=True), {"type": "Button"}]))
    return node(name, full(), [], [dim(), node("Content", full(), [], [panel("Center", rect(size=size), kids)])])


def fish_display_wnd():
    finger = node("GuideFinger", rect((1, 0), pivot=(0.5, 1), pos=(-40, 60), size=(140, 170)), [image("UI/Shop/Finger")])
    box = node("Box", full(), [], [
        node("FishGroup", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -150), size=(900, 600)), [], [
            node("Fish", full(), [image("UI/Shop/Pool", sliced=True)], [
                node("Middle", full((40, 40, 40, 40)), []),
                node("TagNew", rect((0, 1), pivot=(0, 1), pos=(-20, 10), size=(204, 96)), [image("UI/Shop/TagNew")]),
            ])]),
        node("OtherGroup", full(), [], [
            label("Name", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -780), size=(1000, 110)), None, 76),
            node("Present", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -890), size=(960, 170)), [], [
                label("Text", full(), None, 46, bold=False, wrap=True, colour=rgb(P["ink_soft"])),
            ]),
            node("Empiric", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -1070), size=(960, 90)), [image("UI/Kit/Chip", rgb(P["sea"]), sliced=True)], [
                label("Num", full((30, 0, 30, 0)), None, 44, colour=rgb("#ffffff"), outline=4),
            ]),
            node("Coin", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 250), size=(440, 120)), [image("UI/Kit/Chip", sliced=True)], [
                node("Icon", rect((0, 0.5), pivot=(0, 0.5), pos=(24, 0), size=(90, 90)), [image("UI/Kit/IconCoin", aspect=True)]),
                label("Num", full((120, 0, 20, 0)), None, 64, colour=rgb("#ffffff"), outline=6),
            ]),
            node("BtnGroup", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(1000, 170)), [], [
                button("BtnCancel", rect((0, 0.5), pivot=(0, 0.5), pos=(40, 0), size=(400, 160)), "UI/Kit/ButtonRed", None,
                       children=[node("Click", full(), [], [label("Text", full((20, 24, 20, 10)), "common.btn.cancel", 54,
                                                                 colour=rgb("#ffffff"), outline=5)])]),
                button("BtnBuy", rect((1, 0.5), pivot=(1, 0.5), pos=(-40, 0), size=(400, 160)), "UI/Kit/ButtonGreen", None,
                       label_path="Click"),
                button("BtnBuy2", rect((1, 0.5), pivot=(1, 0.5), pos=(-40, 0), size=(400, 160)), "UI/Kit/ButtonGreen", None,
                       label_path="Click", children=[finger]),
            ]),
        ]),
    ])
    tips = node("CoinLackTips", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 380), size=(900, 90)), [],
                [label("Text", full(), "shop.tips.coinlack", 44, colour=rgb(P["red_dark"]))], active=False)
    save("UIPrefab/Prefab/FishDisplayWnd/FishDisplayWnd",
         popup("FishDisplayWnd", (1200, 1760), "shop.title.preview", [box, tips]))


def fish_full_wnd():
    body = [
        node("Icon", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -170), size=(380, 260)), [image("UI/UI5/s01_fishtank", aspect=True)]),
        label("Text", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -450), size=(900, 200)), "shop.full.text", 50, bold=False, wrap=True),
        node("BtnGroup", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(960, 170)), [], [
            button("FishTank", rect((0, 0.5), pivot=(0, 0.5), pos=(20, 0), size=(420, 160)), "UI/Kit/ButtonBlue", "shop.btn.tanks"),
            button("btnOk", rect((1, 0.5), pivot=(1, 0.5), pos=(-20, 0), size=(420, 160)), "UI/Kit/ButtonOrange", "shop.btn.sellfish"),
        ]),
    ]
    save("UIPrefab/Prefab/FishFullWnd/FishFullWnd", popup("FishFullWnd", (1100, 960), "shop.title.full", body, close=True))


def sell_fish_wnd():
    body = [
        node("View", full((40, 420, 40, 150)), [image("UI/Shop/Card", rgb(P["cream_shade"]), sliced=True, ray=True)], [
            node("Viewport", full((10, 10, 10, 10)), [image(colour=[1, 1, 1, 0.001], ray=True), {"type": "Mask", "showMaskGraphic": False}], [
                node("FishList", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 0)),
                     [{"type": "GridLayoutGroup", "cellSize": [400, 400], "spacing": [16, 16], "padding": [10, 10, 10, 10],
                       "childAlignment": "UpperCenter", "resizeToContent": True}]),
            ])]),
        node("Bewrite", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 260), size=(1000, 130)), [], [
            label("Text", rect((0, 0.5), pivot=(0, 0.5), pos=(30, 0), size=(440, 120)), "shop.sell.total", 50, align="MiddleLeft"),
            node("Coin", rect((1, 0.5), pivot=(1, 0.5), pos=(-30, 0), size=(440, 120)), [image("UI/Kit/Chip", sliced=True)], [
                node("Icon", rect((0, 0.5), pivot=(0, 0.5), pos=(24, 0), size=(90, 90)), [image("UI/Kit/IconCoin", aspect=True)]),
                label("Num", full((120, 0, 20, 0)), None, 64, colour=rgb("#ffffff"), outline=6, text_="0"),
            ]),
        ]),
        node("BtnGroup", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(1000, 170)), [], [
            button("BtnReturn", rect((0, 0.5), pivot=(0, 0.5), pos=(40, 0), size=(400, 160)), "UI/Kit/ButtonBlue", "common.btn.back"),
            button("BtnSell", rect((1, 0.5), pivot=(1, 0.5), pos=(-40, 0), size=(400, 160)), "UI/Kit/ButtonOrange", "shop.btn.sell"),
        ]),
    ]
    save("UIPrefab/Prefab/SellFishWnd/SellFishWnd", popup("SellFishWnd", (1300, 1900), "shop.title.sell", body))
    cell = node("SellFishItem", rect(size=(400, 400)), [image("UI/Shop/Pool", sliced=True, ray=True), {"type": "Button"},
                                                        {"type": "Animator", "controller": "anim/SellFishItem"}], [
        node("Fish", full(), [], [node("Middle", full((20, 20, 20, 20)), [])]),
        node("Fishnet", full((6, 6, 6, 6)), [image("UI/Shop/Net", aspect=True)], active=False),
    ])
    save("UIPrefab/Prefab/SceneWnd/SellFishItem", cell)
    confirm = [
        label("Text", rect(pos=(0, 60), size=(860, 240)), "shop.sell.confirm", 52, bold=False, wrap=True),
        node("BtnGroup", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(900, 170)), [], [
            button("btnNo", rect((0, 0.5), pivot=(0, 0.5), pos=(20, 0), size=(380, 160)), "UI/Kit/ButtonRed", "common.btn.no"),
            button("btnOk", rect((1, 0.5), pivot=(1, 0.5), pos=(-20, 0), size=(380, 160)), "UI/Kit/ButtonGreen", "common.btn.yes"),
        ]),
    ]
    save("UIPrefab/Prefab/SellConfirmWnd/SellConfirmWnd", popup("SellConfirmWnd", (1000, 720), "shop.title.sell", confirm))


def coin_shop_wnd():
    # The list's lower edge is set per entry reason, so it is anchored to the whole window.
    view = scroll("ScrollView", full((40, 228, 40, TOP_BAR + 200)), "PackList",
                  [{"type": "VerticalLayoutGroup", "spacing": 26, "padding": [20, 20, 20, 30],
                    "childAlignment": "UpperCenter", "resizeToContent": True}])
    wnd = node("CoinShopWnd", full(), [], [
        node("Shade", full(), [image(colour=rgb(P["sea_deep"], 0.35), ray=True)]),
        node("Content", full(), [], [
            node("Center", full(), [], [
                node("Panel", full((40, 150, 40, TOP_BAR + 80)), [image("UI/Kit/Panel", sliced=True, ray=True)], [title("shop.title.coins", 0)]),
                view,
            ])])])
    save("UIPrefab/Prefab/CoinShopWnd/CoinShopWnd", wnd)
    row = node("CoinItem", rect(size=(1240, 250)), [{"type": "CanvasGroup"}, {"type": "Animator", "controller": "anim/CoinItem"}], [
        node("Box", full(), [image("UI/Shop/Card", sliced=True)], [
            node("coinPart", rect((0, 0.5), pivot=(0, 0.5), pos=(30, 0), size=(700, 220)), [], [
                node("Container", full(), [{"type": "HorizontalLayoutGroup", "spacing": 30, "childAlignment": "MiddleLeft"}], [
                    node("imgCoinIcon", rect(size=(240, 200)), [image(aspect=True)]),
                    node("txtNum", rect(size=(400, 120)), [text(None, 76, colour=rgb(P["gold"]), align="MiddleLeft", outline=7, text_="0")]),
                ])]),
            node("imgTagBg", rect((0, 1), pivot=(0, 1), pos=(-14, 20), size=(220, 90)), [image()], [
                node("imgTag", rect((0.45, 0.5), pivot=(0.5, 0.5), pos=(0, 2), size=(160, 56)), [image(aspect=True)]),
            ]),
            button("btnBuy", rect((1, 0.5), pivot=(1, 0.5), pos=(-36, 0), size=(360, 160)), "UI/Kit/ButtonGreen", None),
        ])])
    save("UIPrefab/Prefab/CoinShopWnd/CoinItem", row)


def coin_grant_wnds():
    get = [
        node("Icon", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -190), size=(260, 220)), [image("UI/UI3/coin_pile3", aspect=True)]),
        node("Coin", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -430), size=(440, 120)), [image("UI/Kit/Chip", sliced=True)], [
            node("Icon", rect((0, 0.5), pivot=(0, 0.5), pos=(24, 0), size=(90, 90)), [image("UI/Kit/IconCoin", aspect=True)]),
            label("Num", full((120, 0, 20, 0)), None, 64, colour=rgb("#ffffff"), outline=6, text_="+0"),
        ]),
        label("Text", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -570), size=(860, 120)), "shop.freecoins.text", 46, bold=False, wrap=True),
        button("btnAck", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(560, 160)), "UI/Kit/ButtonGreen", "shop.btn.watch",
               children=[node("Video", rect((0, 0.5), pivot=(0.5, 0.5), pos=(90, 10), size=(100, 100)), [image("UI/Kit/IconVideo", aspect=True)])]),
    ]
    save("UIPrefab/Prefab/GetCoinsWnd/GetCoinsWnd", popup("GetCoinsWnd", (1040, 1000), "shop.title.freecoins", get, close=True))
    grant = [
        node("Icon", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -190), size=(300, 250)), [image("UI/UI3/coin_pile5", aspect=True)]),
        node("Coin", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -470), size=(440, 120)), [image("UI/Kit/Chip", sliced=True)], [
            node("Icon", rect((0, 0.5), pivot=(0, 0.5), pos=(24, 0), size=(90, 90)), [image("UI/Kit/IconCoin", aspect=True)]),
            label("Num", full((120, 0, 20, 0)), None, 64, colour=rgb("#ffffff"), outline=6, text_="0"),
        ]),
        button("btnOk", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(440, 160)), "UI/Kit/ButtonGreen", "common.btn.ok"),
    ]
    save("UIPrefab/Prefab/CommonGetCoinWnd/CommonGetCoinWnd", popup("CommonGetCoinWnd", (1000, 900), "shop.title.gotcoins", grant))


def store_confirm_wnd():
    body = [
        node("Icon", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -190), size=(300, 250)), [image("UI/UI3/coin_pile5", aspect=True)]),
        node("Coin", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -460), size=(440, 120)), [image("UI/Kit/Chip", sliced=True)], [
            node("Icon", rect((0, 0.5), pivot=(0, 0.5), pos=(24, 0), size=(90, 90)), [image("UI/Kit/IconCoin", aspect=True)]),
            label("Num", full((120, 0, 20, 0)), None, 64, colour=rgb("#ffffff"), outline=6, text_="0"),
        ]),
        label("Price", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -600), size=(860, 90)), None, 60, text_="$0.00"),
        label("Text", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -700), size=(920, 200)), "store.confirm.text", 44, bold=False, wrap=True),
        node("BtnGroup", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(960, 170)), [], [
            button("BtnCancel", rect((0, 0.5), pivot=(0, 0.5), pos=(20, 0), size=(420, 160)), "UI/Kit/ButtonRed", "common.btn.cancel"),
            button("BtnBuy", rect((1, 0.5), pivot=(1, 0.5), pos=(-20, 0), size=(420, 160)), "UI/Kit/ButtonGreen", "store.confirm.buy"),
        ]),
    ]
    save("UIPrefab/Prefab/StoreConfirmWnd/StoreConfirmWnd", popup("StoreConfirmWnd", (1100, 1160), "store.confirm.title", body))


def fish_models():
    """A fish for the UI: its tank sprite on a body that swims up and down and sways."""
    controller = {
        "default": "Swim",
        "clips": {"Swim": {"length": 2.4, "loop": True, "tracks": [
            {"path": "Body", "property": "position", "keys": [
                {"t": 0, "v": [0, -8, 0], "ease": "InOutSine"}, {"t": 1.2, "v": [0, 8, 0], "ease": "InOutSine"},
                {"t": 2.4, "v": [0, -8, 0]}]},
            {"path": "Body", "property": "rotation", "keys": [
                {"t": 0, "v": [0, 0, -3], "ease": "InOutSine"}, {"t": 1.2, "v": [0, 0, 3], "ease": "InOutSine"},
                {"t": 2.4, "v": [0, 0, -3]}]},
        ]}},
        "states": {"Swim": {"clip": "Swim"}},
    }
    save("anim/FishSwim", controller)
    with open(os.path.join(ASSETS, "csv", "FishConfig.csv"), encoding="utf-8") as f:
        for row in csv.DictReader(f):
            fish = node(f"fish{row['id']}", rect(size=(240, 120)), [{"type": "Animator", "controller": "anim/FishSwim"}], [
                node("Body", full(), [image("Fish/Sprites/" + row["view"], aspect=True)]),
            ])
            save(f"UIPrefab/FishPrefabs/fish{row['id']}", fish)


def controllers():
    """Row and net motions: a coin pack pops in and fades out, the net drops over a fish, the
    current tank's row swells once."""
    pop = lambda path, t: [{"t": 0, "v": [0.7, 0.7, 1], "ease": "OutBack"}, {"t": t, "v": [1, 1, 1]}]
    save("anim/CoinItem", {
        "default": "Idle",
        "clips": {
            "In": {"length": 0.25, "tracks": [
                {"path": "Box", "property": "scale", "keys": pop("Box", 0.25)},
                {"path": "", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.15, "v": 1}]}]},
            "Out": {"length": 0.2, "tracks": [
                {"path": "Box", "property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.2, "v": [0.8, 0.8, 1]}]},
                {"path": "", "property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 0.2, "v": 0}]}]},
        },
        "states": {"Idle": {}, "In": {"clip": "In"}, "Out": {"clip": "Out"}},
        "transitions": [{"from": "*", "to": "In", "trigger": "In"}, {"from": "*", "to": "Out", "trigger": "Out"}],
    })
    save("anim/SellFishItem", {
        "default": "Idle",
        "clips": {
            "In": {"length": 0.25, "tracks": [
                {"path": "Fishnet", "property": "scale", "keys": [{"t": 0, "v": [1.4, 1.4, 1], "ease": "OutBack"}, {"t": 0.25, "v": [1, 1, 1]}]},
                {"path": "Fishnet", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.12, "v": 1}]}]},
            "Out": {"length": 0.3, "tracks": [
                {"path": "Fishnet", "property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.3, "v": [1.3, 1.3, 1]}]},
                {"path": "Fishnet", "property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 0.3, "v": 0}]}]},
        },
        "states": {"Idle": {}, "In": {"clip": "In"}, "Out": {"clip": "Out"}},
        "transitions": [{"from": "*", "to": "In", "trigger": "In"}, {"from": "*", "to": "Out", "trigger": "Out"}],
    })
    save("anim/TankItem", {
        "default": "TankItem_reduction",
        "clips": {
            "TankItem_selected": {"length": 0.3, "tracks": [
                {"path": "Group", "property": "scale", "keys": [
                    {"t": 0, "v": [1, 1, 1]}, {"t": 0.12, "v": [1.03, 1.03, 1], "ease": "OutQuad"}, {"t": 0.3, "v": [1, 1, 1]}]}]},
            "TankItem_reduction": {"length": 0.01, "tracks": [
                {"path": "Group", "property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}]}]},
        },
        "states": {"TankItem_selected": {"clip": "TankItem_selected"}, "TankItem_reduction": {"clip": "TankItem_reduction"}},
    })


def main():
    controllers()
    coin_piles()
    tank_art()
    shop_pieces()
    scene_wnd()
    fish_shop_wnd()
    fish_display_wnd()
    fish_full_wnd()
    sell_fish_wnd()
    coin_shop_wnd()
    coin_grant_wnds()
    store_confirm_wnd()
    fish_models()


if __name__ == "__main__":
    main()
