#!/usr/bin/env python3
"""Writes the UI kit as SVG files into assets/UI/Kit (sprites "UI/Kit/<Name>").

One look for every window: warm cream panels with a dark navy outline, chunky rounded buttons
with a darker lip below and a soft gloss on top, gold for coins and stars, the card table's felt
green and the tank's sea blues behind. Pieces that stretch (panels, buttons, chips, bars, tabs)
get a sheet of the same name beside them with their 9-slice borders (UI/Kit/Panel.json).

Other art generators import the palette and the helpers:
    from gen_ui import PALETTE, svg, write_piece, rounded_rect, button_body, ...

Sizes are in canvas units (the canvas is 1440 wide), so the pieces are drawn at about the size
they are shown at on a large phone and only ever shrink.

Run from the repository root:  python3 tools/gen_ui.py
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "UI", "Kit")

PALETTE = {
    "ink": "#1d2b4f",          # every outline, dark texts on cream
    "ink_soft": "#34466f",
    "cream": "#fff3d6",        # panel ground
    "cream_light": "#fffaee",
    "cream_shade": "#efd9ab",
    "felt": "#1f7a4d",         # the card table
    "felt_dark": "#135a37",
    "sea_deep": "#0c3f6b",     # the tank
    "sea": "#1b78b4",
    "sea_light": "#5cc6e8",
    "gold": "#ffcb2f",
    "gold_light": "#fff08a",
    "gold_dark": "#d98a0c",
    "green": "#5ccf4f",
    "green_dark": "#2f9a3a",
    "blue": "#3fa9f5",
    "blue_dark": "#1f6fc4",
    "orange": "#ffa332",
    "orange_dark": "#e0641a",
    "red": "#f4594d",
    "red_dark": "#bf2f2f",
    "grey": "#c3c9d2",
    "grey_dark": "#8a93a2",
    "white": "#ffffff",
    "shade": "#0a1a33",        # the dim behind popups, 62 % opaque
    "wood": "#c9803d",
    "wood_dark": "#8a4d1f",
    "purple": "#9b6cf0",
    "purple_dark": "#5e3bb5",
}
P = PALETTE
OUTLINE = 8  # stroke of the big pieces; icons use 6 on their 128 box

BUTTONS = {  # name: (light, dark)
    "ButtonGreen": (P["green"], P["green_dark"]),
    "ButtonBlue": (P["blue"], P["blue_dark"]),
    "ButtonOrange": (P["orange"], P["orange_dark"]),
    "ButtonRed": (P["red"], P["red_dark"]),
    "ButtonGrey": (P["grey"], P["grey_dark"]),
}


# ---------------------------------------------------------------- helpers


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{d}{body}</svg>\n')


def pct(share):
    return f"{share * 100:g}%"


def vgrad(gid, top, bottom, stops=None):
    """A top-to-bottom gradient; stops is a list of (offset, colour) when more than two."""
    stops = stops or [(0, top), (1, bottom)]
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="0%" y2="100%">{s}</linearGradient>'


def rgrad(gid, inner, outer, cx=0.4, cy=0.35, r=0.75):
    # Percentages: the game's own SVG reader takes a bare 0.4 as pixels, not as a share of the shape.
    return (f'<radialGradient id="{gid}" cx="{pct(cx)}" cy="{pct(cy)}" r="{pct(r)}">'
            f'<stop offset="0" stop-color="{inner}"/><stop offset="1" stop-color="{outer}"/></radialGradient>')


def rounded_rect(x, y, w, h, r, fill, stroke=None, sw=0, opacity=None):
    st = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    op = f' opacity="{opacity}"' if opacity is not None else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" fill="{fill}"{st}{op}/>'


def button_body(w, h, light, dark, r=None, gid="b", lip=14):
    """A chunky button: a dark lip under a gradient body, a navy outline and a gloss band."""
    r = r if r is not None else min(h / 2 - 4, 56)
    o = OUTLINE
    defs = vgrad(gid, light, dark, [(0, _mix(light, "#ffffff", 0.18)), (0.55, light), (1, dark)])
    body = rounded_rect(o / 2, o / 2 + lip, w - o, h - o - lip, r, P["ink"])  # lip shadow
    body += rounded_rect(o / 2, o / 2, w - o, h - o - lip, r, f"url(#{gid})", P["ink"], o)
    gh = (h - o - lip) * 0.34
    body += rounded_rect(o + 14, o + 8, w - 2 * o - 28, gh, min(r - 8, gh / 2), "#ffffff", opacity=0.28)
    return defs, body


def inked_stroke(tag, attrs, colour, width, border, extra=""):
    """A stroke drawn twice: in navy, border wider, under its colour (handles, arrows, crosses)."""
    return (f'<{tag} {attrs} stroke="{P["ink"]}" stroke-width="{width + border}"{extra}/>'
            f'<{tag} {attrs} stroke="{colour}" stroke-width="{width}"{extra}/>')


def star_points(cx, cy, outer, inner, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        rr = outer if i % 2 == 0 else inner
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return " ".join(pts)


def _mix(a, b, t):
    a = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


def write_piece(folder, name, w, h, body, defs="", border=None, pivot=None):
    """Writes name.svg and, for a 9-slice piece, name.json with its borders (left, bottom, right, top)."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(svg(w, h, body, defs))
    sheet = os.path.join(folder, name + ".json")
    if border or pivot:
        item = {"name": name, "rect": [0, 0, w, h]}
        if border:
            item["border"] = list(border)
        if pivot:
            item["pivot"] = list(pivot)
        with open(sheet, "w", encoding="utf-8") as f:
            json.dump({"image": name + ".svg", "pixelsPerUnit": 100, "sprites": [item]}, f, indent=1)
            f.write("\n")
    elif os.path.exists(sheet):
        os.remove(sheet)


