#!/usr/bin/env python3
"""Writes the deal screens' templates, clips and art: the game window's display over the card
table, the menu, pause and no-more-moves dialogs, the wand's sparkle and the celebration's paths.

Run from the repository root after a change; the files it writes are committed. The pieces come
from the UI kit (assets/UI/Kit, tools/gen_ui.py); the few of the deal's own (a sparkle and a
ring) go to assets/UI/Deal in the kit's palette.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
PREFAB = os.path.join(ROOT, "UIPrefab", "Prefab")

INK = [0.114, 0.169, 0.310, 1]
WHITE = [1, 1, 1, 1]
CREAM = [1.0, 0.953, 0.839, 1]
GOLD = [1.0, 0.796, 0.184, 1]
SHADE = [0.02, 0.09, 0.16, 0.62]
UI_LAYER = 5


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


FULL = dict(amin=(0, 0), amax=(1, 1))


def node(name, r=None, comps=None, children=None, active=True):
    n = {"name": name, "layer": UI_LAYER}
    if not active:
        n["active"] = False
    n["rect"] = r or rect(**FULL)
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def image(sprite=None, color=WHITE, sliced=False, raycast=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    return c


def text(key=None, size=52, color=WHITE, bold=True, outline=True, align="MiddleCenter", value=None):
    c = {"type": "Text", "fontSize": size, "alignment": align, "color": color, "bold": bold,
         "raycastTarget": False}
    if key:
        c["key"] = key
    if value is not None:
        c["text"] = value
    if outline:
        c["outlineWidth"] = 4
        c["outlineColor"] = INK
    return c


def icon(name, size, pos=(0, 7)):
    return node("icon", rect(pos=pos, size=(size, size)), [image("UI/Kit/" + name)])


def burst(name, size, clips):
    """A ring that swells and fades when its animator plays "Burst"."""
    return node(name, rect(size=(size, size)),
                [{"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
                 {"type": "Animator", "controller": clips}],
                [node("ring", rect(**FULL), [image("UI/Deal/Ring", GOLD)])])


def button(name, colour, pos, size, anchor=(0.5, 0.5), icon_name=None, key=None, label=None,
           font=52, extra=None, active=True, comps=None):
    children = []
    if icon_name and (key or label is not None):
        children.append(icon(icon_name, 104, (-size[0] / 2 + 82, 7)))
        children.append(node("Text", rect(pos=(52, 7), size=(size[0] - 190, size[1] - 20)),
                             [text(key, font, value=label)]))
    elif icon_name:
        children.append(icon(icon_name, int(min(size) * 0.66)))
    elif key or label is not None:
        children.append(node("Text", rect(pos=(0, 7), size=(size[0] - 40, size[1] - 20)),
                             [text(key, font, value=label)]))
    children += extra or []
    return node(name, rect(amin=anchor, pos=pos, size=size),
                [image("UI/Kit/Button" + colour, sliced=True, raycast=True),
                 {"type": "Button", "transition": "ColorTint", "pressedColor": [0.85, 0.85, 0.85, 1]}]
                + (comps or []), children, active)


# ---------------------------------------------------------------------------------------------
# Clips

def popup_clips():
    return {"default": "Open",
            "clips": {
                "Open": {"length": 0.28, "tracks": [
                    {"path": "rect", "property": "scale",
                     "keys": [{"t": 0, "v": [0.72, 0.72, 1]}, {"t": 0.28, "v": [1, 1, 1], "ease": "OutBack"}]},
                    {"path": "", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.14, "v": 1}]}]},
                "Close": {"length": 0.18, "tracks": [
                    {"path": "rect", "property": "scale",
                     "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.18, "v": [0.82, 0.82, 1], "ease": "InQuad"}]},
                    {"path": "", "property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 0.18, "v": 0}]}]}},
            "states": {"Open": {"clip": "Open", "next": "Idle"}, "Idle": {}, "Close": {"clip": "Close"}}}


def burst_clips(length=0.4, grow=1.7):
    return {"default": "Idle",
            "clips": {"Burst": {"length": length, "tracks": [
                {"path": "", "property": "scale",
                 "keys": [{"t": 0, "v": [0.5, 0.5, 1]}, {"t": length, "v": [grow, grow, 1], "ease": "OutQuad"}]},
                {"path": "", "property": "alpha",
                 "keys": [{"t": 0, "v": 0.95}, {"t": length, "v": 0, "ease": "InQuad"}]}]}},
            "states": {"Idle": {}, "Burst": {"clip": "Burst", "next": "Idle"}}}


def side_label_clips(out_x, in_x, y):
    def move(a, b, ease, fade):
        return {"length": 0.32, "tracks": [
            {"path": "", "property": "position",
             "keys": [{"t": 0, "v": [a, y, 0]}, {"t": 0.32, "v": [b, y, 0], "ease": ease}]},
            {"path": "", "property": "alpha", "keys": fade}]}
    return {"default": "Hidden",
            "clips": {"In": move(out_x, in_x, "OutBack", [{"t": 0, "v": 1}]),
                      "Out": move(in_x, out_x, "InQuad", [{"t": 0, "v": 1}, {"t": 0.32, "v": 0, "ease": "Step"}])},
            "states": {"Hidden": {}, "In": {"clip": "In"}, "Out": {"clip": "Out"}},
            "transitions": [{"from": "*", "to": "In", "trigger": "In"}, {"from": "*", "to": "Out", "trigger": "Out"}]}


# ---------------------------------------------------------------------------------------------
# The game window

def stat(name, key, x):
    return node(name + "Group", rect(amin=(0.5, 1), pos=(x, -240), size=(400, 130)), None, [
        node("Label", rect(pos=(0, 36), size=(400, 50)), [text(key, 36, CREAM, bold=False, outline=False)]),
        node(name, rect(pos=(0, -20), size=(400, 76)), [text(None, 60, value="0")])])


def game_wnd():
    folder = "UIPrefab/Prefab/GameWnd/"
    burst_path = folder + "BurstClips"
    top = node("topGo", rect(amin=(0, 1), amax=(1, 1), pivot=(0.5, 1), size=(0, 318)), None, [
        node("TopShade", rect(**FULL), [image(None, SHADE)]),
        node("TopEdge", rect(amin=(0, 0), amax=(1, 0), pivot=(0.5, 0.5), size=(0, 6)), [image(None, [1, 0.8, 0.18, 0.7])]),
        button("btnSetting", "Blue", (112, -95), (150, 150), anchor=(0, 1), icon_name="IconSettings",
               comps=[{"type": "Canvas"}]),
        node("CoinChip", rect(amin=(0.5, 1), pos=(0, -95), size=(460, 112)),
             [image("UI/Kit/Chip", sliced=True)], [
                 node("imgCoin", rect(pos=(-200, 0), size=(128, 128)), [image("UI/Kit/IconCoin")]),
                 node("txtCoin", rect(pos=(40, 0), size=(330, 100)), [text(None, 62, value="0")])]),
        node("menuPart", rect(amin=(1, 1), pos=(-112, -95), size=(150, 150)), None, [
            button("btnMenu", "Blue", (0, 0), (150, 150), icon_name="IconMenu")]),
        stat("txtScore", "deal.hud.score", -470),
        stat("txtMoves", "deal.hud.moves", 0),
        stat("txtTime", "deal.hud.time", 470),
    ])

    def hud_button(name, colour, x, icon_name, key, effect=None):
        extra = [burst(effect, 300, burst_path)] if effect else None
        return button(name, colour, (x, 290), (390, 160), anchor=(0.5, 0), icon_name=icon_name, key=key, extra=extra)

    bottom = node("bottomGo", rect(amin=(0, 0), amax=(1, 0), pivot=(0.5, 0), size=(0, 400)), None, [
        node("BottomShade", rect(amin=(0, 0), amax=(1, 0), pivot=(0.5, 0), pos=(0, 180), size=(0, 220)), [image(None, SHADE)]),
        node("BannerSpace", rect(amin=(0, 0), amax=(1, 0), pivot=(0.5, 0), size=(0, 180)),
             [image(None, [0.01, 0.04, 0.08, 0.9])]),
        hud_button("btnUndo", "Blue", -440, "IconUndo", "deal.hud.undo", "effectBtnUndo"),
        hud_button("btnHint", "Green", 0, "IconHint", "deal.hud.hint", "effectBtnHint"),
        hud_button("btnWand", "Orange", 440, "IconWand", "deal.hud.wand"),
        button("btnSkip", "Grey", (440, 520), (390, 160), anchor=(0.5, 0), key="deal.hud.skip", active=False),
    ])
    side = node("SideLabel", rect(amin=(1, 0.5), pivot=(0, 0.5), pos=(40, 560), size=(560, 150)),
                [{"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
                 {"type": "Animator", "controller": folder + "SideLabelClips"}], [
                    node("Back", rect(**FULL), [image("UI/Kit/Panel", CREAM, sliced=True)]),
                    node("icon", rect(amin=(0, 0.5), pos=(95, 6), size=(112, 112)), [image("UI/Kit/IconCoin")]),
                    node("Text", rect(pos=(60, 6), size=(380, 110)), [text("deal.hud.sidelabel", 50, INK, outline=False)])])
    root = node("GameWnd", rect(**FULL), [{"type": "CanvasGroup"}], [
        node("Felt", rect(**FULL), [image(None, [0.04, 0.26, 0.30, 0.72])]),
        node("Table", rect(**FULL)),
        node("flyCoinPos", rect(pos=(0, 0), size=(10, 10))),
        top, bottom, side,
        node("GuideMask", rect(**FULL), [image("UI/Kit/Dim", SHADE, raycast=True)], [
            # The gear is raised above the mask; the finger points up at it from below and
            # the line under the finger says what the press is for.
            node("GuideFinger", rect(amin=(0, 1), pivot=(0.5, 1), pos=(112, -178), size=(150, 190)),
                 [image("UI/Guide-Finger")]),
            node("GuideTip", rect(amin=(0, 1), pivot=(0, 1), pos=(40, -384), size=(820, 190)),
                 [image("UI/Kit/Panel", CREAM, sliced=True)], [
                     node("Text", rect(amin=(0, 0), amax=(1, 1), size=(-70, -40)),
                          [text("deal.guide.settings", 48, INK, outline=False)])]),
        ], active=False),
    ])
    write(os.path.join(ROOT, folder, "GameWnd.json"), root)
    write(os.path.join(ROOT, folder, "BurstClips.json"), burst_clips())
    write(os.path.join(ROOT, folder, "SideLabelClips.json"), side_label_clips(40, -580, 560))


# ---------------------------------------------------------------------------------------------
# Dialogs

def dialog(name, title_key, size, items, corner=None, align="UpperCenter"):
    """A panel with a title ribbon and a column of items under it; the column spans the panel
    below the ribbon, so a panel resized at run time keeps its items inside."""
    folder = "UIPrefab/Prefab/" + name + "/"
    children = [
        node("Title", rect(amin=(0.5, 1), pos=(0, -6), size=(760, 170)),
             [image("UI/Kit/PanelTitle", sliced=True)],
             [node("Text", rect(pos=(0, 12), size=(600, 110)), [text(title_key, 58)])]),
        node("Items", rect(amin=(0, 0), amax=(1, 1), pos=(0, -70), size=(0, -240)),
             [{"type": "VerticalLayoutGroup", "spacing": 36, "childAlignment": align}], items),
    ]
    if corner:
        children.append(corner)
    panel = node("rect", rect(size=size), [image("UI/Kit/Panel", sliced=True, raycast=True)], children)
    root = node(name, rect(**FULL), [{"type": "CanvasGroup"}, {"type": "Animator", "controller": folder + name + "Clips"}],
                [panel])
    write(os.path.join(ROOT, folder, name + ".json"), root)
    write(os.path.join(ROOT, folder, name + "Clips.json"), popup_clips())


def line(key, size=44, height=120):
    return node("Note", rect(size=(820, height)), [text(key, size, INK, bold=False, outline=False)])


def menu_wnd():
    close = button("btnClose", "Red", (-30, -30), (130, 130), anchor=(1, 1), icon_name=None)
    close["components"][0]["sprite"] = "UI/Kit/Close"
    close["components"][0].pop("imageType")
    dialog("MenuWnd", "deal.menu.title", (1000, 900), [
        button("btnNewDeal", "Green", (0, 0), (680, 160), icon_name="IconPlay", key="deal.menu.newdeal"),
        button("btnRetry", "Blue", (0, 0), (680, 160), icon_name="IconUndo", key="deal.menu.retry"),
        button("btnHome", "Blue", (0, 0), (680, 160), icon_name="IconHome", key="deal.menu.home"),
    ], close, align="MiddleCenter")  # the first deal's menu shrinks to its one button


def pause_wnd():
    watch = button("btnWatchAD", "Orange", (0, 0), (720, 160), icon_name="IconVideo", key=None, label="")
    watch["children"][1]["name"] = "txtFreeCoins"
    dialog("PauseWnd", "deal.pause.title", (1000, 860), [
        line("deal.pause.note"),
        button("btnContinue", "Green", (0, 0), (720, 160), icon_name="IconPlay", key="deal.pause.continue"),
        watch,
    ])


def no_more_move_wnd():
    free = node("goFree", rect(amin=(1, 1), pos=(-40, -6), size=(190, 84)), [image("UI/Kit/Chip", sliced=True)],
                [node("Text", rect(**FULL), [text("deal.nomore.free", 40, GOLD)])])
    ad = node("goAD", rect(amin=(1, 1), pos=(-30, -6), size=(110, 110)), [image("UI/Kit/IconVideo")], active=False)
    magic = button("btnMagic", "Orange", (0, 0), (720, 160), icon_name="IconWand", key="deal.nomore.magic",
                   extra=[free, ad])
    dialog("NoMoreMoveWnd", "deal.nomore.title", (1000, 1060), [
        line("deal.nomore.note", 44, 130),
        magic,
        button("btnNewDeal", "Green", (0, 0), (720, 160), icon_name="IconPlay", key="deal.nomore.newdeal"),
        button("btnBack", "Blue", (0, 0), (720, 160), icon_name="IconUndo", key="deal.nomore.back"),
    ])


# ---------------------------------------------------------------------------------------------
# The wand's sparkle

def wand_effect():
    sparkles = []
    for k in range(8):
        a = 2 * math.pi * k / 8
        r = 170 if k % 2 == 0 else 120
        s = 90 if k % 2 == 0 else 60
        sparkles.append(node("s%d" % k, rect(pos=(round(r * math.cos(a)), round(r * math.sin(a))), size=(s, s)),
                             [image("UI/Deal/Sparkle", GOLD if k % 2 == 0 else WHITE)]))
    root = node("effects_salvationmagic", rect(size=(0, 0)),
                [{"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
                 {"type": "Animator", "controller": "Effects/eff_prefab/effects_salvationmagicClips"}], [
                    node("ring", rect(size=(380, 380)), [image("UI/Deal/Ring", [0.61, 0.42, 0.94, 1])]),
                    node("Sparkles", rect(size=(0, 0)), None, sparkles),
                    node("wand", rect(size=(170, 170)), [image("UI/Kit/IconWand")])])
    write(os.path.join(ROOT, "Effects", "eff_prefab", "effects_salvationmagic.json"), root)
    clips = burst_clips(1.1, 1.35)
    clips["clips"]["Burst"]["tracks"][1]["keys"] = [{"t": 0, "v": 0}, {"t": 0.15, "v": 1}, {"t": 0.75, "v": 1},
                                                    {"t": 1.1, "v": 0}]
    clips["clips"]["Burst"]["tracks"].append({"path": "Sparkles", "property": "rotation",
                                              "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1.1, "v": [0, 0, -90]}]})
    write(os.path.join(ROOT, "Effects", "eff_prefab", "effects_salvationmagicClips.json"), clips)


# ---------------------------------------------------------------------------------------------
# Art of the deal's own

def art():
    folder = os.path.join(ROOT, "UI", "Deal")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Sparkle.svg"), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">\n'
                ' <defs><radialGradient id="g" cx="50%" cy="50%" r="50%">'
                '<stop offset="0" stop-color="#ffffff" stop-opacity="0.9"/>'
                '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs>\n'
                ' <circle cx="64" cy="64" r="40" fill="url(#g)"/>\n'
                ' <path d="M64 4 C70 50 78 58 124 64 C78 70 70 78 64 124 C58 78 50 70 4 64 C50 58 58 50 64 4 Z"'
                ' fill="#ffffff"/>\n</svg>\n')
    with open(os.path.join(folder, "Ring.svg"), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
                ' <defs><radialGradient id="g" cx="50%" cy="50%" r="50%">'
                '<stop offset="0.55" stop-color="#ffffff" stop-opacity="0"/>'
                '<stop offset="0.8" stop-color="#ffffff" stop-opacity="0.85"/>'
                '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs>\n'
                ' <circle cx="128" cy="128" r="128" fill="url(#g)"/>\n</svg>\n')


# ---------------------------------------------------------------------------------------------
# The celebration's paths: 52 points each, evenly spaced along a closed curve, in the table's
# canvas units (the cards' own space), centred a little above the middle.

def resample(curve, n=52, samples=2000, centre=(0, 120)):
    pts = [curve(2 * math.pi * i / samples) for i in range(samples + 1)]
    lengths = [0.0]
    for a, b in zip(pts, pts[1:]):
        lengths.append(lengths[-1] + math.dist(a, b))
    total, out, j = lengths[-1], [], 0
    for k in range(n):
        want = total * k / n
        while lengths[j + 1] < want:
            j += 1
        t = (want - lengths[j]) / max(1e-9, lengths[j + 1] - lengths[j])
        x = pts[j][0] + (pts[j + 1][0] - pts[j][0]) * t
        y = pts[j][1] + (pts[j + 1][1] - pts[j][1]) * t
        out.append([round(x + centre[0], 1), round(y + centre[1], 1), 0])
    return out


def paths():
    heart = lambda t: (34 * 16 * math.sin(t) ** 3,
                       34 * (13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)) + 60)
    circle = lambda t: (520 * math.sin(t), 520 * math.cos(t))
    flower = lambda t: ((440 + 130 * math.cos(5 * t)) * math.sin(t), (440 + 130 * math.cos(5 * t)) * math.cos(t))
    for index, curve in ((1, heart), (2, circle), (3, flower)):
        points = [{"name": "p%d" % k, "transform": {"position": p}} for k, p in enumerate(resample(curve))]
        write(os.path.join(ROOT, "Solitaire", "PathEditorData", "PathPrefabs", "ResultPath%d.json" % index),
              {"name": "ResultPath%d" % index, "children": [{"name": "PathPoints", "children": points}]})


if __name__ == "__main__":
    game_wnd()
    menu_wnd()
    pause_wnd()
    no_more_move_wnd()
    wand_effect()
    art()
    paths()
