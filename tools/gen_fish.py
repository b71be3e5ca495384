#!/usr/bin/env python3
"""Draws the aquarium's fish pictures into assets/Fish/Sprites.

Each of the 24 kinds is written as SVG text here and rasterised with rsvg-convert
(Debian's librsvg2-bin) into a 512 x 256 PNG with a transparent ground: side view,
head to the right (+x), tail to the left, so a horizontal strip mesh can bend it
along x. PNG rather than SVG because the pictures use blur filters and clip paths
that the game's own SVG loader does not draw. Beside them: fish_art.json (per kind,
in 0..1 picture coordinates from the top left: the body's pivot, the mouth, the
"brain" point over the head, the axis the swim wave runs along and the drawn
creature's width/height), the floor shadow and the hunger bar.

All the creatures share one light from above and a little in front, one soft dark
outline, one eye. Run from the repository root:  python3 tools/gen_fish.py
(--sheet FILE also writes a contact sheet of all of them for looking at).
"""
import base64
import colorsys
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

W, H = 512, 256
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Fish", "Sprites")
CSV = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "csv", "FishConfig.csv")


# ---------------------------------------------------------------- colours

def rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(t):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in t)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return hexc(tuple(a[i] + (b[i] - a[i]) * t for i in range(3)))


def dark(c, t=0.45):
    """A shadow tone of c: darker and a little richer, warm hues turning towards red (not grey)."""
    r, g, b = (v / 255.0 for v in rgb(c))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    if 0.06 < h < 0.2:
        h -= 0.05 * t
    l *= 1 - t * 0.85
    s = min(1.0, s * (1 + t * 0.3)) if s > 0.08 else s
    return hexc(tuple(v * 255 for v in colorsys.hls_to_rgb(h, l, s)))


def light(c, t=0.4):
    return mix(c, "#ffffff", t)


# ---------------------------------------------------------------- curves

def smooth(points, closed=True, k=1.0):
    """A Catmull-Rom curve through points as an SVG path; a point (x, y, 'c') is a corner."""
    pts = [(p[0], p[1]) for p in points]
    corner = [len(p) > 2 and p[2] == "c" for p in points]
    n = len(pts)

    def tangent(i):
        if corner[i]:
            return (0.0, 0.0)
        if closed:
            a, b = pts[(i - 1) % n], pts[(i + 1) % n]
        else:
            a, b = pts[max(i - 1, 0)], pts[min(i + 1, n - 1)]
        return ((b[0] - a[0]) * k / 6.0, (b[1] - a[1]) * k / 6.0)

    d = "M%.1f %.1f" % pts[0]
    segs = n if closed else n - 1
    for s in range(segs):
        i, j = s, (s + 1) % n
        ti, tj = tangent(i), tangent(j)
        d += " C%.1f %.1f %.1f %.1f %.1f %.1f" % (pts[i][0] + ti[0], pts[i][1] + ti[1],
                                                  pts[j][0] - tj[0], pts[j][1] - tj[1], pts[j][0], pts[j][1])
    return d + (" Z" if closed else "")


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def along(poly, t):
    """The point at fraction t of a polyline's length."""
    lens = [math.dist(poly[i], poly[i + 1]) for i in range(len(poly) - 1)]
    total = sum(lens) or 1.0
    want = t * total
    for i, seg in enumerate(lens):
        if want <= seg or i == len(lens) - 1:
            return lerp(poly[i], poly[i + 1], 0 if seg == 0 else min(1.0, want / seg))
        want -= seg
    return poly[-1]


def ellipse_pts(cx, cy, rx, ry, n=12, rot=0.0):
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        c, s = math.cos(rot), math.sin(rot)
        out.append((cx + x * c - y * s, cy + x * s + y * c))
    return out


# ---------------------------------------------------------------- one picture

class Pic:
    """SVG layers of one creature: defs, then parts painted in order."""

    def __init__(self, name):
        self.name = name
        self.defs = []
        self.parts = []
        self.n = 0
        self.meta = {}
        self.fit = (1.0, 0.0, 0.0)  # scale, then shift, of the whole drawing

    def place(self, pt):
        s, tx, ty = self.fit
        return (pt[0] * s + tx, pt[1] * s + ty)

    def uid(self, p):
        self.n += 1
        return "%s%d" % (p, self.n)

    def add(self, s):
        self.parts.append(s)

    def lin(self, stops, x1, y1, x2, y2):
        i = self.uid("g")
        st = "".join('<stop offset="%.3f" stop-color="%s" stop-opacity="%.3f"/>' %
                     (o, c, a if a is not None else 1.0) for o, c, a in norm_stops(stops))
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%.1f" y1="%.1f" '
                         'x2="%.1f" y2="%.1f">%s</linearGradient>' % (i, x1, y1, x2, y2, st))
        return "url(#%s)" % i

    def rad(self, stops, cx, cy, r, fx=None, fy=None):
        i = self.uid("r")
        st = "".join('<stop offset="%.3f" stop-color="%s" stop-opacity="%.3f"/>' %
                     (o, c, a if a is not None else 1.0) for o, c, a in norm_stops(stops))
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%.1f" cy="%.1f" r="%.1f" '
                         'fx="%.1f" fy="%.1f">%s</radialGradient>' %
                         (i, cx, cy, r, cx if fx is None else fx, cy if fy is None else fy, st))
        return "url(#%s)" % i

    def blur(self, sd):
        i = self.uid("b")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%.2f"/></filter>' % (i, sd))
        return "url(#%s)" % i

    def clip(self, d):
        i = self.uid("c")
        ds = d if isinstance(d, (list, tuple)) else [d]
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (i, "".join('<path d="%s"/>' % x for x in ds)))
        return "url(#%s)" % i

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                '<defs>%s</defs><g transform="translate(%.2f %.2f) scale(%.4f)">%s</g></svg>\n' %
                (W, H, W, H, "".join(self.defs), self.fit[1], self.fit[2], self.fit[0], "".join(self.parts)))


def norm_stops(stops):
    out = []
    for s in stops:
        if len(s) == 2:
            out.append((s[0], s[1], None))
        else:
            out.append(s)
    return out


# ---------------------------------------------------------------- parts

def body_path(tops, bots, nose, ped_top, ped_bot):
    """Closed outline: peduncle top, along the back to the nose, back along the belly."""
    pts = [(ped_top[0], ped_top[1], "c")] + list(tops) + [nose] + list(reversed(bots)) + \
          [(ped_bot[0], ped_bot[1], "c")]
    return smooth(pts)


def shaded_body(pic, d, box, top, mid, belly, outline=None, sheen=0.35, rim=0.32, patterns=(), sheen_at=None):
    """Fills an outline with countershading, draws patterns inside it, rounds it with light and shadow.

    d may be a list of overlapping outlines: then their outline goes under the fill, so only the
    outside of the union shows."""
    x0, y0, x1, y1 = box
    ds = list(d) if isinstance(d, (list, tuple)) else [d]
    cl = pic.clip(ds)
    fill = pic.lin([(0, top), (0.45, mid), (1, belly)], 0, y0, 0, y1)
    if len(ds) > 1:
        for x in ds:
            outline_stroke(pic, x, outline or dark(mid, 0.55), 6.4)
    for x in ds:
        pic.add('<path d="%s" fill="%s"/>' % (x, fill))
    inner = "".join(patterns)
    # volume: a dark rim inside the outline, lighter top, darker belly edge
    shadow = dark(mid, 0.75)
    shade = pic.lin([(0, "#ffffff", 0.22), (0.35, "#ffffff", 0.0), (0.7, shadow, 0.0), (1, shadow, 0.35)],
                    0, y0, 0, y1)
    inner += '<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (x0 - 5, y0 - 5, x1 - x0 + 10, y1 - y0 + 10,
                                                                         shade)
    if rim > 0:
        inner += '<path d="%s" fill="none" stroke="%s" stroke-opacity="%.2f" stroke-width="22" filter="%s"/>' % (
            " ".join(ds), shadow, rim * 1.3, pic.blur(7))
    if sheen > 0:
        top_light = pic.lin([(0, "#ffffff", 0.55), (0.45, "#ffffff", 0.0)], 0, y0, 0, y1)
        inner += '<path d="%s" fill="none" stroke="%s" stroke-width="7" filter="%s"/>' % (
            " ".join(ds), top_light, pic.blur(1.6))
        sx, sy = sheen_at if sheen_at else (x0 + (x1 - x0) * 0.62, y0 + (y1 - y0) * 0.28)
        rx, ry = (x1 - x0) * 0.30, (y1 - y0) * 0.13
        inner += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#ffffff" opacity="%.2f" filter="%s"/>' % (
            sx, sy, rx, ry, sheen, pic.blur(max(4, ry * 0.6)))
    pic.add('<g clip-path="%s">%s</g>' % (cl, inner))
    if len(ds) == 1:
        outline_stroke(pic, ds[0], outline or dark(mid, 0.55))
    return cl


def outline_stroke(pic, d, colour, width=3.2, opacity=0.85):
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-opacity="%.2f" stroke-width="%.1f" '
            'stroke-linejoin="round" filter="%s"/>' % (d, colour, opacity, width, pic.blur(0.55)))


def fin(pic, root0, root1, edge, base, tip, rays=8, opacity=0.92, ray_colour=None, margin=None, margin_w=10,
        outline=None, tip_opacity=None, ray_w=1.5, extra=""):
    """A fin from a root segment (hidden under the body or not) out to an edge curve, with rays."""
    pts = [(root0[0], root0[1], "c")] + list(edge) + [(root1[0], root1[1], "c")]
    d = smooth(pts)
    rm = lerp(root0, root1, 0.5)
    far = max(edge, key=lambda q: math.dist(q[:2], rm))
    ta = opacity if tip_opacity is None else tip_opacity
    g = pic.lin([(0, base, opacity), (1, tip, ta)], rm[0], rm[1], far[0], far[1])
    cl = pic.clip(d)
    inner = '<path d="%s" fill="%s"/>' % (d, g)
    rc = ray_colour or dark(base, 0.35)
    edge_poly = [(p[0], p[1]) for p in edge]
    for i in range(1, rays):
        t = i / rays
        a = lerp(root0, root1, t)
        b = along(edge_poly, t)
        m = lerp(a, b, 0.5)
        inner += ('<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke="%s" stroke-opacity="0.45" '
                  'stroke-width="%.1f" stroke-linecap="round"/>' % (a[0], a[1], m[0] + (b[1] - a[1]) * 0.04,
                                                                   m[1] - (b[0] - a[0]) * 0.04, b[0], b[1], rc, ray_w))
    if margin:
        inner += '<path d="%s" fill="none" stroke="%s" stroke-width="%.1f"/>' % (d, margin, margin_w)
    inner += extra
    pic.add('<g clip-path="%s">%s</g>' % (cl, inner))
    outline_stroke(pic, d, outline or dark(base, 0.5), 2.4, 0.7)
    return d


def tube(centre, widths, cap=True):
    """A closed outline around a centre line, widths given per point (a tapering arm, a filament)."""
    n = len(centre)
    left, right = [], []
    for i in range(n):
        a, b = centre[max(i - 1, 0)], centre[min(i + 1, n - 1)]
        tx, ty = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(tx, ty) or 1.0
        nx, ny = -ty / ln, tx / ln
        w = widths[i] / 2
        left.append((centre[i][0] + nx * w, centre[i][1] + ny * w))
        right.append((centre[i][0] - nx * w, centre[i][1] - ny * w))
    a, b = centre[-2], centre[-1]
    ln = math.dist(a, b) or 1.0
    tip = (b[0] + (b[0] - a[0]) / ln * widths[-1] * 0.5, b[1] + (b[1] - a[1]) / ln * widths[-1] * 0.5)
    pts = left + ([tip] if cap else []) + list(reversed(right))
    return smooth(pts)