def piece(name, w, h, body, defs="", border=None):
    write_piece(OUT, name, w, h, body, defs, border)


# ---------------------------------------------------------------- stretchable pieces


def panel():
    w = h = 240
    o = OUTLINE
    defs = vgrad("pg", P["cream_light"], P["cream"], [(0, P["cream_light"]), (0.3, P["cream"]), (1, P["cream"])])
    body = rounded_rect(o / 2, o / 2 + 12, w - o, h - o - 12, 64, P["ink"])
    body += rounded_rect(o / 2, o / 2, w - o, h - o - 12, 64, "url(#pg)", P["ink"], o)
    # An inner cream_shade rim gives the panel its soft edge.
    body += rounded_rect(o + 10, o + 10, w - 2 * o - 20, h - 2 * o - 32, 52, "none", P["cream_shade"], 5)
    piece("Panel", w, h, body, defs, border=(84, 96, 84, 84))


def panel_title():
    w, h = 720, 170
    o = OUTLINE
    defs = vgrad("tg", P["blue"], P["blue_dark"], [(0, _mix(P["blue"], "#ffffff", 0.2)), (0.6, P["blue"]), (1, P["blue_dark"])])
    # Folded tails under the ends of the band.
    tail = P["blue_dark"]
    body = (f'<path d="M{o} 70 L110 70 L110 150 L{o} 150 L44 110 Z" fill="{tail}" stroke="{P["ink"]}" '
            f'stroke-width="{o}" stroke-linejoin="round"/>')
    body += (f'<path d="M{w - o} 70 L{w - 110} 70 L{w - 110} 150 L{w - o} 150 L{w - 44} 110 Z" fill="{tail}" '
             f'stroke="{P["ink"]}" stroke-width="{o}" stroke-linejoin="round"/>')
    body += rounded_rect(70, o / 2 + 10, w - 140, 132, 40, P["ink"])
    body += rounded_rect(70, o / 2, w - 140, 132, 40, "url(#tg)", P["ink"], o)
    body += rounded_rect(90, 16, w - 180, 36, 18, "#ffffff", opacity=0.25)
    piece("PanelTitle", w, h, body, defs, border=(150, 40, 150, 40))


def buttons():
    w, h = 360, 160
    for name, (light, dark) in BUTTONS.items():
        defs, body = button_body(w, h, light, dark, gid=name)
        piece(name, w, h, body, defs, border=(70, 74, 70, 64))


