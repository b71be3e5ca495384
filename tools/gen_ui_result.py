#!/usr/bin/env python3
"""Writes the result window: its template under assets/UIPrefab/Prefab/ResultWnd/, its clips
(assets/anim/ResultWnd.json) and its own art under assets/UI/Result/ (the rays behind the star).
The fish it turns into coins are the shop's swimming fish, UIPrefab/FishPrefabs/fish<id>
(tools/gen_ui_shop.py), shown a little smaller in the window's slots.

The window stands on the UI kit (assets/UI/Kit/, tools/gen_ui.py): panel, ribbon, buttons,
chips and icons. Run it again after a change here or in the fish table:
    python3 tools/gen_ui_result.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
WND = os.path.join(ROOT, "UIPrefab", "Prefab", "ResultWnd")
FISH = os.path.join(ROOT, "UIPrefab", "FishPrefabs")
ART = os.path.join(ROOT, "UI", "Result")

NAVY = [0.11, 0.17, 0.31, 1]  # ink
CREAM_TEXT = [1, 0.98, 0.92, 1]
GOLD = [0.98, 0.76, 0.18, 1]
SOFT = [0.20, 0.27, 0.44, 1]  # ink_soft
ROW = [0.94, 0.85, 0.67, 0.75]  # cream_shade, a band under each row of numbers
UI_LAYER = 5

# The slots: six across the tray; four more kept hidden for a larger tank one day. A shop fish
# is 240 x 120; a slot shows it at SLOT_SCALE.
SLOT_W, SLOT_H, SLOT_GAP, SLOT_SCALE = 176, 150, 8, 0.72


def rect(pos=(0, 0), size=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect(anchor=(0, 0), anchor_max=(1, 1))


def node(name, r, components=None, children=None, active=True):
    n = {"name": name, "layer": UI_LAYER, "rect": r}
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def image(sprite=None, color=(1, 1, 1, 1), sliced=False, raycast=False, aspect=False):
    c = {"type": "Image", "color": list(color), "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    if aspect:
        c["preserveAspect"] = True
    return c


def text(size, color=NAVY, key=None, value=None, align="MiddleCenter", bold=False, outline=None):
    c = {"type": "Text", "fontSize": size, "alignment": align, "color": list(color), "raycastTarget": False}
    if key:
        c["key"] = key
    if value is not None:
        c["text"] = value
    if bold:
        c["bold"] = True
    if outline:
        c["outlineWidth"] = outline[0]
        c["outlineColor"] = list(outline[1])
    return c


def label(name, pos, box, **kw):
    return node(name, rect(pos, box), [text(**kw)])


def button(name, pos, sprite, key, icon=None):
    children = []
    if icon:
        children.append(node("Icon", rect((-150, 6), (96, 96)), [image(icon, aspect=True)]))
    children.append(node("Text", rect((40 if icon else 0, 6), (340 if icon else 440, 120)),
                         [text(64, CREAM_TEXT, key=key, bold=True, outline=(4, [0.1, 0.25, 0.12, 0.85]))]))
    return node(name, rect(pos, (500, 170)),
                [image(sprite, sliced=True, raycast=True),
                 {"type": "Button", "transition": "ColorTint",
                  "disabledColor": [0.78, 0.78, 0.78, 1]}],
                children)


def stats_block():
    rows = [("result.time", "txtCurTimer", "txtBestTimer"),
            ("result.score", "txtCurScore", "txtBestScore"),
            ("result.moves", "txtCurMove", "txtBestMove")]
    children = [
        label("HeadThis", (110, 150), (320, 70), size=42, color=SOFT, key="result.this"),
        label("HeadBest", (400, 150), (260, 70), size=42, color=SOFT, key="result.best"),
    ]
    for i, (key, cur, best) in enumerate(rows):
        y = 60 - i * 110
        children.append(node("Row%d" % i, rect((0, y), (1040, 96)), [image(color=ROW)], [
            label("Label", (-330, 0), (340, 90), size=50, key=key, align="MiddleLeft", bold=True),
            label(cur, (110, 0), (320, 90), size=54, value="", bold=True),
            label(best, (400, 0), (260, 90), size=50, color=SOFT, value=""),
        ]))
    return node("Stats", rect((0, 420), (1040, 400)), children=children)


def fish_slots():
    slots = []
    for i in range(10):
        col = i % 6
        x = (col - 2.5) * (SLOT_W + SLOT_GAP)
        coin = node("Coin", rect((0, 0), (84 / SLOT_SCALE, 84 / SLOT_SCALE)), [image("UI/Kit/IconCoin", aspect=True)],
                    active=False)
        slot = node("FishItem%d" % i, rect((x, 0), (SLOT_W / SLOT_SCALE, SLOT_H / SLOT_SCALE)), children=[coin],
                    active=False)
        slot["transform"] = {"scale": [SLOT_SCALE, SLOT_SCALE, 1]}
        slots.append(slot)
    return slots


def reward_chip(name, x, icon_name, icon, txt_name):
    return node(name, rect((x, 0), (460, 150)), [image("UI/Kit/Chip", sliced=True)], [
        node("Icon", rect((-140, 0), (120, 120)), children=[
            node(icon_name, rect((0, 0), (120, 120)), [image(icon, aspect=True)])]),
        label(txt_name, (60, 0), (280, 120), size=72, value="0", bold=True, color=GOLD,
              outline=(4, [0.11, 0.17, 0.31, 1])),
    ])


def template():
    star = node("StarHolder", rect((0, 960), (360, 360)),
                [{"type": "CanvasGroup", "ignoreParentGroups": True}], [
        node("Rays", rect((0, 0), (620, 620)), [image("UI/Result/Rays", color=(1, 1, 1, 0.85))]),
        node("imgStar", rect((0, 0), (300, 300)), [image("UI/Kit/IconStar", aspect=True)]),
    ])
    center = node("Center", rect((0, 0), (1200, 1500)), [{"type": "CanvasGroup"}], [
        node("Panel", stretch(), [image("UI/Kit/Panel", sliced=True, raycast=True)]),
        node("Title", rect((0, 700), (940, 200)), [image("UI/Kit/PanelTitle", sliced=True)], [
            label("Text", (0, 14), (800, 140), size=84, color=CREAM_TEXT, key="result.title", bold=True,
                  outline=(5, [0.45, 0.22, 0.05, 0.9]))]),
        star,
        stats_block(),
        node("Box", rect((0, -20), (1150, 230)), [image("UI/Kit/BarBack", sliced=True, color=(1, 1, 1, 0.9))], [
            node("FishList", rect((0, 0), (1120, 200)), children=fish_slots()),
            # Said in the tray while no fish is in it: none in the tank, or all turned into coins.
            node("TrayNote", rect((0, 0), (1080, 200)), [
                text(50, CREAM_TEXT, key="result.nofish", bold=True)], active=False)]),
        node("Rewards", rect((0, -300), (1040, 150)), children=[
            reward_chip("Exp", -270, "imgExp", "UI/Kit/IconExp", "txtExp"),
            reward_chip("Coin", 270, "imgCoin", "UI/Kit/IconCoin", "txtCoin"),
            node("coinEffect", rect((130, 0), (10, 10)), [{
                "type": "ParticleSystem", "sprite": "UI/Kit/IconCoin", "duration": 0.3, "looping": False,
                "playOnAwake": False, "burst": 8, "emissionRate": 0, "lifetime": [0.35, 0.6],
                "speed": [260, 520], "size": [26, 44], "spreadDegrees": 360, "gravity": [0, -900, 0],
                "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 0], "worldSpace": True,
                "sortingLayer": "UI", "sortingOrder": 60}], active=False),
        ]),
        node("Buttons", rect((0, -560), (1040, 190)), children=[
            button("btnAck", (0, 0), "UI/Kit/ButtonGreen", "result.collect")]),
        node("goGuideFinger", rect((160, -640), (150, 150)), [image("UI/Guide-Finger", aspect=True)], active=False),
    ])
    ad = node("AD", rect((0, -900), (520, 190)), children=[
        button("btnWatchAD", (0, 0), "UI/Kit/ButtonOrange", "result.double", icon="UI/Kit/IconVideo")])
    return node("ResultWnd", stretch(), [
        {"type": "Animator", "controller": "anim/ResultWnd"},
        {"type": "CanvasGroup"},
    ], [
        node("Dim", stretch(), [image("UI/Kit/Dim", raycast=True)]),
        node("Content", rect((0, 0), (1200, 2000)), [{"type": "CanvasGroup"}], [center, ad]),
    ])


def key(t, v, ease=None):
    k = {"t": t, "v": v}
    if ease:
        k["ease"] = ease
    return k


def clips():
    dim = 1  # the kit's shade carries its own strength
    c = {
        "In": {"length": 0.4, "tracks": [
            {"path": "Content", "property": "scale",
             "keys": [key(0, [0.7, 0.7, 1]), key(0.4, [1, 1, 1], "OutBack")]},
            {"path": "Content", "property": "alpha", "keys": [key(0, 0), key(0.2, 1)]},
            {"path": "Content/Center", "property": "alpha", "keys": [key(0, 1)]},
            {"path": "Dim", "property": "alpha", "keys": [key(0, 0), key(0.25, dim)]},
            {"path": "Content/Center/Buttons", "property": "scale", "keys": [key(0, [0, 0, 1])]},
            {"path": "Content/AD", "property": "scale", "keys": [key(0, [0, 0, 1])]},
        ]},
        "Up": {"length": 0.35, "tracks": [
            {"path": "Content/Center/Buttons", "property": "scale",
             "keys": [key(0, [0, 0, 1]), key(0.35, [1, 1, 1], "OutBack")]},
            {"path": "Content/AD", "property": "scale",
             "keys": [key(0, [0, 0, 1]), key(0.35, [1, 1, 1], "OutBack")]},
        ]},
        "Out": {"length": 0.35, "tracks": [
            {"path": "Content/Center", "property": "alpha", "keys": [key(0, 1), key(0.35, 0)]},
            {"path": "Content/AD", "property": "scale", "keys": [key(0, [1, 1, 1]), key(0.2, [0, 0, 1])]},
            {"path": "Dim", "property": "alpha", "keys": [key(0, dim), key(0.35, 0)]},
        ]},
        "Close": {"length": 0.2, "tracks": [
            {"path": "Content", "property": "alpha", "keys": [key(0, 1), key(0.2, 0)]},
            {"path": "Dim", "property": "alpha", "keys": [key(0, dim), key(0.2, 0)]},
        ]},
    }
    states = {"Idle": {}, "InHaveFish": {"clip": "In", "next": "Idle"}, "InNoFish": {"clip": "In", "next": "Idle"},
              "UIComplete_out": {"clip": "Out", "next": "Idle"}, "Close": {"clip": "Close", "next": "Idle"}}
    transitions = [{"from": "*", "to": "InHaveFish", "trigger": "InHaveFish"},
                   {"from": "*", "to": "InNoFish", "trigger": "InNoFish"}]
    for fish in ("UpHaveFish", "UpNoFish"):
        for ad in ("HaveAD", "NoAD"):
            states[fish + ad] = {"clip": "Up", "next": "Idle"}
            transitions.append({"from": "*", "to": fish + ad, "trigger": fish + ad})
    return {"default": "Idle", "clips": c, "states": states, "transitions": transitions}


def rays_svg():
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="-256 -256 512 512">',
             # The image rasteriser takes bounding-box gradients per shape, so each ray would fade round
             # its own middle: the fades are laid out in the picture's own units instead.
             '<defs><radialGradient id="g" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="250">'
             '<stop offset="0" stop-color="#fff6c8" stop-opacity="0.95"/>'
             '<stop offset="0.55" stop-color="#ffd45a" stop-opacity="0.45"/>'
             '<stop offset="1" stop-color="#ffc53a" stop-opacity="0"/></radialGradient>'
             '<radialGradient id="glow" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="130">'
             '<stop offset="0" stop-color="#fff6c8" stop-opacity="0.8"/>'
             '<stop offset="1" stop-color="#ffd45a" stop-opacity="0"/></radialGradient></defs>']
    rays = 14
    for i in range(rays):
        a0 = (i / rays) * 2 * math.pi
        a1 = a0 + math.pi / rays * 0.9
        pts = "0,0 %.1f,%.1f %.1f,%.1f" % (250 * math.cos(a0), 250 * math.sin(a0), 250 * math.cos(a1), 250 * math.sin(a1))
        parts.append('<polygon points="%s" fill="url(#g)"/>' % pts)
    parts.append('<circle r="130" fill="url(#glow)"/></svg>')
    return "\n".join(parts) + "\n"


def write(path, tree):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")


def main():
    write(os.path.join(WND, "ResultWnd.json"), template())
    write(os.path.join(ROOT, "anim", "ResultWnd.json"), clips())
    os.makedirs(ART, exist_ok=True)
    with open(os.path.join(ART, "Rays.svg"), "w", encoding="utf-8") as f:
        f.write(rays_svg())
    print("result window written")


if __name__ == "__main__":
    main()
