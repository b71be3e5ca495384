#!/usr/bin/env python3
"""Draws the tank's decorations and the props of feeding and speech into assets/.

Every decoration of assets/csv/ArchitectureConfig.csv is written as SVG text here and
rasterised with rsvg-convert (Debian's librsvg2-bin), like the fish of tools/gen_fish.py:
one light from above, one soft dark outline, colours from each tank's own palette. Each
gets a picture Fish/Architecture/Sprites/<view>.png (standing on the picture's bottom edge),
its template Fish/Architecture/<view>.json (the picture on a child lifted by half its height
so the decoration stands on its place, a trigger box a little smaller than the picture, the
drop-in bubbles) and a shop icon UI/UI8/<view>.png.

The props: the food pellets (Fish/Common/FoodPrefab), the hungry bubble over a fish
(Fish/Common/HungerFrame), the hunger bar's three fills (UI/UI2/bar_*h35) and the speech
bubble (Fish/Chatprefabs/ChatFrame).

Run from the repository root:  python3 tools/gen_decor.py [--sheet FILE]
"""
import base64
import csv
import json
import math
import os
import random
import shutil
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
CSV = os.path.join(ROOT, "csv", "ArchitectureConfig.csv")
PX = 256  # pixels of a decoration picture per world unit


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_fish import render  # noqa: E402  (the same rasteriser as the fish)