def round_button(name, light, dark, glyph):
    s = 150
    o = OUTLINE
    defs = vgrad(name + "g", light, dark, [(0, _mix(light, "#ffffff", 0.2)), (0.55, light), (1, dark)])
    body = f'<circle cx="{s / 2}" cy="{s / 2 + 8}" r="{s / 2 - o}" fill="{P["ink"]}"/>'
    body += f'<circle cx="{s / 2}" cy="{s / 2}" r="{s / 2 - o}" fill="url(#{name}g)" stroke="{P["ink"]}" stroke-width="{o}"/>'
    body += f'<ellipse cx="{s / 2}" cy="{s / 2 - 34}" rx="40" ry="16" fill="#ffffff" opacity="0.3"/>'
    body += glyph
    piece(name, s, s, body, defs)


def close_and_back():
    x = inked_stroke("path", 'd="M50 50 L100 100 M100 50 L50 100"', "#ffffff", 16, 14, ' stroke-linecap="round"')
    round_button("Close", P["red"], P["red_dark"], x)
    arrow = "M98 40 L52 75 L98 110"
    a = inked_stroke("path", f'd="{arrow}" fill="none"', "#ffffff", 16, 14,
                     ' stroke-linecap="round" stroke-linejoin="round"')
    round_button("Back", P["blue"], P["blue_dark"], a)


def chip():
    w, h = 360, 104
    body = rounded_rect(4, 8, w - 8, h - 12, (h - 12) / 2, P["ink"], opacity=0.55)
    body += rounded_rect(5, 5, w - 10, h - 14, (h - 14) / 2, P["ink"], opacity=0.72)
    body += rounded_rect(5, 5, w - 10, h - 14, (h - 14) / 2, "none", "#ffffff", 4, opacity=0.35)
    piece("Chip", w, h, body, border=(52, 50, 52, 50))


def bars():
    w, h = 600, 64
    body = rounded_rect(3, 3, w - 6, h - 6, (h - 6) / 2, P["ink"])
    body += rounded_rect(9, 9, w - 18, h - 18, (h - 18) / 2, "#0f1a33")
    piece("BarBack", w, h, body, border=(32, 30, 32, 30))
    w, h = 600, 48
    defs = vgrad("fg", P["gold_light"], P["gold_dark"], [(0, P["gold_light"]), (0.5, P["gold"]), (1, P["gold_dark"])])
    body = rounded_rect(0, 0, w, h, h / 2, "url(#fg)")
    body += rounded_rect(14, 6, w - 28, 12, 6, "#ffffff", opacity=0.45)
    piece("BarFill", w, h, body, defs, border=(24, 22, 24, 22))


def toggles():
    w, h = 220, 116
    o = OUTLINE
    for name, light, dark, knob_x in (("ToggleOn", P["green"], P["green_dark"], w - 58),
                                     ("ToggleOff", P["grey"], P["grey_dark"], 58)):
        defs = vgrad(name + "g", dark, light)
        body = rounded_rect(o / 2, o / 2, w - o, h - o, (h - o) / 2, f"url(#{name}g)", P["ink"], o)
        body += f'<circle cx="{knob_x}" cy="{h / 2 + 4}" r="40" fill="{P["ink"]}"/>'
        body += f'<circle cx="{knob_x}" cy="{h / 2}" r="40" fill="{P["cream_light"]}" stroke="{P["ink"]}" stroke-width="6"/>'
        body += f'<ellipse cx="{knob_x}" cy="{h / 2 - 14}" rx="20" ry="9" fill="#ffffff" opacity="0.8"/>'
        piece(name, w, h, body, defs)


def dim():
    piece("Dim", 16, 16, f'<rect width="16" height="16" fill="{P["shade"]}" opacity="0.62"/>')


def tabs():
    w, h = 280, 210
    o = OUTLINE
    defs = vgrad("tb", P["sea"], P["sea_deep"])
    body = rounded_rect(o / 2, o / 2, w - o, h - o + 40, 48, "url(#tb)", P["ink"], o)
    body += rounded_rect(o + 10, o + 8, w - 2 * o - 20, 40, 20, "#ffffff", opacity=0.14)
    piece("Tab", w, h, body, defs, border=(60, 40, 60, 60))
    defs = vgrad("ts", P["gold_light"], P["gold_dark"], [(0, P["gold_light"]), (0.45, P["gold"]), (1, P["orange_dark"])])
    body = rounded_rect(o / 2, o / 2, w - o, h - o + 40, 48, "url(#ts)", P["ink"], o)
    body += rounded_rect(o + 10, o + 8, w - 2 * o - 20, 44, 22, "#ffffff", opacity=0.4)
    piece("TabSelected", w, h, body, defs, border=(60, 40, 60, 60))