def pectoral(pic, x, y, length, angle, base, tip, rays=6, spread=58, opacity=0.8, tip_opacity=0.55, **kw):
    """A rounded fan fin from a short root at (x, y), pointing at angle degrees (0 = +x, 90 = down)."""
    a = math.radians(angle)
    wx, wy = -math.sin(a) * length * 0.13, math.cos(a) * length * 0.13
    root0, root1 = (x - wx, y - wy), (x + wx, y + wy)
    edge = []
    for i in range(7):
        t = i / 6.0
        th = a + math.radians(spread) * (t - 0.5)
        r = length * (0.5 + 0.5 * math.sin(math.pi * t) ** 0.6)
        edge.append((x + r * math.cos(th), y + r * math.sin(th)))
    # the edge runs from the root0 side to the root1 side
    if math.dist(edge[0], root0) > math.dist(edge[-1], root0):
        edge.reverse()
    return fin(pic, root0, root1, edge, base, tip, rays=rays, opacity=opacity, tip_opacity=tip_opacity, **kw)


def eye(pic, x, y, r, iris="#d9a441", ring=None):
    if ring:
        pic.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" opacity="0.8"/>' % (x, y, r * 1.25, ring))
    pic.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" filter="%s" opacity="0.45"/>' % (
        x, y + r * 0.12, r * 1.15, "#0a1020", pic.blur(r * 0.12)))
    pic.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (
        x, y, r, pic.rad([(0, light(iris, 0.35)), (0.7, iris), (1, dark(iris, 0.5))], x, y, r, x + r * 0.2,
                         y + r * 0.25)))
    pic.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#0c0f17"/>' % (x + r * 0.06, y, r * 0.62))
    pic.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#ffffff" opacity="0.95"/>' % (x + r * 0.3, y - r * 0.3,
                                                                                       r * 0.26))
    pic.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#ffffff" opacity="0.55"/>' % (x - r * 0.22, y + r * 0.3,
                                                                                       r * 0.11))


def line(pic, d, colour, width=2.5, opacity=0.5):
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-opacity="%.2f" stroke-width="%.1f" '
            'stroke-linecap="round" stroke-linejoin="round"/>' % (d, colour, opacity, width))


def gill(pic, x, y0, y1, colour, bulge=14, width=2.6, opacity=0.4):
    line(pic, "M%.1f %.1f Q%.1f %.1f %.1f %.1f" % (x, y0, x - bulge, (y0 + y1) / 2, x, y1), colour, width, opacity)


def scales(pic, box, colour, size=18, opacity=0.18, width=1.4):
    """Rows of scale arcs over a box (the caller clips them to the body)."""
    x0, y0, x1, y1 = box
    out = ""
    row = 0
    y = y0
    while y < y1 + size:
        off = (size / 2) if row % 2 else 0
        x = x0 - size + off
        while x < x1 + size:
            out += "M%.1f %.1f A%.1f %.1f 0 0 0 %.1f %.1f " % (x, y - size * 0.5, size * 0.55, size * 0.55, x,
                                                              y + size * 0.5)
            x += size
        y += size * 0.8
        row += 1
    return ('<path d="%s" fill="none" stroke="%s" stroke-opacity="%.2f" stroke-width="%.1f"/>' %
            (out, colour, opacity, width))


def spots(pts, colour, opacity=1.0, blur=None):
    f = ' filter="%s"' % blur if blur else ""
    return "".join('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" opacity="%.2f"%s/>' %
                   (p[0], p[1], p[2], p[3] if len(p) > 3 else p[2], colour, opacity, f) for p in pts)


def band(x_top, x_bot, y_top, y_bot, width, fill, edge=None, edge_w=6, bend=0.0, bulge=0.0):
    """A band across the body between two edge curves; bulge pushes its middle forward."""
    hw = width / 2
    ym = (y_top + y_bot) / 2
    xm = (x_top + x_bot) / 2 + bend
    left = [(x_top - hw, y_top), (xm - hw + bulge, ym), (x_bot - hw, y_bot)]
    right = [(x_bot + hw, y_bot), (xm + hw + bulge, ym), (x_top + hw, y_top)]
    d = smooth([(left[0][0], left[0][1], "c"), left[1], (left[2][0], left[2][1], "c"),
                (right[0][0], right[0][1], "c"), right[1], (right[2][0], right[2][1], "c")])
    s = ""
    if edge:
        s += '<path d="%s" fill="%s" stroke="%s" stroke-width="%.1f" stroke-linejoin="round"/>' % (d, fill, edge,
                                                                                                 edge_w * 2)
    s += '<path d="%s" fill="%s"/>' % (d, fill)
    return s


def mouth(pic, x, y, colour, size=10, up=0.0):
    line(pic, "M%.1f %.1f Q%.1f %.1f %.1f %.1f" % (x, y, x - size * 0.5, y + size * 0.45 - up, x - size, y + size * 0.1
                                                   - up), colour, 2.4, 0.65)


def fish_meta(pic, pivot, mouth_at, brain, axis="x"):
    pic.meta = {"pivot": pivot, "mouth": mouth_at, "brain": brain, "bendAxis": axis}


# ---------------------------------------------------------------- the kinds

KINDS = {}


def kind(fn):
    KINDS["fish_" + fn.__name__] = fn
    return fn


@kind
def clownfish(p):
    orange, deep, pale = "#f47a1f", "#e0540c", "#ffae52"
    ink, white = "#17120f", "#fbfaf4"
    fin(p, (172, 98), (372, 62), [(166, 74), (186, 44), (226, 30), (262, 42), (284, 40), (312, 30), (342, 36),
                                  (364, 52)], orange, pale, rays=12, margin=ink, margin_w=13)
    fin(p, (168, 166), (258, 190), [(160, 190), (180, 218), (214, 226), (246, 208)], orange, pale, rays=7,
        margin=ink, margin_w=13)
    fin(p, (146, 106), (146, 150), [(112, 90), (72, 68), (34, 82), (20, 128), (34, 174), (72, 190), (112, 166)],
        orange, pale, rays=10, margin=ink, margin_w=13)
    tops = [(200, 82), (290, 50), (372, 52), (432, 76), (470, 104)]
    bots = [(200, 176), (290, 206), (372, 202), (432, 182), (472, 158)]
    d = body_path(tops, bots, (488, 132), (132, 110), (132, 148))
    pats = [band(398, 386, 30, 226, 30, white, ink, 4, bend=-14),
            band(292, 282, 30, 226, 32, white, ink, 4, bulge=22),
            band(156, 152, 80, 180, 18, white, ink, 4)]
    shaded_body(p, d, (132, 50, 488, 206), deep, orange, pale, outline="#3a1606", patterns=pats)
    fin(p, (346, 196), (368, 194), [(336, 218), (350, 234), (368, 214)], orange, pale, rays=4, margin=ink,
        margin_w=8)
    pectoral(p, 382, 150, 46, 160, orange, pale, rays=5, opacity=0.95, tip_opacity=0.85)
    eye(p, 436, 112, 15, iris="#c2661c")
    mouth(p, 486, 140, "#4a1c08", 12)
    fish_meta(p, (300, 130), (488, 138), (420, 52))


@kind
def bluetang(p):
    blue, deep, pale = "#2a78e0", "#1548a8", "#5aa6f2"
    ink, yellow = "#0d1426", "#ffd21f"
    fin(p, (150, 104), (440, 74), [(138, 88), (168, 54), (228, 30), (308, 20), (380, 26), (430, 46)],
        blue, pale, rays=14, margin=ink, margin_w=7)
    fin(p, (150, 154), (370, 208), [(138, 172), (168, 206), (228, 232), (300, 240), (352, 228)],
        blue, pale, rays=11, margin=ink, margin_w=7)
    fin(p, (132, 110), (132, 148), [(104, 94), (58, 66), (22, 52, "c"), (44, 129), (22, 206, "c"), (58, 192),
                                    (104, 164)], yellow, "#ffe878", rays=9, margin="#1d2a4a", margin_w=5,
        outline="#5a4a08")
    tops = [(180, 88), (250, 56), (330, 44), (400, 52), (450, 78), (478, 102)]
    bots = [(180, 170), (250, 206), (330, 218), (400, 202), (448, 172), (476, 140)]
    d = body_path(tops, bots, (492, 120), (122, 112), (122, 146))
    palette = smooth([(424, 98), (392, 76), (320, 62), (240, 70), (178, 98), (126, 112), (126, 142), (168, 138),
                      (230, 150), (276, 162), (318, 150), (350, 124), (392, 112)])
    pats = ['<path d="%s" fill="%s"/>' % (palette, ink),
            '<ellipse cx="282" cy="113" rx="52" ry="21" fill="%s" transform="rotate(-8 282 113)"/>' % blue,
            '<path d="M122 112 L160 122 L160 136 L122 146 Z" fill="%s"/>' % yellow]
    shaded_body(p, d, (122, 44, 492, 218), deep, blue, pale, outline="#0a1a40", patterns=pats)
    pectoral(p, 398, 150, 44, 165, yellow, "#fff0a0", rays=5, opacity=0.9, tip_opacity=0.8, outline="#6a5a10")
    eye(p, 440, 100, 13, iris="#2a3450")
    mouth(p, 490, 126, "#0a1a40", 9)
    fish_meta(p, (310, 130), (492, 124), (430, 48))


@kind
def yellowtang(p):
    yellow, deep, pale = "#ffd21f", "#f0a800", "#fff08a"
    fin(p, (150, 104), (404, 64), [(138, 80), (166, 40), (220, 14), (290, 8), (352, 16), (398, 40)],
        yellow, pale, rays=14, tip_opacity=0.85)
    fin(p, (150, 152), (384, 198), [(138, 176), (166, 214), (220, 242), (290, 248), (352, 232)],
        yellow, pale, rays=12, tip_opacity=0.85)
    fin(p, (140, 110), (140, 146), [(110, 94), (72, 72), (38, 74), (28, 128), (38, 182), (72, 184), (110, 162)],
        yellow, pale, rays=9, tip_opacity=0.8)
    tops = [(190, 80), (260, 40), (330, 36), (388, 54), (420, 80), (452, 100), (476, 110)]
    bots = [(190, 176), (260, 214), (330, 220), (388, 198), (424, 166), (456, 140), (478, 126)]
    d = body_path(tops, bots, (494, 117), (132, 112), (132, 144))
    pats = [spots([(162, 128, 11, 5)], "#ffffff", 0.95)]
    shaded_body(p, d, (132, 36, 494, 220), deep, yellow, pale, outline="#6a4a00", patterns=pats)
    pectoral(p, 390, 148, 42, 165, yellow, pale, rays=5)
    eye(p, 430, 96, 13, iris="#3a2a10")
    mouth(p, 492, 121, "#7a5200", 8)
    fish_meta(p, (300, 128), (494, 119), (420, 40))