def svg(w, h, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<defs>%s</defs>%s</svg>\n' % (w, h, w, h, defs, body))


def write_json(path, tree):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------- props

def pellet_svg():
    return svg(64, 64, '<circle cx="32" cy="34" r="24" fill="url(#p)" stroke="#5a2e12" stroke-width="4"/>'
               '<ellipse cx="25" cy="25" rx="9" ry="6" fill="#fff3d6" fill-opacity="0.7"/>',
               '<radialGradient id="p" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#f2b35a"/>'
               '<stop offset="1" stop-color="#b0581f"/></radialGradient>')


def food_prefab():
    rnd = random.Random(7)
    pellets = []
    for i in range(9):
        x = (i - 4) * 0.02 + rnd.uniform(-0.02, 0.02)
        y = rnd.uniform(-0.15, 0.15)
        z = rnd.uniform(-0.3, 0.3)
        pellets.append({"name": "food%d" % i, "layer": 10, "transform": {"position": [round(x, 3), round(y, 3), round(z, 3)]},
                        "components": [{"type": "SpriteRenderer", "sprite": "Fish/Sprites/food_pellet",
                                        "drawMode": "Sliced", "size": [0.13, 0.13], "sortingOrder": 2},
                                       {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]})
    return {"name": "FoodPrefab", "layer": 10, "children": pellets}


def hunger_frame_svg():
    # A round bubble with a pellet in it and a small tail down to the fish.
    return svg(128, 128, '<path d="M64 8 a52 50 0 1 1 -18 97 l-16 16 l4 -22 a52 50 0 0 1 30 -91z" '
               'fill="#ffffff" fill-opacity="0.94" stroke="#10283f" stroke-width="5"/>'
               '<circle cx="64" cy="56" r="20" fill="#e08a34" stroke="#5a2e12" stroke-width="4"/>'
               '<ellipse cx="57" cy="49" rx="7" ry="5" fill="#fff3d6" fill-opacity="0.75"/>'
               '<circle cx="40" cy="84" r="6" fill="#e08a34"/><circle cx="88" cy="86" r="5" fill="#e08a34"/>')


def hunger_frame_prefab():
    return {"name": "HungerFrame", "layer": 5, "rect": {"sizeDelta": [110, 110]},
            "components": [{"type": "Image", "sprite": "Fish/Sprites/hunger_frame", "raycastTarget": False}]}


BAR_COLOURS = {"bar_greenh35": ("#9be86a", "#4cc25a", "#2e9a48"),
               "bar_yelllowh35": ("#ffe27a", "#f5c232", "#d39a12"),
               "bar_redh35": ("#ff9a7a", "#ee5a3c", "#b8321f")}


def bar_svg(stops):
    w, h = 120, 16
    return svg(w, h, '<rect x="0" y="0" width="%d" height="%d" rx="8" fill="url(#f)"/>'
               '<rect x="3" y="2" width="%d" height="4" rx="2" fill="#ffffff" fill-opacity="0.45"/>' % (w, h, w - 6),
               '<linearGradient id="f" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
               '<stop offset="0.5" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>' % stops)


def chat_svg():
    # Nine-slice friendly: round corners of 40 px, the tail in the bottom middle.
    w, h = 240, 150
    return svg(w, h, '<path d="M40 6 h160 a34 34 0 0 1 34 34 v50 a34 34 0 0 1 -34 34 h-62 l-18 22 l-4 -22 '
               'h-76 a34 34 0 0 1 -34 -34 v-50 a34 34 0 0 1 34 -34z" fill="#ffffff" fill-opacity="0.96" '
               'stroke="#10283f" stroke-width="5"/>'
               '<path d="M40 16 h150" stroke="#d6ecf7" stroke-width="6" stroke-linecap="round"/>')


def chat_prefab():
    return {"name": "ChatFrame", "layer": 5, "rect": {"sizeDelta": [420, 170], "pivot": [0.5, 0]},
            "components": [{"type": "Image", "sprite": "Fish/Sprites/chat_frame", "imageType": "Sliced",
                            "raycastTarget": True}],
            "children": [{"name": "content", "layer": 5,
                          "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-56, -58],
                                   "anchoredPosition": [0, 15]},
                          "components": [{"type": "Text", "fontSize": 34, "alignment": "MiddleCenter", "wrap": True,
                                          "color": [0.06, 0.16, 0.25, 1], "raycastTarget": False}]}]}


def net_svg():
    # A fishing net hanging from its rope, loose enough to see the fish through it.
    w, h = 280, 240
    body = '<path d="M140 0 V30" stroke="#c9b48a" stroke-width="8"/>'
    d = "M30 40 Q140 10 250 40 L220 220 Q140 240 60 220 Z"
    body += '<path d="%s" fill="#d6c8a0" fill-opacity="0.18" stroke="#5a4a2a" stroke-width="7"/>' % d
    for i in range(1, 9):
        x0, x1 = 30 + 220 * i / 9, 60 + 160 * i / 9
        body += '<path d="M%.1f %.1f L%.1f %.1f" stroke="#e8dcb8" stroke-width="3.5"/>' % (x0, 40 - 12 * math.sin(math.pi * i / 9), x1, 222)
    for k in range(1, 7):
        y = 40 + 180 * k / 7
        body += '<path d="M%.1f %.1f Q140 %.1f %.1f %.1f" stroke="#e8dcb8" stroke-width="3.5" fill="none"/>' % (
            30 + 30 * k / 7, y, y + 14, 250 - 30 * k / 7, y)
    return svg(w, h, body)


def props():
    sprites = os.path.join(ROOT, "Fish", "Sprites")
    render(net_svg(), os.path.join(sprites, "unlock_net.png"))
    render(pellet_svg(), os.path.join(sprites, "food_pellet.png"))
    render(hunger_frame_svg(), os.path.join(sprites, "hunger_frame.png"))
    render(chat_svg(), os.path.join(sprites, "chat_frame.png"))
    for name, stops in BAR_COLOURS.items():
        render(bar_svg(stops), os.path.join(ROOT, "UI", "UI2", name + ".png"))
    write_json(os.path.join(ROOT, "Fish", "Common", "FoodPrefab.json"), food_prefab())
    write_json(os.path.join(ROOT, "Fish", "Common", "HungerFrame.json"), hunger_frame_prefab())
    write_json(os.path.join(ROOT, "Fish", "Chatprefabs", "ChatFrame.json"), chat_prefab())




# ---------------------------------------------------------------- decorations

PPU = 200  # picture pixels per world unit
INK = "#142230"


def lin(gid, stops, x2=0, y2=1):
    st = "".join('<stop offset="%s" stop-color="%s"/>' % (o, c) for o, c in stops)
    return '<linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s">%s</linearGradient>' % (gid, x2, y2, st)


def rad(gid, stops, cx=0.4, cy=0.35, r=0.75):
    st = "".join('<stop offset="%s" stop-color="%s"/>' % (o, c) for o, c in stops)
    return '<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (gid, cx, cy, r, st)


def P(d, fill, stroke=INK, sw=4, extra=""):
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" %s/>' % (d, fill, stroke, sw, extra)


def blob(cx, cy, rx, ry, seed, n=9, rough=0.18, flat_bottom=True):
    """A rounded stone outline around (cx, cy), flattened where it sits."""
    rnd = random.Random(seed)
    pts = []
    for i in range(n):
        a = math.pi * 2 * i / n + math.pi / 2
        k = 1 + rnd.uniform(-rough, rough)
        x, y = cx + math.cos(a) * rx * k, cy - math.sin(a) * ry * k
        if flat_bottom:
            y = min(y, cy + ry * 0.55)
        pts.append((x, y))
    d = "M%.1f %.1f " % ((pts[-1][0] + pts[0][0]) / 2, (pts[-1][1] + pts[0][1]) / 2)
    for i in range(n):
        a, b = pts[i], pts[(i + 1) % n]
        d += "Q%.1f %.1f %.1f %.1f " % (a[0], a[1], (a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    return d + "Z"


def frond(x, y, h, sway, w, seed=0):
    """A ribbon leaf from (x, y) upwards h pixels, bending sway to the side."""
    rnd = random.Random(seed)
    k = rnd.uniform(0.8, 1.2)
    tx, ty = x + sway, y - h
    c1 = (x - w * 0.2 + sway * 0.1, y - h * 0.35)
    c2 = (x + sway * 0.9 * k, y - h * 0.7)
    return ("M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z"
            % (x - w / 2, y, c1[0] - w / 2, c1[1], c2[0] - w * 0.3, c2[1], tx, ty,
               c2[0] + w * 0.4, c2[1] + h * 0.05, c1[0] + w / 2, c1[1] + h * 0.05, x + w / 2, y))


def stones(W, H, palette, seed, count=6):
    rnd = random.Random(seed)
    body = ""
    spots = sorted([(rnd.uniform(0.15, 0.85) * W, rnd.uniform(0.25, 0.45) * W * 0.5) for _ in range(count)],
                   key=lambda t: -t[1])
    for i, (x, r) in enumerate(spots):
        cy = H - r * 0.55 - 6
        body += P(blob(x, cy, r, r * 0.8, seed + i), "url(#st%d)" % (i % 2))
        body += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#ffffff" fill-opacity="0.16"/>' % (
            x - r * 0.3, cy - r * 0.35, r * 0.35, r * 0.16)
    defs = rad("st0", [(0, palette[0]), (1, palette[1])]) + rad("st1", [(0, palette[2]), (1, palette[1])])
    return body, defs


D = {}


def deco(view, w, h):
    def wrap(fn):
        D[view] = (w, h, fn)
        return fn
    return wrap


# Tank 1: a bright coral reef.

@deco("deco_1_anemone", 1.3, 1.2)
def anemone(W, H):
    defs = lin("stem", [(0, "#ff8fb1"), (1, "#c2386b")]) + rad("tip", [(0, "#ffe0ec"), (1, "#ff6f9c")])
    body = P("M%d %d Q%d %d %d %d L%d %d Q%d %d %d %d Z" % (W * .3, H - 8, W * .28, H * .62, W * .38, H * .55,
                                                            W * .62, H * .55, W * .72, H * .62, W * .7, H - 8), "url(#stem)")
    for i in range(13):
        a = -math.pi * 0.92 + math.pi * 0.84 * i / 12
        x0, y0 = W * .5 + math.cos(a) * W * .14, H * .56
        x1, y1 = W * .5 + math.cos(a) * W * .44, H * .56 + math.sin(a) * H * .48
        body += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" stroke="%s" stroke-width="20" fill="none" stroke-linecap="round"/>' % (
            x0, y0, (x0 + x1) / 2 + 12 * math.sin(i), (y0 + y1) / 2, x1, y1, INK)
        body += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" stroke="#ff86ab" stroke-width="13" fill="none" stroke-linecap="round"/>' % (
            x0, y0, (x0 + x1) / 2 + 12 * math.sin(i), (y0 + y1) / 2, x1, y1)
        body += '<circle cx="%.1f" cy="%.1f" r="9" fill="url(#tip)"/>' % (x1, y1)
    return body, defs


