#!/usr/bin/env python3
"""Writes the card table's sprites as SVG files into assets/UI (the sprite sheet "UI").

Faces: the four suit pictures, the rank pictures in red and black, the jack, queen and king of
each suit, the plain face ground and the backs; the table: pile outlines, the hint frame and the
guide finger. Ranks are drawn with a small stroke alphabet below, so no font is needed.

Run from the repository root:  python3 tools/gen_cards.py
"""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "UI")
RED = "#c8102e"
BLACK = "#1b1b1f"
SUITS = ["Spades", "Hearts", "Clubs", "Diamonds"]

# Suit pictures in a 100 x 100 box.
SUIT_PATHS = {
    "Hearts": "M50 92 C22 68 2 50 2 29 C2 12 15 3 29 3 C40 3 47 10 50 18 C53 10 60 3 71 3 "
              "C85 3 98 12 98 29 C98 50 78 68 50 92 Z",
    "Diamonds": "M50 2 L88 50 L50 98 L12 50 Z",
    "Spades": "M50 2 C78 30 98 44 98 62 C98 78 86 88 73 88 C64 88 57 84 53 77 C55 88 60 94 68 98 "
              "L32 98 C40 94 45 88 47 77 C43 84 36 88 27 88 C14 88 2 78 2 62 C2 44 22 30 50 2 Z",
    "Clubs": "M50 4 A21 21 0 1 1 49.9 4 Z M26 38 A21 21 0 1 1 25.9 38 Z M74 38 A21 21 0 1 1 73.9 38 Z "
             "M55 55 C55 78 60 90 70 98 L30 98 C40 90 45 78 45 55 Z",
}

# Rank glyphs as strokes in a 10 x 16 box.
GLYPHS = {
    "A": "M1 16 L5 0 L9 16 M2.6 10 L7.4 10",
    "2": "M1.2 4 C1.2 -0.5 8.8 -0.5 8.8 4 C8.8 8 1 11 1 16 L9 16",
    "3": "M1.2 2 C3 -0.5 9 -0.5 9 4 C9 7 6.5 8 4 8 C7 8 9.2 9.5 9.2 12 C9.2 16.8 2.5 16.8 1 14",
    "4": "M7 16 L7 0 L1 11 L9.4 11",
    "5": "M8.8 0 L2 0 L1.2 7 C4 5.2 9 5.8 9 10.8 C9 16.6 2.2 16.6 1 14",
    "6": "M8 1 C4 -0.5 1 3.5 1 10 C1 16.5 9 16.5 9 11 C9 6.5 2.5 6 1 10",
    "7": "M1 0 L9 0 L4 16",
    "8": "M5 7.6 C1.4 7.6 1.4 0 5 0 C8.6 0 8.6 7.6 5 7.6 C0.6 7.6 0.6 16 5 16 C9.4 16 9.4 7.6 5 7.6",
    "9": "M9 6 C7.5 10 1 9.5 1 5 C1 -0.5 9 -0.5 9 6 C9 12 6.5 16.5 2 15",
    "10": "M-2.5 3 L0 0.5 L0 16 M6.5 0 C2.6 0 2.6 16 6.5 16 C10.4 16 10.4 0 6.5 0",
    "J": "M8 0 L8 11 C8 16.5 1 16.5 1 12",
    "Q": "M5 0 C0.5 0 0.5 16 5 16 C9.5 16 9.5 0 5 0 M6 11.5 L9.5 16.5",
    "K": "M1.5 0 L1.5 16 M9 0 L1.5 10 M4.2 6.8 L9.2 16",
}
RANK_TEXT = {1: "A", 11: "J", 12: "Q", 13: "K"}


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"{body}</svg>\n")


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


def glyph(text, x, y, scale, color, width=2.0):
    return (f'<g transform="translate({x} {y}) scale({scale})"><path d="{GLYPHS[text]}" fill="none" '
            f'stroke="{color}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/></g>')


def suit_shape(suit, x, y, size, color):
    s = size / 100.0
    return f'<g transform="translate({x} {y}) scale({s})"><path d="{SUIT_PATHS[suit]}" fill="{color}"/></g>'


def colour(suit):
    return RED if suit in ("Hearts", "Diamonds") else BLACK


def court(letter, suit, crown):
    c = colour(suit)
    body = ('<rect x="4" y="4" width="142" height="162" rx="12" fill="#fdf6e3" stroke="%s" stroke-width="4"/>' % c)
    body += '<rect x="14" y="14" width="122" height="142" rx="8" fill="none" stroke="#d9b44a" stroke-width="3"/>'
    if crown:
        body += ('<path d="M45 52 L52 30 L64 46 L75 24 L86 46 L98 30 L105 52 Z" fill="#e0b030" '
                 'stroke="#8a6a10" stroke-width="2" stroke-linejoin="round"/>')
    body += glyph(letter, 52, 60, 4.6, c, 2.0)
    body += suit_shape(suit, 96, 120, 34, c)
    body += suit_shape(suit, 20, 120, 20, c)
    return svg(150, 170, body)