# ---------------------------------------------------------------- icons (128 x 128)

I = 128
SW = 6  # icon outline


def stroke(extra=""):
    return f'stroke="{P["ink"]}" stroke-width="{SW}" stroke-linejoin="round" stroke-linecap="round"{extra}'


def icon(name, body, defs=""):
    piece("Icon" + name, I, I, body, defs)


def icon_coin():
    defs = rgrad("c", P["gold_light"], P["gold_dark"], 0.38, 0.32, 0.8)
    body = f'<circle cx="64" cy="68" r="54" fill="{P["ink"]}"/>'
    body += f'<circle cx="64" cy="62" r="54" fill="url(#c)" {stroke()}/>'
    body += f'<circle cx="64" cy="62" r="36" fill="none" stroke="{P["gold_dark"]}" stroke-width="6"/>'
    body += f'<polygon points="{star_points(64, 64, 24, 11)}" fill="{P["gold_light"]}" stroke="{P["gold_dark"]}" stroke-width="4" stroke-linejoin="round"/>'
    body += f'<ellipse cx="46" cy="30" rx="16" ry="8" fill="#ffffff" opacity="0.7" transform="rotate(-30 46 30)"/>'
    icon("Coin", body, defs)


def icon_star():
    defs = rgrad("s", P["gold_light"], P["gold_dark"], 0.4, 0.35, 0.8)
    pts = star_points(64, 68, 60, 28)
    body = f'<polygon points="{star_points(64, 74, 58, 27)}" fill="{P["ink"]}" {stroke()}/>'
    body += f'<polygon points="{pts}" fill="url(#s)" {stroke()}/>'
    body += f'<polygon points="{star_points(58, 58, 16, 7)}" fill="#ffffff" opacity="0.55"/>'
    icon("Star", body, defs)


def icon_exp():
    # A faceted sea-blue crystal: experience.
    defs = vgrad("e", P["sea_light"], P["sea"])
    outer = "64,8 114,46 96,116 32,116 14,46"
    body = '<polygon points="64,14 114,52 96,122 32,122 14,52" fill="%s" %s/>' % (P["ink"], stroke())
    body += f'<polygon points="{outer}" fill="url(#e)" {stroke()}/>'
    body += f'<polygon points="64,8 88,46 64,116 40,46" fill="#ffffff" opacity="0.25"/>'
    body += f'<polyline points="14,46 40,46 64,8 88,46 114,46" fill="none" stroke="{P["ink"]}" stroke-width="4" opacity="0.5"/>'
    body += f'<polygon points="40,22 52,14 46,38" fill="#ffffff" opacity="0.8"/>'
    icon("Exp", body, defs)


def icon_food():
    # A fish-food tin with flakes.
    defs = vgrad("f", P["orange"], P["orange_dark"])
    body = f'<rect x="26" y="34" width="76" height="84" rx="12" fill="url(#f)" {stroke()}/>'
    body += f'<rect x="20" y="20" width="88" height="24" rx="10" fill="{P["red"]}" {stroke()}/>'
    body += f'<rect x="38" y="58" width="52" height="40" rx="8" fill="{P["cream_light"]}" {stroke()}/>'
    body += f'<path d="M48 78 Q60 66 74 78 Q60 90 48 78 Z M74 78 L84 70 L84 86 Z" fill="{P["sea"]}"/>'
    for x, y, r in ((28, 10, 5), (60, 6, 4), (96, 10, 5)):
        body += f'<circle cx="{x}" cy="{y + 2}" r="{r}" fill="{P["gold"]}" stroke="{P["ink"]}" stroke-width="3"/>'
    icon("Food", body, defs)


def icon_video():
    defs = vgrad("v", P["purple"], P["purple_dark"])
    body = f'<rect x="10" y="24" width="108" height="84" rx="18" fill="{P["ink"]}"/>'
    body += f'<rect x="10" y="18" width="108" height="84" rx="18" fill="url(#v)" {stroke()}/>'
    body += f'<polygon points="52,40 52,82 86,61" fill="#ffffff" {stroke()}/>'
    body += f'<rect x="22" y="26" width="60" height="12" rx="6" fill="#ffffff" opacity="0.3"/>'
    icon("Video", body, defs)


