#!/usr/bin/env python3
"""Writes the chest, unlock and calendar art as SVG files into assets/UI/Chests
(sprites "UI/Chests/<Name>"), in the UI kit's look: navy outlines, warm wood and gold, soft
gloss on top.

Run from the repository root:  python3 tools/gen_ui_chests.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_ui import PALETTE as P  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "UI", "Chests")
INK = P["ink"]


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{d}{body}</svg>\n')


def grad(gid, top, bottom):
    return (f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')


def star(cx, cy, r, fill, stroke=INK, sw=6):
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.48
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"/>'


def chest(body, body_dark, band, emblem, opened):
    """A chest 480 x 420: a lid on a box, gold bands and a lock plate; opened, the lid tips
    back and a glow of gold rises from inside."""
    defs = grad("b", body, body_dark) + grad("g", P["gold_light"], P["gold"])
    defs += ('<radialGradient id="glow" cx="50%" cy="60%" r="50%"><stop offset="0" stop-color="#fff8c0" stop-opacity="0.95"/>'
             '<stop offset="1" stop-color="#ffe066" stop-opacity="0"/></radialGradient>')
    s = []
    if opened:
        s.append('<ellipse cx="240" cy="170" rx="230" ry="170" fill="url(#glow)"/>')
        # the lid stands open behind the box
        s.append(f'<path d="M58 170 L92 40 Q240 -6 388 40 L422 170 Z" fill="{body_dark}" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>')
        s.append(f'<path d="M92 40 Q240 -6 388 40 L380 70 Q240 30 100 70 Z" fill="{band}" stroke="{INK}" stroke-width="6"/>')
        s.append(f'<rect x="50" y="170" width="380" height="34" rx="10" fill="#6b3a12" stroke="{INK}" stroke-width="8"/>')
        for x, y, r in ((170, 150, 26), (235, 128, 30), (300, 150, 26), (205, 176, 22), (270, 178, 22)):
            s.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#g)" stroke="{P["gold_dark"]}" stroke-width="5"/>')
    else:
        s.append(f'<path d="M50 190 L50 120 Q50 50 130 46 L350 46 Q430 50 430 120 L430 190 Z" fill="url(#b)" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>')
        s.append(f'<path d="M70 84 Q240 60 410 84" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="12" stroke-linecap="round"/>')
    # the box
    s.append(f'<rect x="40" y="190" width="400" height="210" rx="26" fill="url(#b)" stroke="{INK}" stroke-width="8"/>')
    s.append(f'<rect x="40" y="190" width="400" height="44" rx="14" fill="{band}" stroke="{INK}" stroke-width="6"/>')
    for x in (96, 384):
        s.append(f'<rect x="{x - 22}" y="190" width="44" height="210" fill="{band}" stroke="{INK}" stroke-width="6"/>')
    s.append(f'<rect x="190" y="214" width="100" height="110" rx="22" fill="url(#g)" stroke="{INK}" stroke-width="7"/>')
    s.append(emblem)
    return svg(480, 420, "".join(s), defs)


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(text)


def main():
    os.makedirs(OUT, exist_ok=True)
    lock_hole = f'<circle cx="240" cy="258" r="13" fill="{INK}"/><rect x="233" y="262" width="14" height="34" rx="6" fill="{INK}"/>'
    star_emblem = star(240, 270, 40, P["gold_light"], INK, 6)
    tank_emblem = (f'<rect x="206" y="244" width="68" height="52" rx="10" fill="{P["sea_light"]}" stroke="{INK}" stroke-width="6"/>'
                   f'<path d="M222 272 q10 -12 22 0 q-10 12 -22 0 z M244 272 l10 -8 v16 z" fill="{P["gold"]}" stroke="{INK}" stroke-width="3"/>')
    for opened in (False, True):
        tag = "Open" if opened else "Closed"
        write("StarChest" + tag, chest(P["purple"], P["purple_dark"], P["gold"], star_emblem, opened))
        write("LevelChest" + tag, chest(P["wood"], P["wood_dark"], P["gold"], lock_hole, opened))
        write("TankChest" + tag, chest(P["sea"], P["sea_deep"], P["gold"], tank_emblem, opened))
    # the pictures of the information popup
    write("img_starchest", chest(P["purple"], P["purple_dark"], P["gold"], star_emblem, False))
    write("img_levelchest", chest(P["wood"], P["wood_dark"], P["gold"], lock_hole, False))
    write("img_starchest2", chest(P["sea"], P["sea_deep"], P["gold"], tank_emblem, False))
    write("img_fishplatform", svg(480, 420,
        f'<ellipse cx="240" cy="330" rx="210" ry="60" fill="{P["sea_deep"]}" stroke="{INK}" stroke-width="8"/>'
        f'<ellipse cx="240" cy="316" rx="190" ry="46" fill="{P["sea"]}"/>'
        f'<ellipse cx="240" cy="306" rx="150" ry="30" fill="{P["sea_light"]}" opacity="0.6"/>'))
    # a restart item: a round arrow on a gold coin
    write("IconRestart", svg(128, 128,
        f'<circle cx="64" cy="64" r="56" fill="{P["green"]}" stroke="{INK}" stroke-width="6"/>'
        f'<path d="M40 64 a24 24 0 1 0 8 -18" fill="none" stroke="#ffffff" stroke-width="11" stroke-linecap="round"/>'
        f'<path d="M32 30 L52 50 L30 56 Z" fill="#ffffff" stroke="#ffffff" stroke-width="4" stroke-linejoin="round"/>'))
    # a decoration without its own icon: a shell
    write("Decoration", svg(128, 128,
        f'<path d="M64 14 C20 24 12 80 30 104 L98 104 C116 80 108 24 64 14 Z" fill="{P["cream"]}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
        + "".join(f'<path d="M64 100 L{x} 30" stroke="{P["wood"]}" stroke-width="5" stroke-linecap="round"/>' for x in (36, 52, 64, 76, 92))))
    # the padlock of the unlock popup
    write("Lock", svg(220, 260,
        f'<path d="M56 120 V80 a54 54 0 0 1 108 0 V120" fill="none" stroke="{P["grey_dark"]}" stroke-width="26"/>'
        f'<path d="M56 120 V80 a54 54 0 0 1 108 0 V120" fill="none" stroke="{INK}" stroke-width="6" transform="translate(0,0)"/>'
        f'<rect x="24" y="112" width="172" height="136" rx="28" fill="url(#g)" stroke="{INK}" stroke-width="8"/>'
        f'<circle cx="110" cy="170" r="18" fill="{INK}"/><rect x="102" y="176" width="16" height="38" rx="6" fill="{INK}"/>',
        grad("g", P["gold_light"], P["gold_dark"])))
    write("Glow", svg(600, 600,
        '<circle cx="300" cy="300" r="300" fill="url(#r)"/>',
        '<radialGradient id="r"><stop offset="0" stop-color="#fff6b0" stop-opacity="0.95"/>'
        '<stop offset="0.55" stop-color="#ffd84a" stop-opacity="0.45"/><stop offset="1" stop-color="#ffd84a" stop-opacity="0"/></radialGradient>'))
    # the card behind a prize tile
    write("TileBack", svg(300, 340,
        f'<rect x="8" y="8" width="284" height="324" rx="40" fill="{P["cream"]}" stroke="{INK}" stroke-width="8"/>'
        f'<rect x="26" y="26" width="248" height="200" rx="28" fill="{P["cream_shade"]}"/>'))
    # the calendar's selection ring
    write("CalendarSelected", svg(160, 160,
        '<circle cx="80" cy="80" r="66" fill="none" stroke="#ffffff" stroke-width="10"/>'))
    write("GiftBox", svg(420, 420,
        f'<rect x="50" y="170" width="320" height="220" rx="22" fill="{P["red"]}" stroke="{INK}" stroke-width="8"/>'
        f'<rect x="30" y="120" width="360" height="80" rx="20" fill="{P["red_dark"]}" stroke="{INK}" stroke-width="8"/>'
        f'<rect x="184" y="120" width="52" height="270" fill="{P["gold"]}" stroke="{INK}" stroke-width="6"/>'
        f'<path d="M210 120 C150 30 90 80 140 118 Z M210 120 C270 30 330 80 280 118 Z" fill="{P["gold"]}" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'))


if __name__ == "__main__":
    main()