@kind
def neontetra(p):
    olive, silver, white = "#6d7a62", "#bcc7c6", "#f2f4f0"
    clear, cleart = "#dde8ec", "#eef6f8"
    fin(p, (262, 96), (306, 92), [(258, 70), (270, 54), (288, 56), (304, 74)], clear, cleart, rays=4, opacity=0.6,
        tip_opacity=0.3, outline="#8a9aa0")
    fin(p, (194, 112), (214, 106), [(194, 96), (206, 94)], clear, cleart, rays=1, opacity=0.55, outline="#8a9aa0")
    fin(p, (214, 156), (300, 170), [(210, 180), (240, 192), (282, 190), (302, 178)], clear, cleart, rays=7,
        opacity=0.5, tip_opacity=0.25, outline="#8a9aa0")
    fin(p, (160, 114), (160, 142), [(128, 102), (70, 72), (30, 58, "c"), (62, 128), (30, 198, "c"), (70, 184),
                                    (128, 154)], "#e8b0b0", cleart, rays=9, opacity=0.6, tip_opacity=0.25,
        outline="#8a9aa0")
    tops = [(220, 98), (300, 82), (380, 84), (440, 96), (474, 110)]
    bots = [(220, 160), (300, 176), (380, 176), (440, 164), (476, 146)]
    d = body_path(tops, bots, (492, 128), (150, 114), (150, 142))
    neon = "M476 114 C420 106 320 102 240 110 C200 114 170 120 150 122"
    red = smooth([(150, 128, "c"), (230, 124), (300, 124), (350, 128), (372, 142), (330, 170), (260, 174),
                  (200, 160), (150, 148, "c")])
    g = p.lin([(0, "#1e62ff"), (0.5, "#22c4ff"), (1, "#4ef6ff")], 150, 0, 476, 0)
    pats = ['<path d="%s" fill="#e8262e"/>' % red,
            '<path d="%s" fill="#ff6a5a" opacity="0.5" filter="%s"/>' % (red, p.blur(4)),
            '<path d="%s" fill="none" stroke="#5af0ff" stroke-width="24" opacity="0.45" filter="%s"/>' % (
                neon, p.blur(6)),
            '<path d="%s" fill="none" stroke="%s" stroke-width="15" stroke-linecap="round"/>' % (neon, g),
            '<path d="M470 110 C420 103 330 99 250 106" fill="none" stroke="#dfffff" stroke-width="3" '
            'opacity="0.7" stroke-linecap="round"/>']
    shaded_body(p, d, (150, 82, 492, 176), olive, silver, white, outline="#2a3438", patterns=pats, sheen=0.25)
    pectoral(p, 410, 152, 32, 160, clear, cleart, rays=4, opacity=0.55, tip_opacity=0.3, outline="#8a9aa0")
    eye(p, 452, 120, 15, iris="#7fa8c0", ring="#3ad8ff")
    mouth(p, 490, 134, "#3a4448", 9)
    fish_meta(p, (320, 128), (492, 131), (440, 80))


@kind
def guppy(p):
    body, top, belly = "#b4ccc4", "#5e7e80", "#f4eee0"
    dots = spots([(120, 70, 6), (90, 110, 7), (70, 160, 6), (130, 200, 7), (160, 104, 5), (150, 160, 5),
                  (60, 60, 5), (50, 200, 5), (110, 136, 6), (180, 130, 4)], "#1a1030", 0.55)
    fin(p, (252, 110), (252, 150), [(218, 90), (150, 40), (84, 12), (34, 26), (14, 128), (34, 230), (84, 244),
                                    (150, 216), (218, 166)], "#ff8a2a", "#5a3ad8", rays=18, opacity=0.95,
        tip_opacity=0.85, extra=dots, outline="#3a1a50")
    fin(p, (292, 100), (352, 88), [(282, 80), (248, 48), (270, 38), (330, 62)], "#f0a040", "#4a6ae0", rays=6,
        opacity=0.9, tip_opacity=0.7, outline="#3a2a40")
    tops = [(290, 100), (360, 86), (420, 90), (460, 104)]
    bots = [(290, 160), (360, 174), (420, 170), (462, 150)]
    d = body_path(tops, bots, (490, 124), (242, 114), (242, 146))
    pats = [spots([(350, 124, 60, 22)], "#6ae0d0", 0.45, p.blur(8)),
            spots([(300, 134, 20, 13), (258, 124, 8, 6)], "#ff7a2a", 0.9, p.blur(2)),
            spots([(340, 108, 18, 9), (282, 118, 9, 7)], "#3a6ae8", 0.8, p.blur(2)),
            spots([(262, 140, 6, 5), (318, 150, 5)], "#1a1030", 0.5)]
    shaded_body(p, d, (242, 86, 490, 174), top, body, belly, outline="#2a3020", patterns=pats)
    pectoral(p, 410, 146, 30, 160, "#e8e0c8", "#ffffff", rays=4, opacity=0.6, tip_opacity=0.35)
    fin(p, (330, 166), (344, 170), [(322, 186), (338, 192)], "#e8e0c8", "#ffffff", rays=2, opacity=0.6)
    eye(p, 456, 114, 12, iris="#c8b060")
    mouth(p, 489, 128, "#3a3a28", 8)
    fish_meta(p, (330, 130), (490, 126), (440, 80))


@kind
def angelfish(p):
    silver, top, belly = "#e2e6e9", "#a9b2ba", "#f8f7f2"
    ink = "#1c1f26"

    def stripes():
        return band(352, 336, -10, 270, 26, ink) + band(252, 236, -10, 270, 22, ink)

    fin(p, (200, 100), (372, 52), [(188, 80), (168, 40), (150, 6, "c"), (206, 14), (272, 24), (342, 38)],
        silver, "#ffffff", rays=10, opacity=0.92, tip_opacity=0.65, extra=stripes(), outline="#4a5058")
    fin(p, (200, 156), (362, 204), [(188, 180), (166, 222), (150, 252, "c"), (204, 246), (272, 232), (338, 218)],
        silver, "#ffffff", rays=10, opacity=0.92, tip_opacity=0.65, extra=stripes(), outline="#4a5058")
    fin(p, (176, 116), (176, 142), [(146, 98), (86, 72), (40, 56, "c"), (62, 129), (40, 202, "c"), (86, 186),
                                    (146, 160)], silver, "#ffffff", rays=10, opacity=0.75, tip_opacity=0.35,
        extra=band(170, 168, 40, 220, 10, ink), outline="#4a5058")
    tops = [(220, 88), (290, 54), (350, 48), (400, 66), (432, 92)]
    bots = [(220, 170), (290, 204), (350, 206), (400, 184), (432, 150)]
    d = body_path(tops, bots, (452, 118), (166, 118), (166, 140))
    pats = [band(420, 408, 20, 240, 14, ink), stripes(), band(186, 184, 60, 200, 12, ink),
            spots([(330, 80, 50, 18)], "#e8c070", 0.35, p.blur(8))]
    shaded_body(p, d, (166, 48, 452, 206), top, silver, belly, outline="#2a2e36", patterns=pats)
    p.add('<path d="%s" fill="#e6e8ea" opacity="0.9"/>' % tube([(376, 196), (360, 222), (344, 246), (336, 252)],
                                                                [9, 6, 3, 1.5]))
    outline_stroke(p, tube([(376, 196), (360, 222), (344, 246), (336, 252)], [9, 6, 3, 1.5]), "#4a5058", 1.6, 0.7)
    pectoral(p, 392, 140, 36, 165, silver, "#ffffff", rays=4, opacity=0.6, tip_opacity=0.3)
    eye(p, 422, 104, 12, iris="#c8402a")
    mouth(p, 450, 124, "#3a3a40", 8)
    fish_meta(p, (310, 128), (452, 121), (400, 44))


@kind
def betta(p):
    red, deep, pale = "#cc1a3e", "#8e0a26", "#ef5a6a"
    violet = "#5a2ac8"
    frill = lambda pts: pts
    fin(p, (226, 114), (226, 146), frill([(196, 92), (150, 50), (90, 18), (44, 30), (16, 66), (8, 110), (20, 128),
                                          (8, 150), (16, 196), (44, 228), (90, 240), (150, 212), (196, 168)]),
        red, violet, rays=20, opacity=0.95, tip_opacity=0.8, outline="#3a0820", ray_w=1.2)
    fin(p, (250, 108), (344, 94), [(232, 92), (190, 50), (150, 16), (196, 8), (262, 24), (320, 56)],
        red, violet, rays=12, opacity=0.95, tip_opacity=0.8, outline="#3a0820", ray_w=1.2)
    fin(p, (240, 150), (404, 164), [(222, 172), (176, 220), (120, 250), (196, 252), (270, 246), (340, 226),
                                    (384, 200)], red, violet, rays=16, opacity=0.95, tip_opacity=0.8,
        outline="#3a0820", ray_w=1.2)
    tops = [(260, 104), (330, 92), (400, 94), (450, 108)]
    bots = [(260, 158), (330, 170), (400, 166), (452, 150)]
    d = body_path(tops, bots, (488, 124), (216, 116), (216, 144))
    pats = [scales(p, (216, 90, 488, 170), "#6a8aff", 14, 0.35, 1.6)]
    shaded_body(p, d, (216, 90, 488, 170), deep, red, pale, outline="#3a0820", patterns=pats)
    t = tube([(410, 160), (404, 190), (394, 222), (386, 244)], [12, 8, 5, 2])
    p.add('<path d="%s" fill="%s" opacity="0.95"/>' % (t, p.lin([(0, red), (1, violet)], 0, 160, 0, 244)))
    outline_stroke(p, t, "#3a0820", 1.8, 0.7)
    pectoral(p, 416, 138, 30, 165, pale, "#ffc0c8", rays=4, opacity=0.6, tip_opacity=0.3)
    eye(p, 454, 114, 11, iris="#3a1020")
    mouth(p, 487, 128, "#4a0a18", 8)
    fish_meta(p, (340, 130), (488, 127), (440, 84))


@kind
def goldfish(p):
    orange, deep, pale = "#f98c1e", "#e2600e", "#ffc450"
    tail_b, tail_t = "#f8902a", "#ffd890"
    fin(p, (236, 114), (236, 134), [(204, 92), (160, 48), (104, 18), (52, 22), (36, 60), (68, 100), (120, 128)],
        "#f07a20", "#ffb050", rays=10, opacity=0.85, tip_opacity=0.7, outline="#7a3008")
    fin(p, (236, 130), (236, 150), [(120, 128), (68, 156), (36, 196), (52, 236), (104, 238), (160, 208),
                                    (204, 166)], "#f07a20", "#ffb050", rays=10, opacity=0.85, tip_opacity=0.7,
        outline="#7a3008")
    fin(p, (236, 112), (236, 132), [(206, 98), (170, 66), (120, 44), (80, 48), (70, 80), (104, 112), (150, 130)],
        tail_b, tail_t, rays=8, opacity=0.9, tip_opacity=0.6, outline="#7a3008")
    fin(p, (236, 130), (236, 150), [(150, 130), (104, 150), (70, 180), (80, 212), (120, 214), (170, 190),
                                    (206, 160)], tail_b, tail_t, rays=8, opacity=0.9, tip_opacity=0.6,
        outline="#7a3008")
    fin(p, (272, 92), (384, 62), [(262, 70), (270, 30), (310, 12), (362, 22), (392, 44)], orange, tail_t, rays=9,
        opacity=0.95, tip_opacity=0.7)
    fin(p, (262, 168), (300, 186), [(250, 192), (262, 214), (292, 210)], orange, tail_t, rays=4, opacity=0.9)
    tops = [(262, 92), (320, 62), (390, 58), (440, 80), (470, 108)]
    bots = [(262, 170), (320, 202), (390, 206), (440, 188), (474, 160)]
    d = body_path(tops, bots, (486, 134), (226, 116), (226, 146))
    pats = [scales(p, (226, 58, 486, 206), "#a04008", 20, 0.22, 1.6),
            scales(p, (226, 60, 486, 206), "#fff0a0", 20, 0.2, 1.0).replace("A", "A", 1),
            spots([(380, 170, 60, 26)], "#fff0c0", 0.35, p.blur(10))]
    shaded_body(p, d, (226, 58, 486, 206), deep, orange, pale, outline="#6a2806", patterns=pats)
    fin(p, (348, 196), (372, 198), [(334, 220), (348, 238), (372, 222)], orange, tail_t, rays=4, opacity=0.9)
    pectoral(p, 408, 160, 42, 150, orange, tail_t, rays=5, opacity=0.85, tip_opacity=0.6)
    eye(p, 448, 118, 15, iris="#e0a020")
    mouth(p, 485, 140, "#7a3008", 9)
    fish_meta(p, (330, 132), (486, 138), (420, 56))