@deco("deco_1_treasurechest", 1.3, 1.0)
def treasurechest(W, H):
    defs = lin("wood", [(0, "#b5733a"), (1, "#6d3c1a")]) + lin("gold", [(0, "#fff1a0"), (1, "#d59a1c")])
    body = P("M%d %d h%d v%d h%d Z" % (W * .1, H * .5, W * .8, H * .46, -W * .8), "url(#wood)")
    body += P("M%d %d Q%d %d %d %d Z" % (W * .1, H * .5, W * .5, H * .05, W * .9, H * .5), "url(#wood)")
    for x in (.22, .5, .78):
        body += P("M%d %d v%d" % (W * x, H * .22 if x == .5 else H * .32, H * .7), "none", "url(#gold)", 10)
    body += P("M%d %d h%d" % (W * .1, H * .5, W * .8), "none", "url(#gold)", 10)
    body += '<rect x="%d" y="%d" width="%d" height="%d" rx="6" fill="url(#gold)" stroke="%s" stroke-width="3"/>' % (
        W * .45, H * .45, W * .1, H * .16, INK)
    for i in range(7):
        body += '<circle cx="%.1f" cy="%.1f" r="11" fill="url(#gold)" stroke="#a8740c" stroke-width="2"/>' % (
            W * (.22 + i * .09), H * (.47 - 0.06 * math.sin(i * 1.3)))
    return body, defs


@deco("deco_1_castle", 1.5, 1.8)
def castle(W, H):
    defs = lin("wall", [(0, "#f3d7a6"), (1, "#c49a63")]) + lin("roof", [(0, "#ff8a6a"), (1, "#c24a3a")])
    body = ""
    for x, w, top in ((.08, .26, .38), (.66, .26, .38), (.32, .36, .2)):
        x0, x1, y0 = W * x, W * (x + w), H * top
        merl = "".join("h%.1f v-14 h%.1f v14 " % (W * w / 5, W * w / 5) for _ in range(2)) + "h%.1f " % (W * w / 5)
        body += P("M%.1f %.1f %s V%.1f H%.1f Z" % (x0, y0, merl, H - 6, x0), "url(#wall)")
        body += P("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" % (x0 - 6, y0 - 14, (x0 + x1) / 2, y0 - H * .17, x1 + 6, y0 - 14), "url(#roof)")
        body += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="#3a2a2a"/>' % (
            (x0 + x1) / 2 - 9, y0 + 26, 18, 30, 9)
    body += P("M%.1f %.1f v-%.1f a%.1f %.1f 0 0 1 %.1f 0 v%.1f Z" % (W * .42, H - 6, H * .16, W * .08, W * .08, W * .16, H * .16), "#2c1e22")
    for i in range(5):
        body += '<path d="M%.1f %.1f h%.1f" stroke="#a8835a" stroke-width="3" opacity="0.6"/>' % (W * .33, H * (.35 + i * .11), W * .34)
    return body, defs