def icon_lock():
    defs = vgrad("l", P["gold"], P["gold_dark"])
    body = inked_stroke("path", 'd="M40 58 V40 A24 24 0 0 1 88 40 V58" fill="none"', P["grey"], 10, 12)
    body += f'<rect x="22" y="54" width="84" height="66" rx="14" fill="url(#l)" {stroke()}/>'
    body += f'<circle cx="64" cy="80" r="9" fill="{P["ink"]}"/><rect x="60" y="84" width="8" height="20" rx="4" fill="{P["ink"]}"/>'
    icon("Lock", body, defs)


def icon_settings():
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        cx, cy = 64 + 44 * math.cos(a), 64 + 44 * math.sin(a)
        teeth.append(f'<rect x="{cx - 12:.1f}" y="{cy - 12:.1f}" width="24" height="24" rx="6" '
                     f'transform="rotate({i * 45} {cx:.1f} {cy:.1f})" fill="{P["grey"]}" {stroke()}/>')
    body = "".join(teeth)
    body += f'<circle cx="64" cy="64" r="42" fill="{P["grey"]}" {stroke()}/>'
    body += f'<circle cx="64" cy="64" r="17" fill="{P["ink_soft"]}" {stroke()}/>'
    body += f'<path d="M34 50 A34 34 0 0 1 60 28" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.7"/>'
    icon("Settings", body)


def icon_menu():
    body = ""
    for y in (30, 64, 98):
        body += f'<rect x="16" y="{y - 11}" width="96" height="22" rx="11" fill="#ffffff" {stroke()}/>'
    icon("Menu", body)


def _arrow_icon(name, d, head, colour):
    body = inked_stroke("path", f'd="{d}" fill="none"', colour, 14, 14, ' stroke-linecap="round"')
    body += f'<polygon points="{head}" fill="{colour}" {stroke()}/>'
    icon(name, body)


def icon_undo():
    _arrow_icon("Undo", "M44 50 H78 A28 28 0 0 1 78 106 H50", "14,50 50,20 50,80", "#ffffff")


def icon_hint():
    defs = rgrad("h", P["gold_light"], P["gold"], 0.4, 0.35, 0.7)
    body = ""
    for a in (-150, -120, -90, -60, -30):
        r = math.radians(a)
        x1, y1 = 64 + 52 * math.cos(r), 52 + 52 * math.sin(r)
        x2, y2 = 64 + 62 * math.cos(r), 52 + 62 * math.sin(r)
        body += f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{P["gold"]}" stroke-width="7" stroke-linecap="round"/>'
    body += f'<path d="M64 18 A34 34 0 0 1 86 78 L84 92 H44 L42 78 A34 34 0 0 1 64 18 Z" fill="url(#h)" {stroke()}/>'
    body += f'<rect x="44" y="92" width="40" height="24" rx="8" fill="{P["grey"]}" {stroke()}/>'
    body += f'<ellipse cx="52" cy="40" rx="9" ry="13" fill="#ffffff" opacity="0.7" transform="rotate(30 52 40)"/>'
    icon("Hint", body, defs)


def icon_wand():
    body = inked_stroke("line", 'x1="22" y1="108" x2="82" y2="48"', P["purple"], 12, 12, ' stroke-linecap="round"')
    body += f'<line x1="66" y1="64" x2="82" y2="48" stroke="#ffffff" stroke-width="12" stroke-linecap="round"/>'
    body += f'<polygon points="{star_points(92, 36, 30, 13)}" fill="{P["gold"]}" {stroke()}/>'
    for x, y, r in ((30, 30, 7), (112, 84, 6), (56, 18, 5)):
        body += f'<polygon points="{star_points(x, y, r * 2, r * 0.7, 4, 0)}" fill="{P["gold_light"]}"/>'
    icon("Wand", body)