@kind
def molly(p):
    white, top, belly = "#f1f1eb", "#d2d4d0", "#fcfbf5"
    ink = "#18181c"
    rng = Rng(9)
    fin_dots = spots([(rng.uniform(150, 390), rng.uniform(10, 90), rng.uniform(3, 7)) for _ in range(26)], ink, 0.85)
    fin(p, (202, 94), (384, 74), [(190, 72), (206, 30), (250, 12), (312, 12), (362, 28), (388, 52)],
        white, "#fff8d0", rays=12, opacity=0.95, tip_opacity=0.8, extra=fin_dots, outline="#3a3a3a")
    fin(p, (250, 184), (322, 190), [(240, 210), (270, 224), (312, 212)], white, "#fff8d0", rays=5, opacity=0.9,
        outline="#3a3a3a")
    tail_dots = spots([(rng.uniform(30, 150), rng.uniform(70, 190), rng.uniform(3, 7)) for _ in range(18)], ink, 0.85)
    fin(p, (160, 110), (160, 148), [(130, 88), (80, 62), (36, 76), (22, 128), (36, 180), (80, 194), (130, 168)],
        white, "#ffe680", rays=10, opacity=0.95, tip_opacity=0.85, extra=tail_dots, outline="#3a3a3a")
    tops = [(220, 88), (300, 72), (380, 76), (440, 88), (474, 104)]
    bots = [(220, 170), (300, 192), (380, 190), (440, 172), (476, 136)]
    d = body_path(tops, bots, (494, 114), (150, 112), (150, 146))
    body_dots = []
    while len(body_dots) < 34:
        x, y = rng.uniform(160, 470), rng.uniform(74, 188)
        if math.dist((x, y), (446, 104)) > 26 and math.dist((x, y), (490, 114)) > 18:
            body_dots.append((x, y, rng.uniform(4, 10), rng.uniform(3, 8)))
    pats = [spots(body_dots, ink, 0.9), spots([(420, 150, 40, 16)], "#fff2c0", 0.4, p.blur(8))]
    shaded_body(p, d, (150, 72, 494, 192), top, white, belly, outline="#2a2a30", patterns=pats)
    pectoral(p, 408, 148, 38, 162, white, "#ffffff", rays=5, opacity=0.7, tip_opacity=0.4)
    eye(p, 446, 104, 13, iris="#3a3020")
    mouth(p, 492, 112, "#3a3a3a", 8, up=4)
    fish_meta(p, (320, 130), (494, 113), (430, 66))


class Rng:
    """A small seeded generator, the same on every machine, so reruns draw the same spots."""

    def __init__(self, seed):
        self.s = seed * 2654435761 % 4294967296 or 1

    def next(self):
        self.s = (1103515245 * self.s + 12345) % 2147483648
        return self.s / 2147483648.0

    def uniform(self, a, b):
        return a + (b - a) * self.next()


@kind
def discus(p):
    red, deep, pale = "#e05a2c", "#b0301c", "#f49048"
    teal = "#3cc9d6"
    waves = ""
    for i in range(13):
        y = 20 + i * 18
        pts = [(x, y + 5 * math.sin(x / 22.0 + i * 1.3)) for x in range(90, 480, 14)]
        waves += '<path d="%s" fill="none" stroke="%s" stroke-width="5.5" stroke-linecap="round" opacity="0.9"/>' % (
            smooth(pts, closed=False), teal)
    bars = "".join(band(x, x - 6, 0, 256, 14, "#5a1408") for x in (180, 230, 280, 330, 380))
    bars = '<g opacity="0.22">%s</g>' % bars
    fin(p, (150, 110), (412, 70), [(140, 92), (160, 56), (220, 24), (300, 12), (370, 20), (414, 48)],
        red, teal, rays=14, opacity=0.95, tip_opacity=0.9, extra=waves, outline="#4a1208")
    fin(p, (150, 146), (402, 196), [(140, 166), (160, 204), (220, 234), (300, 246), (366, 234), (402, 214)],
        red, teal, rays=14, opacity=0.95, tip_opacity=0.9, extra=waves, outline="#4a1208")
    fin(p, (140, 116), (140, 142), [(112, 100), (72, 90), (50, 129), (72, 168), (112, 158)], pale, "#ffd0a0",
        rays=6, opacity=0.7, tip_opacity=0.4, outline="#4a1208")
    tops = [(170, 96), (230, 58), (300, 40), (370, 46), (420, 74), (446, 104)]
    bots = [(170, 162), (230, 200), (300, 218), (370, 212), (420, 184), (448, 152)]
    d = body_path(tops, bots, (458, 128), (132, 118), (132, 140))
    shaded_body(p, d, (132, 40, 458, 218), deep, red, pale, outline="#4a1208", patterns=[waves, bars])
    pectoral(p, 384, 144, 38, 165, pale, "#ffd0a0", rays=5, opacity=0.6, tip_opacity=0.35)
    eye(p, 418, 106, 12, iris="#d8281a")
    mouth(p, 457, 132, "#4a1208", 8)
    fish_meta(p, (300, 128), (458, 131), (400, 46))


@kind
def pufferfish(p):
    tan, deep, pale = "#d8b860", "#a8842e", "#f8f2de"
    # spines stand out of the outline all round
    spines = ""
    for i in range(40):
        a = 2 * math.pi * i / 40
        cx, cy, rx, ry = 300, 130, 172, 98
        x, y = cx + rx * math.cos(a), cy + ry * math.sin(a)
        if x < 150:
            continue
        nx, ny = math.cos(a) / rx, math.sin(a) / ry
        ln = math.hypot(nx, ny)
        nx, ny = nx / ln, ny / ln
        spines += "M%.1f %.1f L%.1f %.1f " % (x - nx * 6, y - ny * 6, x + nx * 12, y + ny * 12)
    line(p, spines, "#6a5020", 3.2, 0.85)
    fin(p, (140, 116), (140, 144), [(112, 96), (70, 84), (52, 130), (70, 176), (112, 164)], tan, "#f8e8b0",
        rays=7, opacity=0.85, tip_opacity=0.55, outline="#5a4010")
    fin(p, (178, 90), (220, 66), [(168, 66), (176, 44), (206, 44)], tan, "#f8e8b0", rays=4, opacity=0.85)
    fin(p, (178, 170), (220, 196), [(168, 194), (176, 216), (206, 218)], pale, "#ffffff", rays=4, opacity=0.75)
    tops = [(170, 92), (230, 52), (300, 34), (370, 38), (430, 62), (468, 98), (482, 122)]
    bots = [(170, 168), (230, 208), (300, 228), (370, 224), (430, 202), (470, 174), (484, 154)]
    d = body_path(tops, bots, (488, 138), (130, 118), (130, 142))
    rng = Rng(11)
    dots = []
    while len(dots) < 34:
        x, y = rng.uniform(150, 470), rng.uniform(30, 150)
        if (x - 412) ** 2 + (y - 100) ** 2 > 34 ** 2:
            dots.append((x, y, rng.uniform(4, 8)))
    belly = p.lin([(0, pale, 0.0), (0.3, pale, 1.0), (1, "#ffffff", 1.0)], 0, 140, 0, 210)
    pats = [spots(dots, "#5a3a14", 0.7),
            '<path d="M100 150 C200 170 360 170 500 140 L500 260 L100 260 Z" fill="%s"/>' % belly]
    shaded_body(p, d, (130, 34, 484, 228), deep, tan, tan, outline="#4a3410", patterns=pats)
    pectoral(p, 376, 144, 44, 170, tan, "#f8e8b0", rays=6, opacity=0.85, tip_opacity=0.6)
    eye(p, 412, 100, 20, iris="#4aa05a", ring="#f0e8c8")
    p.add('<ellipse cx="480" cy="140" rx="8" ry="6" fill="#c88a5a" stroke="#5a3010" stroke-width="1.5" '
          'stroke-opacity="0.6"/>')
    fish_meta(p, (300, 130), (486, 140), (400, 36))


@kind
def butterflyfish(p):
    white, top, belly = "#f8f6ee", "#e2ded0", "#fffdf6"
    yellow, ink = "#ffd21f", "#17181d"
    yellow_rear = smooth([(120, 20), (300, 20), (250, 110), (200, 260), (120, 260)])
    chevrons = ""
    for i in range(12):
        x = 200 + i * 22
        chevrons += "M%d 20 L%d 120 L%d 240 " % (x + 40, x, x + 40)
    fin(p, (166, 100), (402, 62), [(150, 84), (160, 54), (200, 34), (270, 22), (340, 26), (396, 42)],
        yellow, "#fff3a0", rays=14, margin=ink, margin_w=6, outline="#5a4a08",
        extra='<circle cx="212" cy="62" r="17" fill="#ffffff"/><circle cx="212" cy="62" r="13" fill="%s"/>' % ink)
    p.add('<path d="%s" fill="%s" opacity="0.9"/>' % (tube([(162, 56), (130, 58), (100, 70), (80, 84)], [8, 5, 3, 1.5]),
                                                     yellow))
    fin(p, (160, 150), (344, 206), [(150, 170), (170, 206), (230, 232), (300, 228), (344, 216)], yellow, "#fff3a0",
        rays=10, margin=ink, margin_w=6, outline="#5a4a08")
    fin(p, (146, 112), (146, 144), [(122, 96), (82, 84), (60, 128), (82, 172), (122, 160)], yellow, "#fff8d0",
        rays=6, opacity=0.9, tip_opacity=0.5, outline="#5a4a08")
    tops = [(190, 84), (250, 50), (320, 40), (380, 54), (420, 80), (452, 104), (478, 118)]
    bots = [(190, 172), (250, 204), (320, 214), (380, 198), (420, 170), (452, 146), (478, 134)]
    d = body_path(tops, bots, (496, 126), (138, 114), (138, 142))
    pats = ['<path d="%s" fill="none" stroke="#6a6450" stroke-width="2.2" opacity="0.45"/>' % chevrons,
            '<path d="%s" fill="%s" filter="%s"/>' % (yellow_rear, yellow, p.blur(6)),
            band(432, 428, 20, 240, 18, ink)]
    shaded_body(p, d, (138, 40, 496, 214), top, white, belly, outline="#3a3628", patterns=pats)
    pectoral(p, 392, 146, 38, 165, "#ffffff", "#ffffff", rays=5, opacity=0.6, tip_opacity=0.3)
    eye(p, 432, 102, 10, iris="#3a3020")
    mouth(p, 495, 129, "#3a3628", 7)
    fish_meta(p, (310, 128), (496, 128), (420, 46))