@deco("deco_1_diver", 1.0, 1.6)
def diver(W, H):
    defs = rad("brass", [(0, "#ffe39a"), (1, "#b87a1a")]) + lin("suit", [(0, "#6b8fa3"), (1, "#35525f")])
    body = P("M%d %d Q%d %d %d %d L%d %d Q%d %d %d %d Z" % (W * .25, H - 6, W * .18, H * .55, W * .32, H * .45,
                                                            W * .68, H * .45, W * .82, H * .55, W * .75, H - 6), "url(#suit)")
    body += '<circle cx="%d" cy="%d" r="%d" fill="url(#brass)" stroke="%s" stroke-width="4"/>' % (W * .5, H * .3, W * .3, INK)
    body += '<circle cx="%d" cy="%d" r="%d" fill="#1d3a4c" stroke="#8a5a10" stroke-width="8"/>' % (W * .5, H * .3, W * .14)
    body += '<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="#ffffff" fill-opacity="0.35"/>' % (W * .45, H * .26, W * .05, W * .03)
    for dx in (-.27, .27):
        body += '<circle cx="%d" cy="%d" r="%d" fill="url(#brass)" stroke="%s" stroke-width="3"/>' % (W * (.5 + dx), H * .32, W * .06, INK)
    body += P("M%d %d C%d %d %d %d %d %d" % (W * .75, H * .5, W * .95, H * .35, W * .9, H * .12, W * .98, 0), "none", "#c9b48a", 7)
    return body, defs


@deco("deco_1_shipwheel", 1.1, 1.2)
def shipwheel(W, H):
    defs = lin("wd", [(0, "#c98a4a"), (1, "#7a4620")])
    cx, cy, r = W * .5, H * .46, W * .34
    body = ""
    for i in range(8):
        a = math.pi * 2 * i / 8
        body += P("M%.1f %.1f L%.1f %.1f" % (cx, cy, cx + math.cos(a) * r * 1.3, cy + math.sin(a) * r * 1.3), "none", INK, 16)
        body += P("M%.1f %.1f L%.1f %.1f" % (cx, cy, cx + math.cos(a) * r * 1.3, cy + math.sin(a) * r * 1.3), "none", "url(#wd)", 10, 'stroke-linecap="round"')
    body += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="%s" stroke-width="26"/>' % (cx, cy, r, INK)
    body += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="url(#wd)" stroke-width="18"/>' % (cx, cy, r)
    body += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#e0b060" stroke="%s" stroke-width="4"/>' % (cx, cy, r * .25, INK)
    body += stones(W, H, ("#9fb7c2", "#4d6670", "#c6d6dc"), 11, 3)[0]
    return body, stones(W, H, ("#9fb7c2", "#4d6670", "#c6d6dc"), 11, 3)[1] + defs


@deco("deco_1_rocks", 1.4, 0.8)
def rocks1(W, H):
    return stones(W, H, ("#d7c2a0", "#8a6d4a", "#ead9bd"), 3)


@deco("deco_1_seaweed", 1.0, 1.9)
def seaweed1(W, H):
    defs = lin("sw", [(0, "#8fe36a"), (1, "#2f8a3a")])
    body = ""
    for i, (x, h, s) in enumerate(((.3, .95, -40), (.5, .8, 30), (.65, .92, 50), (.42, .6, -20), (.78, .55, 25))):
        body += P(frond(W * x, H - 4, H * h, s, 34, i), "url(#sw)", INK, 3)
    return body, defs


# Tank 2: a cool kelp forest.

@deco("deco_2_kelparch", 1.6, 1.7)
def kelparch(W, H):
    defs = rad("ar", [(0, "#b9c6b0"), (1, "#55664f")]) + lin("kp", [(0, "#c9b84a"), (1, "#6b7a22")])
    body = P("M%d %d V%d A%d %d 0 0 1 %d %d V%d H%d V%d A%d %d 0 0 0 %d %d V%d Z" % (
        W * .06, H - 4, H * .45, W * .44, H * .4, W * .94, H * .45, H - 4, W * .74, H * .5, W * .24, H * .2, W * .26, H * .5, H - 4),
        "url(#ar)")
    for i, x in enumerate((.12, .3, .7, .86)):
        body += P(frond(W * x, H - 4, H * (.55 + .1 * (i % 2)), 30 - 20 * i, 26, i + 4), "url(#kp)", INK, 3)
    return body, defs


@deco("deco_2_sunkenboat", 1.8, 1.1)
def sunkenboat(W, H):
    defs = lin("hull", [(0, "#8a6a4a"), (1, "#3f2c1e")])
    body = P("M%d %d Q%d %d %d %d L%d %d Q%d %d %d %d Z" % (W * .04, H * .45, W * .2, H * .98, W * .5, H - 4,
                                                            W * .86, H - 4, W * .98, H * .7, W * .96, H * .35), "url(#hull)")
    for i in range(4):
        body += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" stroke="#2a1c12" stroke-width="3" fill="none"/>' % (
            W * .08, H * (.55 + i * .1), W * .5, H * (.7 + i * .08), W * .95, H * (.45 + i * .1))
    body += P("M%d %d L%d %d" % (W * .55, H * .62, W * .42, H * .02), "none", "#5a4030", 12)
    body += '<circle cx="%d" cy="%d" r="%d" fill="#1c2a30" stroke="%s" stroke-width="3"/>' % (W * .7, H * .6, H * .07, INK)
    return body, defs


@deco("deco_2_seastar", 0.9, 0.6)
def seastar(W, H):
    defs = rad("ss", [(0, "#ffb067"), (1, "#d0521f")])
    cx, cy = W * .5, H * .55
    pts = []
    for i in range(10):
        a = -math.pi / 2 + math.pi * i / 5
        r = (W * .46 if i % 2 == 0 else W * .19)
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r * .62))
    body = P("M" + " L".join("%.1f %.1f" % p for p in pts) + " Z", "url(#ss)", INK, 4)
    for i in range(5):
        a = -math.pi / 2 + math.pi * 2 * i / 5
        for k in (.25, .5, .75):
            body += '<circle cx="%.1f" cy="%.1f" r="4" fill="#ffe0b0"/>' % (cx + math.cos(a) * W * .4 * k, cy + math.sin(a) * W * .4 * k * .62)
    return body, defs