def icon_play():
    body = f'<path d="M40 20 L108 64 L40 108 Z" fill="{P["ink"]}" transform="translate(0 6)" {stroke()}/>'
    body += f'<path d="M40 20 L108 64 L40 108 Z" fill="#ffffff" {stroke()}/>'
    icon("Play", body)


def icon_home():
    defs = vgrad("hm", P["orange"], P["orange_dark"])
    body = f'<path d="M24 62 V112 H104 V62" fill="{P["cream_light"]}" {stroke()}/>'
    body += f'<rect x="52" y="76" width="24" height="36" rx="6" fill="{P["sea"]}" {stroke()}/>'
    body += f'<path d="M10 66 L64 18 L118 66" fill="url(#hm)" stroke="{P["ink"]}" stroke-width="{SW}" stroke-linejoin="round"/>'
    body += f'<path d="M10 66 L64 18 L118 66" fill="none" stroke="{P["ink"]}" stroke-width="{SW + 4}" stroke-linecap="round" stroke-linejoin="round"/>'
    icon("Home", body, defs)


def icon_tank():
    defs = vgrad("tk", P["sea_light"], P["sea"])
    body = f'<rect x="10" y="28" width="108" height="84" rx="16" fill="url(#tk)" {stroke()}/>'
    body += f'<path d="M16 44 Q40 36 64 44 T112 44" fill="none" stroke="#ffffff" stroke-width="5" opacity="0.7"/>'
    body += f'<path d="M38 80 Q56 60 78 80 Q56 100 38 80 Z M78 80 L94 68 L94 92 Z" fill="{P["orange"]}" {stroke()}/>'
    body += f'<circle cx="50" cy="77" r="4" fill="{P["ink"]}"/>'
    body += f'<path d="M24 112 Q30 92 26 80 M104 112 Q98 96 104 86" fill="none" stroke="{P["green"]}" stroke-width="7" stroke-linecap="round"/>'
    body += f'<circle cx="96" cy="52" r="5" fill="#ffffff" opacity="0.8"/><circle cx="86" cy="40" r="3" fill="#ffffff" opacity="0.8"/>'
    icon("Tank", body, defs)


def icon_shop():
    # A shopping bag with a fish on it: the fish shop.
    defs = vgrad("sh", P["red"], P["red_dark"])
    body = inked_stroke("path", 'd="M44 44 V34 A20 20 0 0 1 84 34 V44" fill="none"', P["cream_light"], 6, 10)
    body += f'<path d="M18 44 H110 L102 118 H26 Z" fill="url(#sh)" {stroke()}/>'
    body += f'<path d="M40 82 Q58 62 80 82 Q58 102 40 82 Z M80 82 L96 70 L96 94 Z" fill="{P["gold"]}" {stroke()}/>'
    icon("Shop", body, defs)


def icon_coin_shop():
    defs = rgrad("cs", P["gold_light"], P["gold_dark"], 0.38, 0.32, 0.8)
    body = ""
    for x, y in ((30, 88), (54, 100), (70, 80)):
        body += f'<ellipse cx="{x + 18}" cy="{y + 6}" rx="30" ry="14" fill="{P["gold_dark"]}" {stroke()}/>'
        body += f'<ellipse cx="{x + 18}" cy="{y}" rx="30" ry="14" fill="{P["gold"]}" {stroke()}/>'
    body += f'<circle cx="50" cy="46" r="34" fill="url(#cs)" {stroke()}/>'
    body += f'<circle cx="50" cy="46" r="20" fill="none" stroke="{P["gold_dark"]}" stroke-width="5"/>'
    body += f'<circle cx="100" cy="34" r="22" fill="{P["green"]}" {stroke()}/>'
    body += f'<path d="M100 22 V46 M88 34 H112" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>'
    icon("CoinShop", body, defs)


def icon_calendar():
    body = f'<rect x="14" y="22" width="100" height="94" rx="14" fill="{P["cream_light"]}" {stroke()}/>'
    body += f'<path d="M14 36 A14 14 0 0 1 28 22 H100 A14 14 0 0 1 114 36 V50 H14 Z" fill="{P["red"]}" {stroke()}/>'
    for x in (40, 88):
        body += f'<rect x="{x - 6}" y="10" width="12" height="26" rx="6" fill="{P["grey"]}" {stroke()}/>'
    for r in range(3):
        for c in range(4):
            fill = P["gold"] if (r, c) == (1, 2) else P["cream_shade"]
            body += f'<rect x="{26 + c * 21}" y="{60 + r * 17}" width="14" height="11" rx="3" fill="{fill}"/>'
    icon("Calendar", body)