# Card backs: a ground colour and the lighter colour of its lattice.
BACKS = {"01": ("#1f4e79", "#2f6ea5"), "02": ("#7a1f2b", "#a8303f"), "03": ("#1f5e46", "#2e8a66")}
CREAM = "#f4efe2"


def card_back(base, line):
    """A back drawn without clip paths (the game's SVG loader has none), in shapes broad enough
    to stay clean when a card is drawn at a quarter of its size: a cream border, a lattice of
    diamonds each inscribed in its own cell of the inner panel, and the emblem."""
    x0, y0, w, h, cols, rows, gap = 14, 14, 152, 232, 4, 6, 3.5
    body = f'<rect x="3" y="3" width="174" height="254" rx="13" fill="{base}" stroke="{CREAM}" stroke-width="6"/>'
    body += f'<rect x="{x0}" y="{y0}" width="{w}" height="{h}" rx="8" fill="{line}"/>'
    cw, ch = w / cols, h / rows
    for r in range(rows):
        for c in range(cols):
            cx, cy = x0 + (c + 0.5) * cw, y0 + (r + 0.5) * ch
            hx, hy = cw / 2 - gap, ch / 2 - gap
            body += (f'<path d="M{cx:.2f} {cy - hy:.2f} L{cx + hx:.2f} {cy:.2f} L{cx:.2f} {cy + hy:.2f} '
                     f'L{cx - hx:.2f} {cy:.2f} Z" fill="{base}"/>')
    body += f'<rect x="{x0}" y="{y0}" width="{w}" height="{h}" rx="8" fill="none" stroke="{CREAM}" stroke-width="4"/>'
    body += f'<circle cx="90" cy="130" r="32" fill="{CREAM}" stroke="{base}" stroke-width="5"/>'
    body += (f'<path d="M66 130 C76 116 96 114 108 130 C96 146 76 144 66 130 Z M108 130 L118 120 L118 140 Z" '
             f'fill="{base}"/>')
    return svg(180, 260, body)


def guide_finger():
    """A hand pointing up, its fingertip at the top centre, white with a dark outline."""
    outline = "#1b1b1f"
    hand = ("M40 6 C46 6 50 10 50 16 L50 40 C52 36 62 36 63 42 C66 38 75 39 76 46 C79 43 88 45 88 53 "
            "L88 66 C88 78 80 86 68 86 L50 86 C40 86 35 82 30 75 L16 55 C13 50 15 45 20 44 "
            "C24 43 27 45 30 49 L30 16 C30 10 34 6 40 6 Z")
    return svg(96, 92, f'<path d="{hand}" fill="#ffffff" stroke="{outline}" stroke-width="4" '
                       'stroke-linejoin="round"/>'
                       f'<path d="M50 40 L50 56 M63 42 L63 56 M76 46 L76 58" fill="none" stroke="{outline}" '
                       'stroke-width="3" stroke-linecap="round"/>')


def main():
    os.makedirs(OUT, exist_ok=True)
    for suit in SUITS:
        write(f"Color-{suit}-0", svg(100, 100, suit_shape(suit, 0, 0, 100, colour(suit))))
        write(f"Jack-{suit}-0", court("J", suit, False))
        write(f"Queen-{suit}-0", court("Q", suit, True))
        write(f"King-{suit}-0", court("K", suit, True))
    for rank in range(1, 14):
        text = RANK_TEXT.get(rank, str(rank))
        for name, c in (("Black", BLACK), ("Red", RED)):
            x = 16 if text != "10" else 18
            write(f"Card-{name}-Num-{rank:02d}-s0", svg(56, 56, glyph(text, x, 6, 2.75, c, 1.15)))
    write("Card-Front-BG-01", svg(180, 260, '<rect x="2" y="2" width="176" height="256" rx="14" fill="#fbfaf6" '
                                           'stroke="#b9b5aa" stroke-width="3"/>'))
    for key, (base, line) in BACKS.items():
        write(f"Card-Back-BG-{key}", card_back(base, line))
    slot = ('<rect x="4" y="4" width="172" height="252" rx="14" fill="#ffffff" fill-opacity="0.10" '
            'stroke="#ffffff" stroke-opacity="0.45" stroke-width="4"/>')
    write("Card-Slot", svg(180, 260, slot))
    write("Card-Site-Slot", svg(180, 260, slot + glyph("A", 65, 100, 3.2, "#ffffff", 1.4).replace(
        'stroke="#ffffff"', 'stroke="#ffffff" stroke-opacity="0.5"')))
    write("Card-Deck-Slot", svg(180, 260, slot + '<circle cx="90" cy="130" r="36" fill="none" stroke="#ffffff" '
                                                  'stroke-opacity="0.55" stroke-width="8"/>'
                                '<path d="M118 98 L134 126 L104 124 Z" fill="#ffffff" fill-opacity="0.55"/>'))
    write("Card-Hint-Frame", svg(200, 280, '<rect x="5" y="5" width="190" height="270" rx="18" fill="#fff3a0" '
                                           'fill-opacity="0.18" stroke="#ffd83a" stroke-width="8"/>'))
    write("Guide-Finger", guide_finger())


if __name__ == "__main__":
    main()