@deco("deco_2_amphora", 0.8, 1.3)
def amphora(W, H):
    defs = lin("cl", [(0, "#e39a62"), (1, "#9a4b26")], 1, 0)
    body = P("M%d %d C%d %d %d %d %d %d C%d %d %d %d %d %d L%d %d C%d %d %d %d %d %d C%d %d %d %d %d %d Z" % (
        W * .38, H * .08, W * .38, H * .2, W * .06, H * .3, W * .12, H * .62, W * .18, H * .88, W * .4, H * .95, W * .44, H - 6,
        W * .56, H - 6, W * .6, H * .95, W * .82, H * .88, W * .88, H * .62, W * .94, H * .3, W * .62, H * .2, W * .62, H * .08),
        "url(#cl)")
    for dx in (0, 1):
        x = W * (.3 if dx == 0 else .7)
        body += P("M%.1f %.1f Q%.1f %.1f %.1f %.1f" % (W * .42 if dx == 0 else W * .58, H * .12, x + (-W * .22 if dx == 0 else W * .22), H * .12, x, H * .32), "none", "#9a4b26", 9)
    body += '<path d="M%d %d Q%d %d %d %d" stroke="#5a2a12" stroke-width="6" fill="none" opacity="0.6"/>' % (W * .15, H * .55, W * .5, H * .65, W * .85, H * .55)
    body += '<rect x="%d" y="%d" width="%d" height="%d" rx="5" fill="#b8643a" stroke="%s" stroke-width="3"/>' % (W * .34, H * .03, W * .32, H * .07, INK)
    return body, defs


@deco("deco_2_lighthouse", 0.9, 2.0)
def lighthouse(W, H):
    defs = lin("lt", [(0, "#fff7e8"), (1, "#c9c1b0")], 1, 0) + rad("glow", [(0, "#fff6b0"), (1, "#ffd24a")])
    body = P("M%d %d L%d %d L%d %d L%d %d Z" % (W * .22, H - 6, W * .34, H * .28, W * .66, H * .28, W * .78, H - 6), "url(#lt)")
    for k in (.45, .7):
        y0 = H * k
        body += P("M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" % (
            W * (.34 - (k - .28) * .17), y0, W * (.66 + (k - .28) * .17), y0, W * (.66 + (k + .1 - .28) * .17), y0 + H * .1,
            W * (.34 - (k + .1 - .28) * .17), y0 + H * .1), "#d8443a", INK, 2)
    body += '<rect x="%d" y="%d" width="%d" height="%d" fill="url(#glow)" stroke="%s" stroke-width="4"/>' % (W * .32, H * .14, W * .36, H * .14, INK)
    body += P("M%d %d L%d %d L%d %d Z" % (W * .26, H * .14, W * .5, H * .02, W * .74, H * .14), "#d8443a")
    body += '<rect x="%d" y="%d" width="%d" height="%d" fill="#2a3440"/>' % (W * .45, H * .8, W * .1, H * .14)
    return body, defs


@deco("deco_2_rocks", 1.5, 0.8)
def rocks2(W, H):
    return stones(W, H, ("#a9b4ba", "#46545c", "#cdd6da"), 21, 7)


@deco("deco_2_kelp", 1.0, 2.2)
def kelp2(W, H):
    defs = lin("kl", [(0, "#d7c458"), (1, "#6a6f1c")])
    body = ""
    for i, (x, h, s) in enumerate(((.35, .98, 30), (.55, .9, -35), (.7, .7, 25), (.22, .62, -15))):
        body += P(frond(W * x, H - 4, H * h, s, 40, i + 9), "url(#kl)", INK, 3)
        for k in range(4):
            body += '<ellipse cx="%.1f" cy="%.1f" rx="7" ry="9" fill="#a8a030" stroke="%s" stroke-width="2"/>' % (
                W * x + s * (k + 1) / 5, H - 4 - H * h * (k + 1) / 5, INK)
    return body, defs


# Tank 3: a sunny lagoon.

@deco("deco_3_giantclam", 1.4, 1.0)
def giantclam(W, H):
    defs = lin("cs", [(0, "#bfe6f0"), (1, "#5d9db5")]) + rad("mt", [(0, "#9be0c8"), (1, "#2f8f8a")])
    body = P("M%d %d Q%d %d %d %d Z" % (W * .06, H * .62, W * .5, H * .02, W * .94, H * .62), "url(#cs)")
    body += P("M%d %d Q%d %d %d %d Q%d %d %d %d Z" % (W * .1, H * .6, W * .5, H * .48, W * .9, H * .6, W * .5, H * .78, W * .1, H * .6), "url(#mt)")
    body += '<circle cx="%d" cy="%d" r="%d" fill="#fffaf0" stroke="#c9bfa8" stroke-width="3"/>' % (W * .5, H * .6, H * .07)
    body += P("M%d %d Q%d %d %d %d Q%d %d %d %d Z" % (W * .06, H * .62, W * .5, H * .9, W * .94, H * .62, W * .98, H - 4, W * .02, H - 4), "url(#cs)")
    for i in range(7):
        x = W * (.15 + i * .117)
        body += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" stroke="#3f7f99" stroke-width="3" fill="none" opacity="0.7"/>' % (x, H * .56, W * .5, H * .1, W * .5, H * .14)
    return body, defs


