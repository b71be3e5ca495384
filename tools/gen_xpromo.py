#!/usr/bin/env python3
"""Writes the desktop's cross-promotion catalogue and its art (assets/KelvaraSDK/selfad/):
three made-up games of the studio, each with an icon and a portrait and a landscape picture,
drawn as SVG here and rasterised with rsvg-convert (Debian's librsvg2-bin) into PNGs, because
the SDK caches and shows only PNG or JPEG pictures. The local stand-in host answers the
catalogue and the files from this folder; nothing is fetched from outside.

Run from the repository root:  python3 tools/gen_xpromo.py
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_ui import PALETTE as P  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "KelvaraSDK", "selfad")
FONT = 'font-family="DejaVu Sans" font-weight="bold"'
INK = P["ink"]

# bundle id, title, description, reward, priority, colours (ground top, ground foot, accent)
APPS = [
    ("com.tidemoor.mahjong", "Mahjong Lagoon", "Match tiles on a sunny lagoon", 200, 3,
     ("#38c7c0", "#0f6f83", P["gold"])),
    ("com.tidemoor.coralmatch", "Coral Match", "Swap shells, grow a reef", 150, 2,
     ("#ff8c7a", "#c23b5a", P["gold_light"])),
    ("com.tidemoor.spider", "Spider Reef", "Spider solitaire under the sea", 100, 1,
     ("#3f7fd8", "#122f6b", P["sea_light"])),
]


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"<defs>{defs}</defs>{body}</svg>")


def vgrad(gid, top, foot):
    return (f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="0%" y2="100%">'
            f'<stop offset="0%" stop-color="{top}"/><stop offset="100%" stop-color="{foot}"/></linearGradient>')


def label(x, y, size, words, fill="#ffffff", outline=INK, width=None):
    width = width or max(4, size // 7)
    return (f'<text x="{x}" y="{y}" font-size="{size}" text-anchor="middle" {FONT} fill="{fill}" '
            f'stroke="{outline}" stroke-width="{width}" paint-order="stroke" stroke-linejoin="round">{words}</text>')


def bubbles(w, h, seed):
    out = ""
    for i in range(9):
        x = (seed * 97 + i * 181) % w
        y = (seed * 53 + i * 263) % h
        r = 6 + (i * 7 + seed) % 22
        out += f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" opacity="0.18"/>'
    return out


def tile(x, y, s, mark):
    """A mahjong tile, s wide."""
    h = s * 1.3
    body = f'<rect x="{x}" y="{y + s * 0.1}" width="{s}" height="{h}" rx="{s * 0.14}" fill="{INK}"/>'
    body += f'<rect x="{x}" y="{y}" width="{s}" height="{h}" rx="{s * 0.14}" fill="{P["cream_light"]}" stroke="{INK}" stroke-width="{s * 0.06}"/>'
    cx, cy = x + s / 2, y + h / 2
    if mark == 0:
        body += f'<circle cx="{cx}" cy="{cy}" r="{s * 0.28}" fill="none" stroke="{P["red"]}" stroke-width="{s * 0.09}"/>'
        body += f'<circle cx="{cx}" cy="{cy}" r="{s * 0.09}" fill="{P["blue_dark"]}"/>'
    elif mark == 1:
        for dy in (-0.3, 0, 0.3):
            body += f'<rect x="{cx - s * 0.08}" y="{cy + dy * s - s * 0.12}" width="{s * 0.16}" height="{s * 0.24}" rx="{s * 0.05}" fill="{P["green_dark"]}"/>'
    else:
        body += f'<path d="M{cx} {cy - s * 0.3} L{cx + s * 0.26} {cy} L{cx} {cy + s * 0.3} L{cx - s * 0.26} {cy} Z" fill="{P["orange"]}" stroke="{INK}" stroke-width="{s * 0.04}"/>'
    return body


def shell(cx, cy, r, colour):
    body = f'<path d="M{cx - r} {cy + r * 0.5} Q{cx} {cy - r * 1.4} {cx + r} {cy + r * 0.5} Z" fill="{colour}" stroke="{INK}" stroke-width="{r * 0.12}" stroke-linejoin="round"/>'
    for k in (-0.5, 0, 0.5):
        body += f'<path d="M{cx} {cy + r * 0.45} L{cx + k * r * 0.9} {cy - r * 0.15}" stroke="{INK}" stroke-width="{r * 0.07}" opacity="0.5"/>'
    return body


def card(x, y, s, suit_red, rot):
    h = s * 1.4
    body = f'<g transform="rotate({rot} {x + s / 2} {y + h})">'
    body += f'<rect x="{x}" y="{y}" width="{s}" height="{h}" rx="{s * 0.1}" fill="#ffffff" stroke="{INK}" stroke-width="{s * 0.05}"/>'
    colour = P["red"] if suit_red else INK
    cx, cy = x + s / 2, y + h / 2
    body += (f'<path d="M{cx} {cy + s * 0.25} C{cx + s * 0.3} {cy + s * 0.05} {cx + s * 0.18} {cy - s * 0.25} {cx} {cy - s * 0.1} '
             f'C{cx - s * 0.18} {cy - s * 0.25} {cx - s * 0.3} {cy + s * 0.05} {cx} {cy + s * 0.25} Z" fill="{colour}"/>')
    body += "</g>"
    return body


def motif(kind, cx, cy, s):
    """The game's own picture, s across, centred at (cx, cy)."""
    if kind == 0:
        t = s * 0.3
        return (tile(cx - t * 1.6, cy - t * 0.5, t, 0) + tile(cx - t * 0.5, cy - t * 0.9, t, 1) +
                tile(cx + t * 0.6, cy - t * 0.5, t, 2))
    if kind == 1:
        r = s * 0.17
        return (shell(cx - r * 1.9, cy + r * 0.6, r, P["gold"]) + shell(cx, cy - r * 0.4, r * 1.15, "#ffd1dc") +
                shell(cx + r * 1.9, cy + r * 0.6, r, P["sea_light"]))
    c = s * 0.3
    return (card(cx - c * 1.2, cy - c * 0.7, c, False, -16) + card(cx - c * 0.5, cy - c * 0.8, c, True, 0) +
            card(cx + c * 0.2, cy - c * 0.7, c, False, 16))