def _chest(name, light, dark, band, emblem):
    defs = vgrad(name + "g", light, dark)
    body = f'<rect x="12" y="62" width="104" height="56" rx="10" fill="url(#{name}g)" {stroke()}/>'
    body += f'<path d="M12 62 V44 A30 22 0 0 1 42 22 H86 A30 22 0 0 1 116 44 V62 Z" fill="url(#{name}g)" {stroke()}/>'
    body += f'<path d="M12 62 H116" stroke="{P["ink"]}" stroke-width="{SW}"/>'
    for x in (30, 98):
        body += f'<rect x="{x - 7}" y="24" width="14" height="94" fill="{band}" stroke="{P["ink"]}" stroke-width="4"/>'
    body += emblem
    icon(name, body, defs)


def icon_chests():
    lock = (f'<rect x="50" y="52" width="28" height="30" rx="6" fill="{P["gold"]}" {stroke()}/>'
            f'<circle cx="64" cy="64" r="4" fill="{P["ink"]}"/>')
    _chest("ChestLevel", P["wood"], P["wood_dark"], P["gold"], lock)
    star = f'<polygon points="{star_points(64, 66, 22, 10)}" fill="{P["gold"]}" {stroke()}/>'
    _chest("ChestStar", P["purple"], P["purple_dark"], P["gold"], star)


def icon_cup():
    defs = vgrad("cp", P["gold_light"], P["gold_dark"])
    body = inked_stroke("path", 'd="M34 28 H18 Q14 60 44 66 M94 28 H110 Q114 60 84 66" fill="none"', P["gold"], 6, 10)
    body += f'<path d="M30 16 H98 V40 A34 34 0 0 1 30 40 Z" fill="url(#cp)" {stroke()}/>'
    body += f'<rect x="56" y="72" width="16" height="22" fill="{P["gold_dark"]}" {stroke()}/>'
    body += f'<rect x="36" y="94" width="56" height="22" rx="6" fill="{P["wood"]}" {stroke()}/>'
    body += f'<polygon points="{star_points(64, 40, 14, 6)}" fill="{P["gold_light"]}"/>'
    icon("Cup", body, defs)


def icon_sound():
    body = f'<path d="M16 48 H40 L72 20 V108 L40 80 H16 Z" fill="#ffffff" {stroke()}/>'
    for r in (22, 40):
        arc = f"M{72 + r * 0.6:.0f} {64 - r} A{r + 10} {r + 10} 0 0 1 {72 + r * 0.6:.0f} {64 + r}"
        body += inked_stroke("path", f'd="{arc}" fill="none"', "#ffffff", 6, 10, ' stroke-linecap="round"')
    icon("Sound", body)


def icon_music():
    body = inked_stroke("path", 'd="M46 96 V26 L104 14 V84" fill="none"', "#ffffff", 8, 10, ' stroke-linejoin="round"')
    body += f'<ellipse cx="32" cy="98" rx="20" ry="15" fill="#ffffff" {stroke()}/>'
    body += f'<ellipse cx="90" cy="86" rx="20" ry="15" fill="#ffffff" {stroke()}/>'
    icon("Music", body)


def icon_check():
    d = "M22 66 L52 96 L108 34"
    body = inked_stroke("path", f'd="{d}" fill="none"', P["green"], 18, 16,
                        ' stroke-linecap="round" stroke-linejoin="round"')
    icon("Check", body)


def main():
    os.makedirs(OUT, exist_ok=True)
    panel()
    panel_title()
    buttons()
    close_and_back()
    chip()
    bars()
    toggles()
    dim()
    tabs()
    for f in (icon_coin, icon_star, icon_exp, icon_food, icon_video, icon_lock, icon_settings, icon_menu,
              icon_undo, icon_hint, icon_wand, icon_play, icon_home, icon_tank, icon_shop, icon_coin_shop,
              icon_calendar, icon_chests, icon_cup, icon_sound, icon_music, icon_check):
        f()


if __name__ == "__main__":
    main()