@kind
def seahorse(p):
    gold, deep, pale = "#f4a43a", "#cf6a16", "#ffd27a"
    fin(p, (258, 124), (250, 162), [(226, 118), (212, 138), (220, 164)], "#ffe0a0", "#ffffff", rays=7,
        opacity=0.65, tip_opacity=0.35, outline="#8a5010")
    skull = smooth([(270, 58), (274, 38), (290, 26), (312, 26), (330, 38), (338, 54), (330, 70), (306, 78),
                    (284, 76)])
    snout = tube([(326, 58), (352, 64), (380, 70)], [20, 12, 11], cap=False)
    lip = smooth([(378, 62), (386, 62), (388, 72), (386, 80), (378, 78)])
    crown = smooth([(286, 34, "c"), (288, 16), (294, 10, "c"), (298, 20), (304, 12, "c"), (308, 22), (314, 16, "c"),
                    (314, 32, "c")])
    trunk = tube([(290, 64), (284, 96), (290, 132), (300, 162), (294, 186)], [44, 56, 70, 60, 40])
    tail = tube([(292, 182), (272, 204), (262, 226), (270, 244), (290, 248), (304, 236), (298, 222), (286, 224)],
                [38, 28, 21, 16, 12, 9, 6, 4])
    rings = ""
    for k, y in enumerate(range(96, 192, 11)):
        rings += "M236 %d Q292 %d 352 %d " % (y, y + 9, y - 3)
    rings_t = "".join("M%.1f %.1f l%.1f %.1f " % (x, y, dx, dy) for x, y, dx, dy in
                      [(258, 198, 28, 14), (248, 214, 28, 4), (248, 230, 24, -6), (264, 244, 12, 12),
                       (284, 240, 0, 16), (300, 232, -10, 10)])
    knobs = [(258 - 2 * math.sin(k), 92 + k * 11) for k in range(8)]
    pats = ['<path d="%s" fill="none" stroke="%s" stroke-width="3" opacity="0.5"/>' % (rings + rings_t, deep),
            spots([(k[0] + 10, k[1], 4) for k in knobs], pale, 0.8),
            spots([(322, 118, 4), (330, 146, 3), (306, 108, 3), (316, 170, 3), (296, 46, 3), (352, 64, 2.5)],
                  "#fff4d0", 0.9)]
    shaded_body(p, [trunk, tail, skull, snout, lip, crown], (236, 10, 390, 248), deep, gold, pale,
                outline="#6a3a08", patterns=pats, rim=0.18, sheen_at=(306, 40))
    pectoral(p, 288, 90, 22, 200, "#ffe0a0", "#ffffff", rays=4, opacity=0.6, tip_opacity=0.3, outline="#8a5010")
    eye(p, 312, 50, 9, iris="#8a4a10")
    p.fit = (0.94, 300 * 0.06, 128 * 0.06)
    fish_meta(p, (292, 128), (388, 70), (300, 12), axis="y")


@kind
def lionfish(p):
    cream, top, belly = "#f2dcc6", "#d8b8a0", "#faeee0"
    maroon = "#8e2618"
    bands = "".join(band(x, x - 14, -10, 270, w, maroon) for x, w in
                    [(170, 10), (200, 14), (232, 14), (266, 16), (300, 16), (336, 16), (372, 14), (404, 12),
                     (430, 10)])
    spine_x = [206, 226, 248, 270, 292, 314, 336, 358, 380, 402]
    tips = [(x - 34 + i * 1.5, 26 + abs(i - 4) * 6) for i, x in enumerate(spine_x)]
    web = [(s - 14, 58 + abs(i - 4) * 4) for i, s in enumerate(spine_x)]
    edge = []
    for i in range(len(spine_x)):
        edge.append((tips[i][0], tips[i][1], "c"))
        if i + 1 < len(spine_x):
            edge.append(((tips[i][0] + tips[i + 1][0]) / 2 + 6, web[i][1]))
    fin(p, (196, 100), (412, 90), edge, "#e8b8a0", "#fff0e8", rays=1, opacity=0.6, tip_opacity=0.35,
        outline="#8e4a3a")
    for i, x in enumerate(spine_x):
        s = "M%d %d L%.1f %.1f" % (x, 96, tips[i][0], tips[i][1])
        line(p, s, "#fbf3ea", 5, 0.95)
        p.add('<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-dasharray="7 6" '
              'stroke-linecap="round"/>' % (s, maroon))
    fin(p, (158, 114), (158, 144), [(130, 98), (90, 80), (50, 88), (36, 129), (50, 170), (90, 178), (130, 160)],
        "#f2e0d0", "#ffffff", rays=9, opacity=0.6, tip_opacity=0.35, outline="#8e4a3a",
        extra=spots([(100, 100, 4), (80, 130, 4), (110, 150, 4), (60, 110, 3), (70, 156, 3), (120, 124, 3),
                     (90, 160, 3)], maroon, 0.8))
    fin(p, (196, 158), (254, 170), [(184, 184), (204, 210), (244, 200)], "#f0d0c0", "#ffffff", rays=4, opacity=0.7,
        extra=band(214, 200, 160, 220, 8, maroon))
    tops = [(210, 100), (290, 86), (370, 84), (430, 94), (468, 112)]
    bots = [(210, 160), (290, 176), (370, 176), (430, 164), (470, 148)]
    d = body_path(tops, bots, (486, 130), (150, 116), (150, 142))
    shaded_body(p, d, (150, 84, 486, 176), top, cream, belly, outline="#5a1a10", patterns=[bands])
    # the wide pectoral fans: long free rays, webbed most of the way
    root = (396, 156)
    ray_tips, edge = [], []
    n = 11
    for i in range(n):
        a = math.radians(140 + 44 * i / (n - 1))
        r = min(230.0, 92 / max(math.sin(a), 0.05)) if math.sin(a) > 0 else 230.0
        r = min(r, 236 - 6 * abs(i - 6))
        ray_tips.append((root[0] + r * math.cos(a), root[1] + r * math.sin(a)))
    for i, t in enumerate(ray_tips):
        edge.append((t[0], t[1], "c"))
        if i + 1 < n:
            m = lerp(t, ray_tips[i + 1], 0.5)
            edge.append(lerp(root, m, 0.84))
    bands_fan = "".join('<circle cx="%d" cy="%d" r="%d" fill="none" stroke="%s" stroke-width="7" opacity="0.55"/>'
                        % (root[0], root[1], r, maroon) for r in range(60, 240, 40))
    rays = "".join('<path d="M%d %d L%.1f %.1f" stroke="%s" stroke-width="3.4" stroke-dasharray="9 7" '
                   'fill="none"/>' % (root[0], root[1], t[0], t[1], maroon) for t in ray_tips)
    d_fan = fin(p, (root[0] + 4, root[1] - 10), (root[0] + 2, root[1] + 12), list(reversed(edge)), "#eec0b0",
                "#fff4ee", rays=1, opacity=0.7, tip_opacity=0.45, outline="#8e4a3a", extra=bands_fan)
    p.add(rays.replace("<path", '<path opacity="0.9"'))
    for t in ray_tips:
        line(p, "M%d %d L%.1f %.1f" % (root[0], root[1], t[0], t[1]), "#fbf3ea", 1.2, 0.6)
    eye(p, 440, 112, 11, iris="#b8401a")
    line(p, "M436 100 Q440 86 452 80", "#8e2618", 3, 0.9)
    mouth(p, 485, 136, "#5a1a10", 9)
    fish_meta(p, (320, 130), (486, 133), (430, 60))


@kind
def moorishidol(p):
    white, top, belly = "#f4f2e8", "#dcd8c8", "#fffcf2"
    yellow, ink = "#ffd21f", "#141519"
    bands = band(412, 404, 10, 250, 44, ink) + band(268, 252, -10, 270, 50, ink)
    fin(p, (206, 96), (340, 48), [(218, 62), (244, 28), (262, 12, "c"), (292, 30), (320, 40)], white, "#ffffff",
        rays=7, opacity=0.95, extra=bands, outline="#3a3a3a")
    filament = tube([(264, 14), (236, 8), (190, 10), (130, 20), (70, 36), (28, 56)], [11, 7, 5, 4, 3, 1.5])
    p.add('<path d="%s" fill="#fbfaf4"/>' % filament)
    outline_stroke(p, filament, "#4a4a4a", 1.8, 0.7)
    fin(p, (206, 160), (330, 204), [(204, 192), (220, 232), (244, 248, "c"), (290, 230), (330, 214)], white,
        "#ffffff", rays=7, opacity=0.95, extra=bands, outline="#3a3a3a")
    fin(p, (160, 114), (160, 144), [(134, 100), (96, 84), (62, 80, "c"), (76, 129), (62, 178, "c"), (96, 174),
                                    (134, 158)], ink, "#2a2a30", rays=7, margin="#f4f2e8", margin_w=12,
        outline="#3a3a3a")
    tops = [(200, 92), (260, 60), (320, 44), (370, 52), (410, 76), (440, 96), (470, 110)]
    bots = [(200, 164), (260, 196), (320, 206), (370, 192), (410, 160), (440, 136), (470, 124)]
    d = body_path(tops, bots, (494, 116), (150, 118), (150, 140))
    rear = '<path d="M120 0 L215 0 C200 80 200 180 215 260 L120 260 Z" fill="%s" filter="%s"/>' % (yellow,
                                                                                                 p.blur(3))
    pats = [rear, bands,
            '<ellipse cx="452" cy="104" rx="16" ry="9" fill="#f08a1a" transform="rotate(20 452 104)"/>']
    shaded_body(p, d, (150, 44, 494, 206), top, white, belly, outline="#2a2a30", patterns=pats)
    pectoral(p, 386, 140, 38, 165, white, "#ffffff", rays=5, opacity=0.6, tip_opacity=0.3)
    eye(p, 420, 96, 10, iris="#c8b070", ring="#f4f2e8")
    mouth(p, 493, 119, "#2a2a30", 6)
    fish_meta(p, (300, 128), (494, 118), (400, 50))


@kind
def mandarinfish(p):
    blue, deep, pale = "#2f82d8", "#1a4fa8", "#48b0d8"
    orange = "#f67a1c"

    def waves(x0, x1, y0, y1, step, w):
        out = ""
        for i, x in enumerate(range(x0, x1, step)):
            pts = [(x + 7 * math.sin(y / 13.0 + i * 1.7), y) for y in range(y0, y1 + 1, 12)]
            d = smooth(pts, closed=False)
            out += '<path d="%s" fill="none" stroke="#7a2a08" stroke-width="%.1f" stroke-linecap="round"/>' % (
                d, w + 4)
            out += '<path d="%s" fill="none" stroke="%s" stroke-width="%.1f" stroke-linecap="round"/>' % (
                d, orange, w)
        return out

    body_waves = waves(160, 430, 70, 200, 26, 8)
    head_lines = ""
    for k, (dy, r) in enumerate([(-22, 26), (0, 34), (22, 28)]):
        d = "M%d %d Q%d %d %d %d" % (436, 118 + dy * 1.4, 458, 118 + dy * 2.2, 484, 126 + dy * 1.2)
        head_lines += '<path d="%s" fill="none" stroke="#7a2a08" stroke-width="11" stroke-linecap="round"/>' % d
        head_lines += '<path d="%s" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % (d, orange)
    fin_w = waves(150, 340, 20, 240, 22, 5)
    fin(p, (174, 110), (322, 92), [(162, 90), (200, 58), (276, 52), (322, 68)], blue, "#8ad0f0", rays=8,
        opacity=0.95, extra=fin_w, margin=orange, margin_w=5, outline="#0a2050")
    fin(p, (334, 90), (382, 88), [(330, 60), (348, 28), (374, 36), (388, 64)], orange, "#2f82d8", rays=4,
        opacity=0.95, margin="#1a3a90", margin_w=6, outline="#5a2008")
    fin(p, (174, 152), (334, 182), [(162, 172), (200, 202), (280, 212), (332, 202)], blue, "#8ad0f0", rays=8,
        opacity=0.95, extra=fin_w, margin=orange, margin_w=5, outline="#0a2050")
    fin(p, (146, 116), (146, 144), [(120, 96), (80, 84), (40, 100), (30, 130), (40, 162), (80, 176), (120, 164)],
        orange, "#ffc080", rays=9, opacity=0.95, margin=blue, margin_w=8, outline="#5a2008",
        extra=waves(40, 150, 80, 180, 24, 4).replace(orange, "#2f82d8"))
    tops = [(200, 100), (280, 88), (360, 84), (420, 90), (460, 108)]
    bots = [(200, 160), (280, 176), (360, 186), (420, 186), (460, 170)]
    d = body_path(tops, bots, (488, 140), (138, 118), (138, 142))
    shaded_body(p, d, (138, 84, 488, 186), deep, blue, pale, outline="#0a2050", patterns=[body_waves, head_lines])
    fin(p, (388, 176), (414, 182), [(370, 206), (384, 226), (414, 208)], orange, "#ffc080", rays=4, opacity=0.95,
        margin="#2f82d8", margin_w=6, outline="#5a2008")
    pectoral(p, 404, 146, 56, 175, "#f8a060", "#ffe0c0", rays=8, spread=60, opacity=0.55, tip_opacity=0.3,
             outline="#5a2008")
    eye(p, 444, 116, 14, iris="#f05a1a", ring="#3ad070")
    mouth(p, 487, 146, "#0a2050", 9)
    fish_meta(p, (320, 136), (488, 144), (430, 80))