def picture(kind, app, w, h):
    _, title, desc, _, _, (top, foot, accent) = app
    defs = vgrad("g", top, foot)
    body = f'<rect width="{w}" height="{h}" fill="url(#g)"/>' + bubbles(w, h, kind + 3)
    body += f'<ellipse cx="{w / 2}" cy="{h + h * 0.02}" rx="{w * 0.7}" ry="{h * 0.16}" fill="{INK}" opacity="0.25"/>'
    portrait = h > w
    s = min(w, h) * (0.9 if portrait else 0.7)
    mx, my = (w / 2, h * 0.5) if portrait else (w * 0.25, h * 0.55)
    body += f'<circle cx="{mx}" cy="{my}" r="{s * 0.5}" fill="#ffffff" opacity="0.16"/>'
    body += motif(kind, mx, my, s)
    tx = w / 2 if portrait else w * 0.7
    ty = h * 0.18 if portrait else h * 0.34
    room = w * (0.9 if portrait else 0.52)
    size = int(min(min(w, h) * (0.12 if portrait else 0.13), room / (0.66 * len(title))))
    body += label(tx, ty, size, title)
    body += label(tx, ty + size * 0.95, int(min(size * 0.42, room / (0.6 * len(desc)))), desc, fill=P["cream_light"], width=max(3, size // 16))
    bw, bh = min(w, h) * 0.62, min(w, h) * 0.15
    bx, by = tx - bw / 2, (h * 0.8 if portrait else h * 0.62)
    body += f'<rect x="{bx}" y="{by + bh * 0.1}" width="{bw}" height="{bh}" rx="{bh * 0.45}" fill="{INK}"/>'
    body += f'<rect x="{bx}" y="{by}" width="{bw}" height="{bh}" rx="{bh * 0.45}" fill="{P["green"]}" stroke="{INK}" stroke-width="6"/>'
    body += f'<rect x="{bx + bh * 0.3}" y="{by + bh * 0.12}" width="{bw - bh * 0.6}" height="{bh * 0.3}" rx="{bh * 0.15}" fill="#ffffff" opacity="0.3"/>'
    body += label(tx, by + bh * 0.68, int(bh * 0.46), "PLAY FREE")
    body += f'<circle cx="{tx + bw * 0.42}" cy="{by - bh * 0.05}" r="{bh * 0.3}" fill="{accent}" stroke="{INK}" stroke-width="5"/>'
    return svg(w, h, body, defs)


def icon(kind, app, s=256):
    _, title, _, _, _, (top, foot, _) = app
    defs = vgrad("g", top, foot)
    body = f'<rect x="6" y="10" width="{s - 12}" height="{s - 12}" rx="{s * 0.22}" fill="{INK}"/>'
    body += f'<rect x="6" y="4" width="{s - 12}" height="{s - 12}" rx="{s * 0.22}" fill="url(#g)" stroke="{INK}" stroke-width="8"/>'
    body += bubbles(s, s, kind)
    body += motif(kind, s / 2, s * 0.5, s * 0.8)
    return svg(s, s, body, defs)


def rasterise(svg_text, png_path):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg_text)
        tmp = f.name
    try:
        subprocess.run(["rsvg-convert", "-o", png_path, tmp], check=True)
    finally:
        os.unlink(tmp)


def main():
    if not shutil.which("rsvg-convert"):
        sys.exit("gen_xpromo: rsvg-convert is missing (apt-get install librsvg2-bin)")
    for sub in ("icon", "pic"):
        os.makedirs(os.path.join(ROOT, sub), exist_ok=True)
    catalogue = {"show": "true", "icon": [], "app": []}
    for kind, app in enumerate(APPS):
        bundle, title, desc, reward, priority, _ = app
        short = bundle.rsplit(".", 1)[1]
        rasterise(icon(kind, app), os.path.join(ROOT, "icon", short + ".png"))
        rasterise(picture(kind, app, 720, 1280), os.path.join(ROOT, "pic", short + "_p.png"))
        rasterise(picture(kind, app, 1280, 720), os.path.join(ROOT, "pic", short + "_l.png"))
        catalogue["icon"].append(f"{short}.png,{priority},{bundle}")
        catalogue["app"].append({
            "portrait_pic": [f"{short}_p.png,1"],
            "lanscape_pic": [f"{short}_l.png,1"],
            "url": "market://details?id=" + bundle,
            "priority": priority,
            "id": bundle,
            "title": title,
            "desc": desc,
            "reward": reward,
        })
    with open(os.path.join(ROOT, "normal.conf"), "w", encoding="utf-8") as f:
        json.dump(catalogue, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