@deco("deco_3_palmisland", 1.6, 1.8)
def palmisland(W, H):
    defs = rad("sd", [(0, "#ffe9b0"), (1, "#d6b070")]) + lin("tr", [(0, "#b07a40"), (1, "#6e4a22")], 1, 0) + lin("lf", [(0, "#7ee06a"), (1, "#2e8a3a")])
    body = P("M%d %d Q%d %d %d %d Z" % (W * .04, H - 4, W * .5, H * .55, W * .96, H - 4), "url(#sd)")
    body += P("M%d %d Q%d %d %d %d L%d %d Q%d %d %d %d Z" % (W * .46, H * .78, W * .4, H * .5, W * .55, H * .22,
                                                            W * .6, H * .24, W * .5, H * .5, W * .56, H * .78), "url(#tr)", INK, 3)
    for a in (-160, -120, -60, -20, -95):
        r = math.radians(a)
        x1, y1 = W * .57 + math.cos(r) * W * .42, H * .22 - math.sin(r) * H * .12 + H * .12
        body += P("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (
            W * .57, H * .22, (W * .57 + x1) / 2, H * .06, x1, y1, (W * .57 + x1) / 2, H * .16, W * .57, H * .24), "url(#lf)", INK, 3)
    for dx in (-.05, .04):
        body += '<circle cx="%.1f" cy="%.1f" r="12" fill="#7a4a20" stroke="%s" stroke-width="2"/>' % (W * (.57 + dx), H * .26, INK)
    return body, defs


@deco("deco_3_pearlshell", 1.0, 0.9)
def pearlshell(W, H):
    defs = rad("ps", [(0, "#ffe4ee"), (1, "#e48aa8")]) + rad("pl", [(0, "#ffffff"), (1, "#cfd8e8")])
    cx, cy = W * .5, H * .72
    body = ""
    for i in range(9):
        a0, a1 = math.pi + math.pi * i / 9, math.pi + math.pi * (i + 1) / 9
        body += P("M%.1f %.1f L%.1f %.1f A%.1f %.1f 0 0 1 %.1f %.1f Z" % (
            cx, cy, cx + math.cos(a0) * W * .46, cy + math.sin(a0) * H * .66, W * .46, H * .66,
            cx + math.cos(a1) * W * .46, cy + math.sin(a1) * H * .66), "url(#ps)", INK, 3)
    body += P("M%.1f %.1f h%.1f v%.1f h%.1f Z" % (W * .4, cy - 6, W * .2, H * .26, -W * .2), "#d77898")
    body += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#pl)" stroke="#9aa6b8" stroke-width="3"/>' % (cx, cy - H * .12, H * .13)
    return body, defs


@deco("deco_3_turtlerock", 1.4, 1.0)
def turtlerock(W, H):
    defs = rad("tr3", [(0, "#c7d9a0"), (1, "#5f7a3c")])
    body = P(blob(W * .5, H * .62, W * .42, H * .4, 31, 11, 0.1), "url(#tr3)")
    for i in range(6):
        a = math.pi * 2 * i / 6
        x, y = W * .5 + math.cos(a) * W * .2, H * .55 + math.sin(a) * H * .16
        body += '<path d="M%.1f %.1f l12 -10 l14 0 l8 12 l-8 12 l-14 0 Z" fill="#8aa860" stroke="#3f5428" stroke-width="2"/>' % (x - 16, y)
    body += '<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="#a8c080" stroke="%s" stroke-width="3"/>' % (W * .9, H * .72, W * .08, H * .1, INK)
    body += '<circle cx="%d" cy="%d" r="4" fill="%s"/>' % (W * .92, H * .69, INK)
    return body, defs


@deco("deco_3_lagoonhut", 1.4, 1.6)
def lagoonhut(W, H):
    defs = lin("th", [(0, "#f0d28a"), (1, "#b08a40")]) + lin("wl", [(0, "#c89a60"), (1, "#7a5a30")], 1, 0)
    body = ""
    for x in (.22, .42, .58, .78):
        body += P("M%.1f %.1f V%.1f" % (W * x, H - 4, H * .62), "none", "#6a4a28", 10)
    body += P("M%d %d h%d v%d h%d Z" % (W * .18, H * .4, W * .64, H * .24, -W * .64), "url(#wl)")
    body += P("M%d %d L%d %d L%d %d Z" % (W * .04, H * .44, W * .5, H * .04, W * .96, H * .44), "url(#th)")
    for i in range(8):
        body += '<path d="M%.1f %.1f L%.1f %.1f" stroke="#a07830" stroke-width="3"/>' % (W * .5, H * .06, W * (.08 + i * .12), H * .43)
    body += '<rect x="%d" y="%d" width="%d" height="%d" fill="#3a2a1a"/>' % (W * .44, H * .46, W * .12, H * .18)
    return body, defs


@deco("deco_3_sand", 1.6, 0.6)
def sand3(W, H):
    defs = lin("sn", [(0, "#fff0c0"), (1, "#d8b878")])
    body = P("M0 %d Q%d %d %d %d Q%d %d %d %d V%d H0 Z" % (H - 4, W * .25, H * .2, W * .5, H * .5, W * .75, H * .1, W, H - 4, H), "url(#sn)", INK, 3)
    for i in range(6):
        body += '<circle cx="%.1f" cy="%.1f" r="5" fill="#f8f0e0" stroke="#b89a60" stroke-width="1.5"/>' % (W * (.15 + i * .14), H * (.7 + .1 * math.sin(i)))
    return body, defs