@kind
def koi(p):
    white, top, belly = "#f3f0ea", "#dcd6cc", "#fcfbf7"
    red = "#e3381e"
    fin(p, (190, 96), (340, 72), [(180, 80), (212, 54), (282, 46), (334, 56)], "#f0ece4", "#ffffff", rays=9,
        opacity=0.85, tip_opacity=0.55, outline="#6a5a50")
    fin(p, (190, 150), (232, 160), [(180, 172), (196, 192), (228, 184)], "#f0ece4", "#ffffff", rays=4,
        opacity=0.8, tip_opacity=0.5, outline="#6a5a50")
    fin(p, (120, 112), (120, 142), [(92, 96), (54, 62), (16, 50, "c"), (48, 127), (16, 204, "c"), (54, 194),
                                    (92, 160)], "#f4e8dc", "#ffffff", rays=12, opacity=0.85, tip_opacity=0.5,
        outline="#6a5a50", extra=spots([(90, 96, 22, 12)], red, 0.6, p.blur(5)))
    tops = [(170, 100), (250, 78), (330, 68), (400, 72), (450, 88), (480, 110)]
    bots = [(170, 156), (250, 176), (330, 186), (400, 184), (450, 172), (482, 156)]
    d = body_path(tops, bots, (496, 136), (110, 116), (110, 140))
    blobs = [smooth([(150, 110), (190, 86), (240, 82), (262, 104), (232, 126), (180, 128)]),
             smooth([(280, 74), (340, 62), (372, 76), (380, 108), (340, 122), (296, 112)]),
             smooth([(420, 76), (460, 82), (478, 100), (462, 112), (432, 108)])]
    pats = ['<path d="%s" fill="%s"/>' % (b, red) for b in blobs] + \
           [scales(p, (110, 60, 496, 190), "#5a4a40", 18, 0.14, 1.4),
            scales(p, (110, 60, 496, 190), "#ffffff", 18, 0.12, 1.0)]
    shaded_body(p, d, (110, 68, 496, 186), top, white, belly, outline="#4a3a34", patterns=pats)
    for b in [tube([(488, 146), (480, 160), (468, 170)], [4, 3, 1.5]), tube([(480, 150), (470, 162), (458, 168)],
                                                                           [3, 2.2, 1.2])]:
        p.add('<path d="%s" fill="#e8d8c8" stroke="#6a5a50" stroke-width="1" stroke-opacity="0.7"/>' % b)
    pectoral(p, 410, 166, 50, 148, "#f4ece2", "#ffffff", rays=7, opacity=0.8, tip_opacity=0.45, outline="#6a5a50")
    eye(p, 452, 114, 10, iris="#b8902a")
    mouth(p, 494, 142, "#6a4a40", 9)
    fish_meta(p, (300, 128), (496, 140), (430, 68))


@kind
def parrotfish(p):
    teal, deep, pale = "#2bb8a0", "#16877a", "#7ad8c2"
    pink, blue = "#f48ab0", "#3a7ae0"
    fin(p, (160, 104), (420, 64), [(150, 86), (180, 60), (260, 40), (340, 32), (412, 42)], pink, "#ffb0c8",
        rays=14, margin=blue, margin_w=8, outline="#5a2a4a")
    fin(p, (160, 156), (340, 206), [(150, 174), (180, 204), (260, 222), (332, 222)], pink, "#ffb0c8", rays=10,
        margin=blue, margin_w=8, outline="#5a2a4a")
    fin(p, (140, 112), (140, 146), [(110, 94), (62, 62), (24, 40, "c"), (50, 100), (58, 129), (50, 158),
                                    (24, 218, "c"), (62, 196), (110, 164)], teal, pink, rays=10, margin=blue,
        margin_w=8, outline="#0a4a40")
    tops = [(190, 86), (260, 58), (340, 50), (410, 62), (455, 84), (480, 110)]
    bots = [(190, 172), (260, 200), (340, 208), (410, 196), (455, 176), (480, 158)]
    d = body_path(tops, bots, (494, 138), (130, 114), (130, 144))
    marks = ('<path d="M470 96 C450 110 440 130 446 150 M486 118 C470 124 460 136 462 152" fill="none" '
             'stroke="%s" stroke-width="6" stroke-linecap="round" opacity="0.9"/>' % pink)
    pats = [scales(p, (130, 50, 494, 208), pink, 22, 0.75, 3.0), marks]
    shaded_body(p, d, (130, 50, 494, 208), deep, teal, pale, outline="#0a4a40", patterns=pats)
    p.add('<path d="M474 128 C490 126 500 134 498 144 C494 152 480 154 472 148 Z" fill="#d8f4ee" '
          'stroke="#2a6a60" stroke-width="2" stroke-opacity="0.8"/>')
    line(p, "M476 140 L497 140", "#2a6a60", 1.6, 0.7)
    pectoral(p, 408, 152, 46, 165, pink, "#ffd0e0", rays=6, opacity=0.85, tip_opacity=0.6)
    eye(p, 446, 106, 11, iris="#f08a2a")
    fish_meta(p, (310, 128), (496, 140), (430, 56))


@kind
def triggerfish(p):
    black, deep, pale = "#23252f", "#15161c", "#34364a"
    yellow, white = "#f6c21c", "#f8f8f4"
    fin(p, (170, 100), (262, 58), [(160, 80), (180, 50), (222, 36), (258, 40)], "#2a2c38", "#5a5a60", rays=6,
        margin=yellow, margin_w=5, outline="#0a0a10")
    fin(p, (330, 46), (360, 46), [(330, 28), (342, 18, "c"), (362, 32)], "#2a2c38", "#3a3c48", rays=2,
        outline="#0a0a10")
    fin(p, (170, 156), (262, 198), [(160, 176), (180, 206), (222, 220), (258, 214)], "#2a2c38", "#5a5a60", rays=6,
        margin=yellow, margin_w=5, outline="#0a0a10")
    fin(p, (148, 112), (148, 144), [(120, 96), (80, 80), (40, 70, "c"), (54, 128), (40, 186, "c"), (80, 176),
                                    (120, 160)], "#1e2028", "#2a2c38", rays=6, margin=yellow, margin_w=6,
        outline="#0a0a10", extra=band(100, 100, 60, 200, 18, white))
    tops = [(200, 84), (270, 50), (340, 40), (390, 50), (430, 70), (465, 96)]
    bots = [(200, 172), (270, 206), (340, 214), (390, 198), (430, 170), (468, 146)]
    d = body_path(tops, bots, (490, 124), (140, 114), (140, 142))
    rng = Rng(19)
    reticle = smooth([(200, 80), (260, 40), (350, 34), (390, 60), (370, 94), (300, 100), (230, 104)])
    net = spots([(rng.uniform(200, 390), rng.uniform(36, 104), rng.uniform(4, 6)) for _ in range(40)], black, 1.0)
    white_spots = [(250, 176, 22, 18), (300, 196, 20, 16), (330, 160, 18, 14), (380, 178, 16, 13),
                   (262, 140, 14, 12), (210, 160, 14, 12), (350, 200, 12, 9), (420, 160, 12, 10)]
    pats = ['<path d="%s" fill="%s"/>' % (reticle, yellow), net, spots(white_spots, white, 1.0),
            '<path d="M440 100 C450 120 452 140 446 160" fill="none" stroke="%s" stroke-width="10" '
            'stroke-linecap="round"/>' % yellow,
            '<path d="M470 112 L500 118 L500 134 L470 140 C462 130 462 120 470 112 Z" fill="%s"/>' % "#f6a01c"]
    shaded_body(p, d, (140, 40, 490, 214), deep, black, pale, outline="#05060a", patterns=pats, sheen=0.18,
                rim=0.2)
    pectoral(p, 404, 148, 36, 165, yellow, "#fff0a0", rays=5, opacity=0.7, tip_opacity=0.45)
    eye(p, 392, 86, 11, iris="#e8b040", ring=yellow)
    mouth(p, 489, 128, "#5a3008", 7)
    fish_meta(p, (300, 128), (490, 126), (380, 44))


@kind
def jellyfish(p):
    pink, violet, glow = "#f8a8e0", "#c070d0", "#ffc8f0"
    p.add('<ellipse cx="256" cy="74" rx="116" ry="56" fill="%s" opacity="0.45" filter="%s"/>' % (glow, p.blur(16)))
    for i, x0 in enumerate(range(176, 346, 14)):
        c = [(x0, 100)]
        for k in range(1, 7):
            c.append((x0 + 8 * math.sin(k * 0.9 + i * 0.7), 100 + k * 24))
        t = tube(c, [3.2, 2.8, 2.4, 2.0, 1.6, 1.2, 0.8])
        p.add('<path d="%s" fill="%s" opacity="0.55"/>' % (t, light(violet, 0.3)))
    for i, (x0, sway) in enumerate([(226, -1), (246, 1), (266, -1), (286, 1)]):
        c = [(x0 + (k * 4 * sway if k < 3 else 12 * sway - (k - 3) * 3 * sway) + 6 * math.sin(k * 1.1 + i),
              104 + k * 22) for k in range(7)]
        wid = [22 + 8 * math.sin(k * 2.3 + i) * (1 - k / 7) for k in range(7)]
        wid = [max(4, w * (1 - k / 8)) for k, w in enumerate(wid)]
        t = tube(c, wid)
        p.add('<path d="%s" fill="%s" opacity="0.7" stroke="%s" stroke-width="1.6" stroke-opacity="0.6"/>' % (
            t, p.lin([(0, pink), (1, violet, 0.6)], 0, 100, 0, 250), dark(violet, 0.3)))
        p.add('<path d="%s" fill="none" stroke="#ffffff" stroke-width="1.4" opacity="0.5"/>' % smooth(c, False))
    bell = smooth([(160, 102, "c"), (166, 62), (198, 26), (256, 12), (314, 26), (346, 62), (352, 102, "c"),
                   (334, 96), (318, 106), (300, 98), (284, 108), (266, 100), (256, 108), (246, 100), (228, 108),
                   (212, 98), (194, 106), (178, 96)])
    cl = p.clip(bell)
    body = p.rad([(0, "#ffe8fa", 0.95), (0.6, pink, 0.8), (1, violet, 0.75)], 256, 30, 120, 240, 10)
    p.add('<path d="%s" fill="%s"/>' % (bell, body))
    inner = ""
    for cx in (222, 246, 266, 290):
        inner += '<ellipse cx="%d" cy="66" rx="12" ry="16" fill="none" stroke="#e060b8" stroke-width="5" ' \
                 'opacity="0.55"/>' % cx
    inner += '<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="14" filter="%s"/>' % (
        bell, p.blur(5))
    inner += '<ellipse cx="230" cy="38" rx="40" ry="14" fill="#ffffff" opacity="0.6" filter="%s"/>' % p.blur(6)
    p.add('<g clip-path="%s">%s</g>' % (cl, inner))
    outline_stroke(p, bell, "#7a3a8a", 2.6, 0.7)
    p.fit = (0.96, 256 * 0.04, 9)
    p.meta = {"pivot": (256, 60), "mouth": (256, 108), "brain": (256, 16), "bendAxis": "y"}


