#!/usr/bin/env python3
"""Writes the home screens' own art into assets/UI/Home, in the UI kit's palette and style:
the top bar's shade, the tab bar's ground, the loading screen's sea, its bubbles and its little car, the
speech bubble of the tips, the "new" badge and the glow behind a chest.

Run from the repository root:  python3 tools/gen_ui_home.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_ui import PALETTE as P, _mix, rounded_rect, star_points, vgrad, write_piece  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "UI", "Home")


def piece(name, w, h, body, defs="", border=None):
    write_piece(OUT, name, w, h, body, defs, border)


def top_shade():
    # Dark at the top edge, clear below: the counters read over any tank.
    defs = ('<linearGradient id="t" x1="0%" y1="0%" x2="0%" y2="100%">'
            f'<stop offset="0" stop-color="{P["ink"]}" stop-opacity="0.78"/>'
            f'<stop offset="0.6" stop-color="{P["ink"]}" stop-opacity="0.38"/>'
            f'<stop offset="1" stop-color="{P["ink"]}" stop-opacity="0"/></linearGradient>')
    piece("TopShade", 16, 256, '<rect width="16" height="256" fill="url(#t)"/>', defs)


def tab_bar():
    # The ground under the tabs: a deep-sea slab with a rounded top and a light rim.
    w, h = 240, 240
    defs = vgrad("b", P["sea"], P["sea_deep"])
    body = rounded_rect(4, 4, w - 8, h + 60, 64, "url(#b)", P["ink"], 8)
    body += rounded_rect(20, 14, w - 40, 10, 5, "#ffffff", opacity=0.25)
    piece("TabBar", w, h, body, defs, border=(80, 40, 80, 80))


def sea():
    # The loading screen's ground: the sea from its lit surface to the deep in soft bands, with
    # rays and bubbles.
    w, h = 720, 1280
    bands = 64
    body = ""
    for i in range(bands):
        t = i / (bands - 1)
        colour = _mix(P["sea_light"], P["sea"], t / 0.35) if t < 0.35 else _mix(P["sea"], P["sea_deep"], (t - 0.35) / 0.65)
        body += f'<rect x="0" y="{i * h / bands:.1f}" width="{w}" height="{h / bands + 1:.1f}" fill="{colour}"/>'
    for x, spread, op in ((120, 70, 0.10), (330, 110, 0.08), (560, 80, 0.10)):
        body += (f'<polygon points="{x - 20},0 {x + 20},0 {x + spread},{h * 0.8} {x - spread},{h * 0.8}" '
                 f'fill="#ffffff" opacity="{op}"/>')
    # Sand and weed at the bottom.
    body += (f'<path d="M0 {h - 120} Q180 {h - 170} 360 {h - 130} T720 {h - 140} V{h} H0 Z" '
             f'fill="{P["cream_shade"]}" opacity="0.55"/>')
    for x in (60, 110, 640, 680):
        body += (f'<path d="M{x} {h} Q{x - 30} {h - 100} {x} {h - 180} Q{x + 30} {h - 250} {x} {h - 300}" '
                 f'fill="none" stroke="{P["green_dark"]}" stroke-width="14" stroke-linecap="round" opacity="0.8"/>')
    piece("Sea", w, h, body)


def bubbles():
    # The sea's bubbles on their own layer, which keeps its shape on a wide screen while the
    # sea stretches.
    w, h = 720, 1280
    body = ""
    for x, y, r in ((90, 900, 14), (120, 830, 8), (610, 1050, 18), (640, 960, 10), (580, 880, 6),
                    (300, 1150, 12), (330, 1090, 7), (470, 700, 9)):
        body += f'<circle cx="{x}" cy="{y}" r="{r}" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.45"/>'
    piece("Bubbles", w, h, body)


def car():
    # A small round car for the loading bar.
    w, h = 200, 140
    ink = P["ink"]
    defs = vgrad("c", P["red"], P["red_dark"])
    body = f'<path d="M40 40 Q50 12 90 12 H120 Q150 12 162 40 Z" fill="{P["sea_light"]}" stroke="{ink}" stroke-width="7" stroke-linejoin="round"/>'
    body += f'<line x1="102" y1="14" x2="102" y2="40" stroke="{ink}" stroke-width="6"/>'
    body += f'<rect x="10" y="38" width="180" height="58" rx="26" fill="url(#c)" stroke="{ink}" stroke-width="7"/>'
    body += rounded_rect(26, 46, 120, 12, 6, "#ffffff", opacity=0.35)
    body += f'<circle cx="178" cy="60" r="7" fill="{P["gold_light"]}" stroke="{ink}" stroke-width="3"/>'
    for x in (52, 148):
        body += f'<circle cx="{x}" cy="100" r="28" fill="{ink}"/>'
        body += f'<circle cx="{x}" cy="100" r="13" fill="{P["grey"]}"/>'
    piece("Car", w, h, body, defs)


def bubble():
    # A cream speech bubble with its tail down the middle; 9-slice keeps the tail whole.
    w, h = 300, 220
    ink = P["ink"]
    body = (f'<path d="M40 8 H260 Q292 8 292 40 V140 Q292 172 260 172 H176 L150 210 L124 172 H40 '
            f'Q8 172 8 140 V40 Q8 8 40 8 Z" fill="{P["cream_light"]}" stroke="{ink}" stroke-width="8" '
            f'stroke-linejoin="round"/>')
    piece("Bubble", w, h, body, border=(60, 70, 60, 50))


def badge():
    w, h = 150, 90
    ink = P["ink"]
    defs = vgrad("n", P["red"], P["red_dark"])
    body = rounded_rect(4, 4, w - 8, h - 8, (h - 8) / 2, "url(#n)", ink, 7)
    body += rounded_rect(20, 12, w - 40, 16, 8, "#ffffff", opacity=0.35)
    piece("Badge", w, h, body, defs, border=(44, 40, 44, 40))


def glow():
    # Soft gold rays behind a chest that is ready to open.
    s = 400
    defs = ('<radialGradient id="g" cx="50%" cy="50%" r="50%">'
            f'<stop offset="0" stop-color="{P["gold_light"]}" stop-opacity="0.95"/>'
            f'<stop offset="0.45" stop-color="{P["gold"]}" stop-opacity="0.45"/>'
            f'<stop offset="1" stop-color="{P["gold"]}" stop-opacity="0"/></radialGradient>')
    body = ""
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 11)
        body += (f'<polygon points="200,200 {200 + 200 * math.cos(a):.1f},{200 + 200 * math.sin(a):.1f} '
                 f'{200 + 200 * math.cos(b):.1f},{200 + 200 * math.sin(b):.1f}" fill="{P["gold_light"]}" opacity="0.35"/>')
    body += f'<circle cx="200" cy="200" r="200" fill="url(#g)"/>'
    piece("Glow", s, s, body, defs)


def sparkle():
    s = 64
    body = f'<polygon points="{star_points(32, 32, 30, 8, 4, 0)}" fill="{P["gold_light"]}"/>'
    piece("Sparkle", s, s, body)


def main():
    os.makedirs(OUT, exist_ok=True)
    top_shade()
    tab_bar()
    sea()
    bubbles()
    car()
    bubble()
    badge()
    glow()
    sparkle()


if __name__ == "__main__":
    main()