@deco("deco_3_reef", 1.2, 1.3)
def reef3(W, H):
    defs = lin("rf", [(0, "#ffb0a0"), (1, "#e0604a")])
    body = ""
    def branch(x, y, a, l, d):
        nonlocal body
        if d == 0 or l < 10:
            body += '<circle cx="%.1f" cy="%.1f" r="8" fill="#ffd0c0"/>' % (x, y)
            return
        x1, y1 = x + math.cos(a) * l, y - math.sin(a) * l
        body += '<path d="M%.1f %.1f L%.1f %.1f" stroke="%s" stroke-width="%.1f" stroke-linecap="round"/>' % (x, y, x1, y1, INK, 6 + d * 4)
        body += '<path d="M%.1f %.1f L%.1f %.1f" stroke="url(#rf)" stroke-width="%.1f" stroke-linecap="round"/>' % (x, y, x1, y1, 2 + d * 4)
        branch(x1, y1, a + 0.45, l * 0.72, d - 1)
        branch(x1, y1, a - 0.4, l * 0.7, d - 1)
    branch(W * .5, H - 6, math.pi / 2, H * .32, 4)
    return body, defs


# Tank 4: the dark abyss, lit by what lives there.

@deco("deco_4_glowcoral", 1.2, 1.4)
def glowcoral(W, H):
    defs = rad("gc", [(0, "#b6fff4"), (1, "#1fb3b0")]) + '<filter id="bl"><feGaussianBlur stdDeviation="8"/></filter>'
    body = ""
    for i, (x, h) in enumerate(((.3, .7), (.5, .92), (.7, .62), (.4, .45), (.62, .4))):
        d = frond(W * x, H - 4, H * h, 20 * math.sin(i * 2), 30, i + 40)
        body += '<path d="%s" fill="#4dfff0" opacity="0.45" filter="url(#bl)"/>' % d
        body += P(d, "url(#gc)", "#0a3a40", 3)
        body += '<circle cx="%.1f" cy="%.1f" r="10" fill="#eafffb"/>' % (W * x + 20 * math.sin(i * 2), H - 4 - H * h)
    return body, defs


@deco("deco_4_anglerlamp", 1.0, 1.5)
def anglerlamp(W, H):
    defs = rad("lamp", [(0, "#fffbd0"), (0.5, "#ffd24a"), (1, "#ff9a1a")]) + '<filter id="bl"><feGaussianBlur stdDeviation="12"/></filter>'
    body = P("M%d %d L%d %d" % (W * .5, H - 6, W * .5, H * .35), "none", "#3a4450", 12)
    body += P("M%d %d Q%d %d %d %d" % (W * .5, H * .35, W * .5, H * .08, W * .75, H * .18), "none", "#3a4450", 8)
    body += '<circle cx="%d" cy="%d" r="%d" fill="#ffe070" opacity="0.6" filter="url(#bl)"/>' % (W * .75, H * .26, W * .22)
    body += '<circle cx="%d" cy="%d" r="%d" fill="url(#lamp)" stroke="%s" stroke-width="3"/>' % (W * .75, H * .26, W * .12, INK)
    body += P(blob(W * .5, H - 30, W * .3, 32, 44, 8, .12), "#2a323c")
    return body, defs


@deco("deco_4_deepvent", 1.2, 1.5)
def deepvent(W, H):
    defs = lin("vt", [(0, "#4a4048"), (1, "#1e1a22")], 1, 0) + rad("hot", [(0, "#ffd08a"), (1, "#d04a1a")])
    body = P("M%d %d L%d %d Q%d %d %d %d L%d %d Z" % (W * .15, H - 4, W * .36, H * .22, W * .5, H * .16, W * .64, H * .22, W * .85, H - 4), "url(#vt)")
    body += '<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="url(#hot)"/>' % (W * .5, H * .21, W * .12, H * .04)
    for i in range(4):
        body += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#8a8490" opacity="%.2f"/>' % (W * (.46 + .05 * math.sin(i * 2)), H * (.14 - i * .035), 12 + i * 5, .5 - i * .1)
    for i in range(5):
        body += '<path d="M%.1f %.1f l10 -14" stroke="#ff8a3a" stroke-width="3" opacity="0.7"/>' % (W * (.3 + i * .1), H * (.5 + .08 * (i % 2)))
    return body, defs


@deco("deco_4_skullrock", 1.3, 1.1)
def skullrock(W, H):
    defs = rad("sk", [(0, "#8c8a96"), (1, "#3a3842")])
    body = P(blob(W * .5, H * .56, W * .45, H * .42, 52, 10, .08), "url(#sk)")
    for dx in (-.14, .14):
        body += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#101018"/>' % (W * (.5 + dx), H * .48, W * .09, H * .1)
        body += '<circle cx="%.1f" cy="%.1f" r="5" fill="#7affd8"/>' % (W * (.5 + dx), H * .49)
    body += P("M%d %d l%d %d l%d %d Z" % (W * .47, H * .62, W * .03, -H * .07, W * .03, H * .07), "#101018", "#101018", 2)
    for i in range(5):
        body += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#c8c4cc" stroke="%s" stroke-width="2"/>' % (W * (.36 + i * .056), H * .72, W * .05, H * .08, INK)
    return body, defs