@kind
def octopus(p):
    red, deep, pale = "#e2583a", "#b43a24", "#f4906a"
    sucker = "#f8d0b4"

    def arm(c, w, far=False):
        c, w = resample(c, w, 4)
        t = tube(c, w)
        col = dark(red, 0.3) if far else red
        p.add('<path d="%s" fill="%s"/>' % (t, p.lin([(0, col), (1, light(col, 0.15))], 0, 100, 0, 240)))
        if not far:
            for k in range(2, len(c) - 2, 2):
                a, b = c[k - 1], c[k + 1]
                ln = math.dist(a, b) or 1
                nx, ny = -(b[1] - a[1]) / ln, (b[0] - a[0]) / ln
                if ny < 0:
                    nx, ny = -nx, -ny
                r = max(1.6, w[k] * 0.17)
                sx, sy = c[k][0] + nx * w[k] * 0.36, c[k][1] + ny * w[k] * 0.36
                p.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" stroke="%s" stroke-width="1"/>' % (
                    sx, sy, r, sucker, dark(red, 0.3)))
        outline_stroke(p, t, "#5a1a0a", 2.8, 0.8)

    arm([(340, 120), (290, 90), (230, 70), (170, 62), (110, 70), (70, 56), (60, 40), (76, 34)],
        [30, 26, 22, 17, 12, 8, 5, 3], far=True)
    arm([(330, 140), (270, 140), (200, 128), (140, 118), (80, 124), (40, 110), (34, 94)],
        [34, 28, 22, 16, 10, 6, 3], far=True)
    arm([(330, 150), (280, 176), (220, 200), (160, 210), (100, 200), (60, 212), (60, 232), (80, 236)],
        [34, 30, 24, 18, 12, 8, 5, 3], far=True)
    arm([(340, 150), (300, 190), (250, 222), (200, 236), (150, 240), (120, 226), (128, 212)],
        [34, 28, 22, 16, 11, 6, 3])
    arm([(340, 144), (280, 150), (210, 160), (150, 170), (90, 166), (44, 176), (24, 164), (34, 148)],
        [38, 32, 26, 19, 13, 8, 5, 3])
    arm([(340, 132), (280, 116), (220, 104), (160, 96), (110, 104), (60, 92), (40, 74), (58, 66)],
        [38, 32, 26, 19, 13, 8, 5, 3])
    mantle = smooth([(318, 132), (320, 84), (350, 44), (404, 24), (462, 34), (496, 72), (494, 112), (466, 140),
                     (420, 156), (370, 164), (334, 160)])
    head = smooth([(300, 150), (316, 118), (348, 112), (372, 130), (370, 160), (340, 176), (310, 172)])
    rng = Rng(21)
    dots = spots([(rng.uniform(320, 490), rng.uniform(30, 160), rng.uniform(3, 7)) for _ in range(30)], "#8a2a14",
                 0.35)
    light_dots = spots([(rng.uniform(320, 490), rng.uniform(30, 150), rng.uniform(2, 4)) for _ in range(20)],
                       "#ffd0b8", 0.5)
    shaded_body(p, [mantle, head], (300, 24, 496, 176), deep, red, pale, outline="#5a1a0a",
                patterns=[dots, light_dots], sheen_at=(420, 56))
    p.add('<ellipse cx="344" cy="136" rx="14" ry="12" fill="#f8d8a0" stroke="#5a1a0a" stroke-width="2"/>')
    p.add('<rect x="334" y="133" width="20" height="6" rx="3" fill="#141010"/>')
    p.add('<circle cx="350" cy="131" r="3" fill="#ffffff" opacity="0.9"/>')
    line(p, "M330 118 Q344 110 360 120", "#5a1a0a", 3, 0.5)
    p.meta = {"pivot": (330, 128), "mouth": (318, 160), "brain": (410, 26), "bendAxis": "x"}


@kind
def mantaray(p):
    top, mid, belly = "#1a2636", "#2e4460", "#4a6684"
    tail = tube([(186, 128), (130, 127), (70, 124), (14, 120)], [14, 6, 3, 1.5])
    p.add('<path d="%s" fill="%s"/>' % (tail, top))
    outline_stroke(p, tail, "#060a10", 1.8)
    body = smooth([(484, 128), (478, 112), (462, 100), (424, 76), (376, 44), (326, 18), (286, 6, "c"), (290, 34),
                   (282, 64), (258, 92), (218, 110), (178, 124), (178, 132), (218, 146), (258, 164), (282, 192),
                   (290, 222), (286, 250, "c"), (326, 238), (376, 212), (424, 180), (462, 156), (478, 144)])
    patches = [smooth([(446, 100), (400, 74), (350, 44), (330, 40), (344, 66), (386, 96), (424, 110)]),
               smooth([(446, 156), (400, 182), (350, 212), (330, 216), (344, 190), (386, 160), (424, 146)])]
    spine = '<path d="M470 128 C400 128 300 128 190 128" stroke="#5a7898" stroke-width="16" opacity="0.45" ' \
            'fill="none" filter="%s"/>' % p.blur(6)
    pats = ['<path d="%s" fill="#e6edf2" opacity="0.9" filter="%s"/>' % (q, p.blur(1.5)) for q in patches] + [spine]
    shaded_body(p, body, (178, 6, 484, 250), top, mid, top, outline="#060a10", patterns=pats,
                sheen_at=(380, 110))
    for lobe in [tube([(462, 110), (480, 104), (496, 106), (502, 114)], [14, 12, 9, 5]),
                 tube([(462, 146), (480, 152), (496, 150), (502, 142)], [14, 12, 9, 5])]:
        shaded_body(p, lobe, (466, 92, 510, 164), top, mid, belly, outline="#060a10", rim=0.2, sheen=0.2)
    eye(p, 462, 104, 6, iris="#3a4a5a")
    eye(p, 462, 152, 6, iris="#3a4a5a")
    p.meta = {"pivot": (330, 128), "mouth": (494, 128), "brain": (430, 96), "bendAxis": "x"}


@kind
def seaturtle(p):
    skin, skin_d, skin_l = "#7aa060", "#4e7a3e", "#a8c888"
    shell, shell_d, shell_l = "#8a6a30", "#5a4420", "#b89048"
    scale_lines = scales(p, (0, 0, 512, 256), "#eee8b0", 12, 0.5, 1.4)

    def flipper(pts, far=False):
        d = smooth(pts)
        top_c = dark(skin, 0.25) if far else skin
        rng = Rng(int(pts[0][0]))
        xs = box_of(pts)
        blots = spots([(rng.uniform(xs[0], xs[2]), rng.uniform(xs[1], xs[3]), rng.uniform(4, 8)) for _ in range(18)],
                      "#e8dca0", 0.35)
        shaded_body(p, d, xs, dark(top_c, 0.1), top_c, light(top_c, 0.2), outline="#2a3a1a",
                    patterns=[scale_lines, blots], sheen=0.15 if far else 0.25, rim=0.25)

    flipper([(402, 96), (384, 62), (350, 32), (300, 10, "c"), (322, 42), (350, 74), (370, 98)], far=True)
    flipper([(156, 116), (120, 104), (84, 96, "c"), (100, 114), (140, 128)], far=True)
    flipper([(162, 134), (124, 148), (90, 166), (76, 186, "c"), (104, 186), (140, 170), (166, 150)])
    tailpath = smooth([(130, 124), (104, 130, "c"), (130, 138)])
    p.add('<path d="%s" fill="%s"/>' % (tailpath, skin_d))
    head = smooth([(414, 100), (450, 88), (486, 92), (506, 110), (500, 132), (472, 144), (440, 142), (414, 132)])
    shaded_body(p, head, (414, 88, 506, 144), skin_d, skin, skin_l, outline="#2a3a1a", patterns=[
        scales(p, (414, 86, 510, 146), "#eee8b0", 11, 0.55, 1.4)], sheen_at=(466, 100))
    plastron = smooth([(130, 120), (200, 142), (300, 150), (390, 140), (436, 116), (410, 150), (300, 166),
                       (190, 158), (140, 140)])
    shaded_body(p, plastron, (130, 116, 436, 166), "#d8c880", "#e8dca0", "#c8b878", outline="#5a4a20", rim=0.2,
                sheen=0.1)
    carapace = smooth([(120, 124, "c"), (150, 72), (220, 38), (300, 30), (370, 42), (420, 74), (444, 114, "c"),
                       (380, 132), (280, 138), (180, 134)])
    scutes = ""
    for cx, cy, rx, ry in [(210, 70, 38, 26), (290, 56, 40, 24), (370, 74, 34, 24), (170, 108, 30, 18),
                           (250, 110, 40, 20), (330, 112, 40, 20), (404, 108, 26, 16)]:
        poly = ellipse_pts(cx, cy, rx, ry, 6)
        scutes += '<path d="%s" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (
            "M" + " L".join("%.1f %.1f" % q for q in poly) + " Z",
            p.rad([(0, shell_l), (1, shell)], cx, cy, max(rx, ry)), "#e0c890")
    rim_scutes = "".join('<path d="M%.1f %.1f l-6 12" stroke="#e0c890" stroke-width="2.5"/>' % (x, 128 + (x - 280)
                                                                                                ** 2 / 9000.0)
                         for x in range(140, 440, 22))
    shaded_body(p, carapace, (120, 30, 444, 138), shell_d, shell, shell_l, outline="#3a2a10",
                patterns=[scutes, rim_scutes], sheen_at=(300, 50))
    flipper([(398, 130), (350, 150), (290, 178), (232, 212), (192, 246, "c"), (236, 238), (294, 216), (352, 190),
             (402, 168), (424, 150)])
    eye(p, 472, 108, 8, iris="#5a3a10")
    line(p, "M506 118 Q492 124 478 130", "#2a3a1a", 2.4, 0.7)
    p.meta = {"pivot": (300, 112), "mouth": (504, 122), "brain": (300, 30), "bendAxis": "x"}



def resample(centre, widths, per=4):
    """More points along a centre line (on its smooth curve), widths carried along, for smooth tubes."""
    out_c, out_w = [], []
    n = len(centre)
    for i in range(n - 1):
        p0, p1 = centre[max(i - 1, 0)], centre[i]
        p2, p3 = centre[i + 1], centre[min(i + 2, n - 1)]
        for k in range(per):
            t = k / per
            t2, t3 = t * t, t * t * t
            out_c.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j])
                                      * t2 + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in range(2)))
            out_w.append(widths[i] + (widths[i + 1] - widths[i]) * t)
    out_c.append(centre[-1])
    out_w.append(widths[-1])
    return out_c, out_w


