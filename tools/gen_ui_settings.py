#!/usr/bin/env python3
"""Writes the art of the settings, greeting, rating and fish-panel windows into
assets/UI/Settings (sprites "UI/Settings/<Name>"), in the UI kit's look (tools/gen_ui.py).

Run from the repository root:  python3 tools/gen_ui_settings.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_ui import PALETTE as P, rgrad, star_points, vgrad, write_piece  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "UI", "Settings")
I = 128
SW = 6


def stroke(width=SW):
    return f'stroke="{P["ink"]}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"'


def icon(name, body, defs=""):
    write_piece(OUT, name, I, I, body, defs)


def star_empty():
    # The rating's unchosen star: the kit star's shape, hollow and pale.
    body = f'<polygon points="{star_points(64, 74, 58, 27)}" fill="{P["ink"]}" {stroke()}/>'
    body += f'<polygon points="{star_points(64, 68, 60, 28)}" fill="{P["cream_shade"]}" {stroke()}/>'
    body += f'<polygon points="{star_points(64, 70, 36, 17)}" fill="{P["cream"]}" opacity="0.8"/>'
    icon("StarEmpty", body)


def round_button(name, light, dark):
    # The fish panel's round buttons; the icon sits on top as its own image.
    s, o = 170, 8
    defs = vgrad(name + "g", light, dark)
    body = f'<circle cx="{s / 2}" cy="{s / 2 + 8}" r="{s / 2 - o}" fill="{P["ink"]}"/>'
    body += f'<circle cx="{s / 2}" cy="{s / 2}" r="{s / 2 - o}" fill="url(#{name}g)" stroke="{P["ink"]}" stroke-width="{o}"/>'
    body += f'<ellipse cx="{s / 2}" cy="{s / 2 - 40}" rx="46" ry="18" fill="#ffffff" opacity="0.3"/>'
    write_piece(OUT, name, s, s, body, defs)


def white(d, width=14):
    return (f'<path d="{d}" fill="none" stroke="{P["ink"]}" stroke-width="{width + 14}" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/>')


def glyphs():
    # White glyphs with an ink rim, drawn over the round buttons.
    pencil = (f'<polygon points="30,98 40,72 86,26 102,42 56,88" fill="#ffffff" {stroke(7)}/>'
              f'<polygon points="30,98 40,72 56,88" fill="{P["cream_shade"]}" {stroke(7)}/>'
              f'<line x1="78" y1="34" x2="94" y2="50" {stroke(7)}/>')
    icon("GlyphRename", pencil)
    icon("GlyphTakeOut", white("M64 96 L64 34 M40 56 L64 32 L88 56") + white("M30 100 L98 100"))
    icon("GlyphSell", white("M64 28 L64 100 M84 44 C84 30 44 30 44 46 C44 64 84 60 84 80 C84 98 44 98 44 84"))
    icon("GlyphFlip", white("M30 50 L98 50 M82 34 L98 50 L82 66") + white("M98 82 L30 82 M46 66 L30 82 L46 98"))
    icon("GlyphGrow", white("M64 32 L64 96 M32 64 L96 64"))
    icon("GlyphShrink", white("M32 64 L96 64"))


def setting_icons():
    # Icons of the switches the kit does not hold: draw three, left hand, automatic hints,
    # statistics and quit.
    defs = vgrad("cd", P["cream_light"], P["cream_shade"])
    cards = ""
    for dx, rot in ((-18, -14), (0, 0), (18, 14)):
        cards += (f'<g transform="rotate({rot} 64 100)"><rect x="{40 + dx}" y="22" width="48" height="70" rx="8" '
                  f'fill="url(#cd)" {stroke()}/></g>')
    for y in (40, 57, 74):  # three pips: three cards a draw
        cards += f'<polygon points="64,{y - 8} 71,{y} 64,{y + 8} 57,{y}" fill="{P["red"]}"/>'
    icon("IconDraw3", cards, defs)
    hand = (f'<path d="M44 112 L40 64 C40 56 52 56 52 64 L52 30 C52 22 64 22 64 30 L64 24 C64 16 76 16 76 24 '
            f'L76 32 C76 24 88 24 88 32 L88 44 C88 36 100 36 100 44 L100 82 C100 100 90 112 74 112 Z" '
            f'fill="{P["orange"]}" {stroke()}/>'
            f'<path d="M52 64 L52 80 M64 30 L64 78 M76 32 L76 78 M88 44 L88 78" {stroke(4)} opacity="0.5"/>')
    icon("IconLeftHand", f'<g transform="translate(128 0) scale(-1 1)">{hand}</g>')
    bulb = (f'<path d="M64 14 C38 14 24 34 24 54 C24 72 40 80 44 94 L84 94 C88 80 104 72 104 54 C104 34 90 14 64 14 Z" '
            f'fill="url(#bl)" {stroke()}/><rect x="44" y="94" width="40" height="22" rx="6" fill="{P["grey"]}" {stroke()}/>'
            f'<path d="M52 60 L64 74 L76 60" fill="none" {stroke(5)}/>'
            f'<ellipse cx="48" cy="38" rx="10" ry="6" fill="#ffffff" opacity="0.8" transform="rotate(-30 48 38)"/>')
    icon("IconAutoHint", bulb, rgrad("bl", P["gold_light"], P["gold"]))
    bars = ""
    for x, h, c in ((22, 40, P["blue"]), (54, 70, P["green"]), (86, 96, P["gold"])):
        bars += f'<rect x="{x}" y="{112 - h}" width="24" height="{h}" rx="5" fill="{c}" {stroke()}/>'
    icon("IconStats", bars)
    power = white("M44 40 C24 54 26 92 64 104 C102 92 104 54 84 40") + white("M64 22 L64 64")
    icon("GlyphQuit", power)


def greeting():
    # A round porthole onto the tank with a friendly fish holding a fanned hand of cards.
    w, h = 560, 400
    defs = (vgrad("gw", P["sea_light"], P["sea"]) + vgrad("gf", P["orange"], P["orange_dark"])
            + vgrad("gc", P["cream_light"], P["cream_shade"]))
    body = f'<ellipse cx="280" cy="210" rx="250" ry="180" fill="{P["ink"]}"/>'
    body += f'<ellipse cx="280" cy="200" rx="250" ry="180" fill="url(#gw)" stroke="{P["ink"]}" stroke-width="8"/>'
    body += f'<path d="M50 290 C140 250 200 320 280 290 C360 260 420 320 510 280 L500 320 C420 380 140 380 60 320 Z" fill="{P["cream_shade"]}" opacity="0.9"/>'
    for cx, cy, r in ((110, 110, 14), (140, 70, 9), (450, 90, 12), (470, 150, 7)):
        body += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#ffffff" opacity="0.55" stroke="#ffffff" stroke-width="3"/>'
    # the fish
    body += f'<path d="M380 200 L450 150 L440 200 L450 250 Z" fill="url(#gf)" {stroke(8)}/>'
    body += f'<ellipse cx="290" cy="200" rx="110" ry="80" fill="url(#gf)" {stroke(8)}/>'
    body += f'<path d="M250 124 C270 150 270 250 250 276" fill="none" stroke="#ffffff" stroke-width="22"/>'
    body += f'<path d="M320 128 C336 160 336 240 320 272" fill="none" stroke="#ffffff" stroke-width="18"/>'
    body += f'<circle cx="222" cy="180" r="20" fill="#ffffff" {stroke(6)}/><circle cx="216" cy="182" r="9" fill="{P["ink"]}"/>'
    body += f'<path d="M196 222 C208 236 226 236 236 226" fill="none" {stroke(6)}/>'
    # the cards
    heart = "M172 286 C150 270 150 250 162 248 C168 247 172 252 172 256 C172 252 176 247 182 248 C194 250 194 270 172 286 Z"
    spade = ("M172 244 C150 262 150 280 162 282 C167 283 170 280 171 277 L166 292 L178 292 L173 277 "
             "C174 280 177 283 182 282 C194 280 194 262 172 244 Z")
    diamond = "M172 244 L188 266 L172 288 L156 266 Z"
    for rot, suit, colour in ((-16, heart, P["red"]), (0, spade, P["ink"]), (16, diamond, P["red"])):
        body += (f'<g transform="rotate({rot} 170 330)"><rect x="140" y="220" width="64" height="92" rx="10" fill="url(#gc)" {stroke(6)}/>'
                 f'<path d="{suit}" fill="{colour}"/></g>')
    write_piece(OUT, "Greeting", w, h, body, defs)


def main():
    star_empty()
    round_button("RoundBlue", P["blue"], P["blue_dark"])
    round_button("RoundOrange", P["orange"], P["orange_dark"])
    round_button("RoundRed", P["red"], P["red_dark"])
    round_button("RoundGreen", P["green"], P["green_dark"])
    glyphs()
    setting_icons()
    greeting()


if __name__ == "__main__":
    main()