@deco("deco_4_submarine", 1.8, 1.1)
def submarine(W, H):
    defs = lin("sb", [(0, "#ffd25a"), (1, "#c8881a")]) + rad("pt", [(0, "#c8f4ff"), (1, "#2a7ab0")])
    body = P("M%d %d h%d a%d %d 0 0 1 0 %d h-%d a%d %d 0 0 1 0 -%d Z" % (
        W * .22, H * .4, W * .56, H * .25, H * .25, H * .5, W * .56, H * .25, H * .25, H * .5), "url(#sb)")
    body += P("M%d %d h%d v-%d h-%d Z" % (W * .4, H * .41, W * .2, H * .2, W * .2), "url(#sb)")
    body += P("M%d %d v-%d h%d" % (W * .52, H * .21, H * .16, W * .08), "none", "#6a5a40", 6)
    for i in range(3):
        body += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#pt)" stroke="%s" stroke-width="5"/>' % (W * (.32 + i * .16), H * .64, H * .08, INK)
    body += P("M%d %d l-%d -%d v%d Z" % (W * .06, H * .65, W * .05, H * .14, H * .28), "#c8881a")
    return body, defs


@deco("deco_4_rocks", 1.5, 0.8)
def rocks4(W, H):
    return stones(W, H, ("#5a5a6e", "#22222e", "#7a7a90"), 61, 7)


@deco("deco_4_vents", 1.2, 1.0)
def vents4(W, H):
    defs = lin("vs", [(0, "#3a3440"), (1, "#16121a")], 1, 0)
    body = ""
    for i, (x, h) in enumerate(((.25, .6), (.52, .95), (.78, .7))):
        body += P("M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" % (W * (x - .12), H - 4, W * (x - .05), H - H * h, W * (x + .05), H - H * h, W * (x + .12), H - 4), "url(#vs)")
        body += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="6" fill="#ff7a2a"/>' % (W * x, H - H * h, W * .05)
    return body, defs


def decorations():
    with open(CSV, encoding="utf-8") as f:
        views = [row["view"] for row in csv.DictReader(f)]
    missing = [v for v in views if v not in D]
    if missing:
        sys.exit("gen_decor: no drawing for " + ", ".join(missing))
    sprites = os.path.join(ROOT, "Fish", "Architecture", "Sprites")
    icons = os.path.join(ROOT, "UI", "UI8")
    os.makedirs(sprites, exist_ok=True)
    os.makedirs(icons, exist_ok=True)
    for view in views:
        w, h, fn = D[view]
        W, H = int(w * PPU), int(h * PPU)
        body, defs = fn(W, H)
        text = svg(W, H, body, defs)
        render(text, os.path.join(sprites, view + ".png"))
        side = 160
        scale = side / max(W, H)
        render(text, os.path.join(icons, view + ".png"), (max(1, int(W * scale)), max(1, int(H * scale))))
        # The picture stands on the decoration's place; the box is a little smaller than it.
        write_json(os.path.join(ROOT, "Fish", "Architecture", view + ".json"), {
            "name": view, "layer": 9,
            "components": [{"type": "BoxCollider", "center": [0, round(h / 2, 3), 0],
                            "size": [round(w * 0.8, 3), round(h * 0.8, 3), 0.6], "isTrigger": True},
                           {"type": "ArchitectureCollider"}],
            "children": [
                {"name": "sprite", "layer": 9, "transform": {"position": [0, round(h / 2, 3), 0]},
                 "components": [{"type": "SpriteRenderer", "sprite": "Fish/Architecture/Sprites/" + view,
                                 "drawMode": "Sliced", "size": [w, h]}]},
                {"name": "effects_downbubbles", "layer": 9, "active": False,
                 "components": [{"type": "ParticleSystem", "sprite": "sprites/Placeholder#circle", "duration": 2,
                                 "burst": 10, "emissionRate": 14, "lifetime": [0.8, 1.6], "speed": [0.5, 1.1],
                                 "size": [0.05, 0.14], "spreadDegrees": 50, "shapeRadius": round(w / 3, 3),
                                 "startColor": [0.85, 0.95, 1, 0.8], "endColor": [0.85, 0.95, 1, 0]}]}]})
    return views


def contact_sheet(views, path):
    cols, cell = 7, 240
    rows = (len(views) + cols - 1) // cols
    body = '<rect width="100%" height="100%" fill="#1d5a80"/>'
    for i, view in enumerate(views):
        with open(os.path.join(ROOT, "Fish", "Architecture", "Sprites", view + ".png"), "rb") as f:
            b64 = base64.b64encode(f.read()).decode()
        w, h, _ = D[view]
        s = (cell - 20) / max(w, h) / PPU
        body += '<image x="%d" y="%d" width="%d" height="%d" href="data:image/png;base64,%s"/>' % (
            (i % cols) * cell + 10, (i // cols) * cell + 10, w * PPU * s, h * PPU * s, b64)
    render(svg(cols * cell, rows * cell, body), path)


def main():
    if not shutil.which("rsvg-convert"):
        sys.exit("gen_decor: rsvg-convert is missing (apt-get install librsvg2-bin)")
    props()
    views = decorations()
    if "--sheet" in sys.argv:
        contact_sheet(views, sys.argv[sys.argv.index("--sheet") + 1])


if __name__ == "__main__":
    main()