def box_of(pts):
    xs, ys = [q[0] for q in pts], [q[1] for q in pts]
    return min(xs), min(ys), max(xs), max(ys)


@kind
def whaleshark(p):
    top, mid, belly = "#2c4862", "#426a8c", "#dfe8ec"
    fin(p, (120, 108), (120, 138), [(104, 96), (72, 60), (40, 24), (14, 8, "c"), (30, 50), (48, 100), (60, 124),
                                    (50, 160), (36, 204, "c"), (70, 190), (104, 150)], mid, top, rays=1,
        outline="#0e1a28", extra=spots([(60, 60, 3), (40, 40, 2.5), (80, 90, 3), (60, 180, 2.5)], "#e8f0f4", 0.9))
    fin(p, (232, 78), (300, 66), [(242, 42), (254, 22, "c"), (284, 44)], mid, top, rays=1, outline="#0e1a28")
    fin(p, (150, 98), (172, 94), [(150, 80), (156, 76, "c"), (170, 86)], mid, top, rays=1, outline="#0e1a28")
    fin(p, (160, 146), (180, 150), [(158, 164), (164, 168, "c"), (178, 160)], mid, top, rays=1, outline="#0e1a28")
    tops = [(180, 90), (260, 68), (340, 58), (410, 62), (460, 78), (492, 104)]
    bots = [(180, 152), (260, 180), (340, 194), (410, 192), (460, 180), (494, 160)]
    d = body_path(tops, bots, (506, 134), (110, 112), (110, 136))
    rng = Rng(24)
    dots = []
    for gx in range(130, 500, 18):
        for gy in range(50, 170, 16):
            x, y = gx + rng.uniform(-4, 4) + (9 if (gy // 16) % 2 else 0), gy + rng.uniform(-3, 3)
            dots.append((x, y, rng.uniform(2.2, 4.2)))
    stripes = "".join("M%d 40 L%d 170 " % (x, x - 6) for x in range(140, 400, 36))
    pats = ['<path d="%s" stroke="#e8f0f4" stroke-width="3" opacity="0.5" fill="none"/>' % stripes,
            spots(dots, "#eef4f6", 0.9),
            '<path d="M180 118 C280 110 380 110 470 118 M200 138 C290 134 380 134 460 140" stroke="#ffffff" '
            'stroke-width="3" opacity="0.3" fill="none"/>',
            '<path d="M100 160 C250 150 400 150 520 150 L520 260 L100 260 Z" fill="%s" filter="%s"/>' % (
                belly, p.blur(5))]
    shaded_body(p, d, (110, 58, 506, 194), top, mid, mid, outline="#0e1a28", patterns=pats)
    for k in range(5):
        x = 420 - k * 12
        line(p, "M%d 120 Q%d 140 %d 164" % (x, x - 6, x), "#0e1a28", 2.4, 0.45)
    fin(p, (372, 174), (410, 182), [(356, 200), (322, 234), (300, 250, "c"), (348, 238), (398, 212)], mid, top,
        rays=1, outline="#0e1a28", extra=spots([(350, 210, 3), (330, 230, 2.5), (370, 200, 2.5)], "#eef4f6", 0.9))
    line(p, "M506 142 Q490 152 466 152", "#0e1a28", 3, 0.8)
    eye(p, 470, 116, 6, iris="#3a4a5a")
    fish_meta(p, (300, 126), (504, 146), (430, 62))


# ---------------------------------------------------------------- writing

def render(svg_text, png_path, size=None):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg_text)
        tmp = f.name
    try:
        args = ["rsvg-convert", "-o", png_path]
        if size:
            args += ["-w", str(size[0]), "-h", str(size[1])]
        subprocess.run(args + [tmp], check=True)
    finally:
        os.unlink(tmp)


def read_alpha(path):
    """Width, height and alpha bytes of an 8-bit RGBA PNG as rsvg-convert writes it."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        kind_, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind_ == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype == 6, "expected RGBA8"
        elif kind_ == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * 4
    prev = bytearray(stride)
    alpha = bytearray(w * h)
    for y in range(h):
        ft = raw[y * (stride + 1)]
        line_ = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line_[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if ft == 1:
                line_[i] = (line_[i] + a) & 255
            elif ft == 2:
                line_[i] = (line_[i] + b) & 255
            elif ft == 3:
                line_[i] = (line_[i] + (a + b) // 2) & 255
            elif ft == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line_[i] = (line_[i] + pr) & 255
        alpha[y * w:(y + 1) * w] = line_[3::4]
        prev = line_
    return w, h, alpha


def bounds(path):
    w, h, alpha = read_alpha(path)
    xs = [i % w for i, a in enumerate(alpha) if a > 12]
    ys = [i // w for i, a in enumerate(alpha) if a > 12]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1, w, h


def shadow_svg():
    w, h = 256, 64
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"><defs>'
            '<radialGradient id="s" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#04101c" '
            'stop-opacity="0.55"/><stop offset="0.55" stop-color="#04101c" stop-opacity="0.28"/>'
            '<stop offset="1" stop-color="#04101c" stop-opacity="0"/></radialGradient></defs>'
            '<ellipse cx="128" cy="32" rx="126" ry="30" fill="url(#s)"/></svg>\n' % (w, h, w, h))


BAR_W, BAR_H, BAR_INSET = 128, 24, 4


def bar_bg_svg():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<rect x="1.5" y="1.5" width="%d" height="%d" rx="10.5" fill="#10283f" fill-opacity="0.82" '
            'stroke="#f4efe2" stroke-width="3"/>'
            '<rect x="4" y="5" width="%d" height="7" rx="3.5" fill="#ffffff" fill-opacity="0.08"/></svg>\n'
            % (BAR_W, BAR_H, BAR_W, BAR_H, BAR_W - 3, BAR_H - 3, BAR_W - 8))


def bar_fill_svg():
    w, h = BAR_W - 2 * BAR_INSET, BAR_H - 2 * BAR_INSET
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"><defs>'
            '<linearGradient id="f" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#9be86a"/>'
            '<stop offset="0.5" stop-color="#4cc25a"/><stop offset="1" stop-color="#2e9a48"/></linearGradient>'
            '</defs><rect x="0" y="0" width="%d" height="%d" rx="%.1f" fill="url(#f)"/>'
            '<rect x="3" y="2" width="%d" height="4" rx="2" fill="#ffffff" fill-opacity="0.45"/></svg>\n'
            % (w, h, w, h, w, h, h / 2, w - 6))


def contact_sheet(names, path):
    cols, tw, th = 4, W, H
    rows = (len(names) + cols - 1) // cols
    body = ('<defs><linearGradient id="water" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2a7bab"/>'
            '<stop offset="1" stop-color="#0c2c4a"/></linearGradient></defs>'
            '<rect width="100%" height="100%" fill="url(#water)"/>')
    for i, name in enumerate(names):
        x, y = (i % cols) * tw, (i // cols) * th
        with open(os.path.join(OUT, name + ".png"), "rb") as f:
            b64 = base64.b64encode(f.read()).decode()
        body += '<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="#ffffff" stroke-opacity="0.15"/>' % (
            x, y, tw, th)
        body += '<image x="%d" y="%d" width="%d" height="%d" href="data:image/png;base64,%s"/>' % (x, y, tw, th, b64)
        body += ('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="14" fill="#ffffff" '
                 'fill-opacity="0.7">%s</text>' % (x + 6, y + 16, name))
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>' % (cols * tw, rows * th, body))
    render(svg, path)


def views():
    out = []
    with open(CSV, encoding="utf-8") as f:
        head = f.readline().strip().split(",")
        col = head.index("view")
        for row in f:
            if row.strip():
                out.append(row.strip().split(",")[col])
    return out


def main():
    if not shutil.which("rsvg-convert"):
        sys.exit("gen_fish: rsvg-convert is missing (apt-get install librsvg2-bin)")
    only = [a for a in sys.argv[1:] if not a.startswith("--") and not a.endswith(".png")]
    sheet = sys.argv[sys.argv.index("--sheet") + 1] if "--sheet" in sys.argv else None
    os.makedirs(OUT, exist_ok=True)
    names = views()
    missing = [n for n in names if n not in KINDS]
    if missing:
        sys.exit("gen_fish: no drawing for " + ", ".join(missing))
    art_path = os.path.join(OUT, "fish_art.json")
    art = {}
    if os.path.exists(art_path):
        with open(art_path, encoding="utf-8") as f:
            art = json.load(f).get("fish", {})
    for name in names:
        if only and name not in only:
            continue
        pic = Pic(name)
        KINDS[name](pic)
        png = os.path.join(OUT, name + ".png")
        render(pic.svg(), png)
        x0, y0, x1, y1, w, h = bounds(png)
        if x0 == 0 or y0 == 0 or x1 == w or y1 == h:
            print("gen_fish: %s touches the picture's edge (%d %d %d %d)" % (name, x0, y0, x1, y1))
        m = {k: (pic.place(v) if k != "bendAxis" else v) for k, v in pic.meta.items()}
        art[name] = {
            "pivot": [round(m["pivot"][0] / W, 3), round(m["pivot"][1] / H, 3)],
            "mouth": [round(m["mouth"][0] / W, 3), round(m["mouth"][1] / H, 3)],
            "brain": [round(m["brain"][0] / W, 3), round(m["brain"][1] / H, 3)],
            "bendAxis": m["bendAxis"],
            "aspect": round((x1 - x0) / (y1 - y0), 3),
            "bounds": [round(x0 / W, 3), round(y0 / H, 3), round(x1 / W, 3), round(y1 / H, 3)],
        }
    render(shadow_svg(), os.path.join(OUT, "fish_shadow.png"))
    render(bar_bg_svg(), os.path.join(OUT, "hunger_bar_bg.png"))
    render(bar_fill_svg(), os.path.join(OUT, "hunger_bar_fill.png"))
    doc = {
        "about": "One entry per fish picture (512 x 256, head to the right); points are in 0..1 of the picture "
                 "from its top left. pivot: the body's centre; mouth: where food is taken; brain: over the head, "
                 "where the hunger bar hangs; bendAxis 'x': the strip runs along x and each column moves up and "
                 "down with a wave that grows from the head (right) to the tail (left); bendAxis 'y': the strip "
                 "runs along y and each row moves sideways with a wave that grows from the top down; aspect: "
                 "width / height of the drawn creature (the picture itself is always 2:1); bounds: that "
                 "creature's box [x0, y0, x1, y1]. hungerBar: the bar's size in pixels and the inset of the fill "
                 "picture inside it.",
        "size": [W, H],
        "hungerBar": {"size": [BAR_W, BAR_H], "fillInset": BAR_INSET},
        "fish": {n: art[n] for n in names if n in art},
    }
    with open(art_path, "w", encoding="utf-8") as f:
        f.write("{\n")
        for key in ("about", "size", "hungerBar"):
            f.write(' "%s": %s,\n' % (key, json.dumps(doc[key])))
        f.write(' "fish": {\n')
        rows = ['  "%s": %s' % (n, json.dumps(v)) for n, v in doc["fish"].items()]
        f.write(",\n".join(rows) + "\n }\n}\n")
    if sheet:
        contact_sheet([n for n in names if os.path.exists(os.path.join(OUT, n + ".png"))], sheet)


if __name__ == "__main__":
    main()
