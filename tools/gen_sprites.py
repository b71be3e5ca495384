#!/usr/bin/env python3
"""Draws the placeholder sprite sheet (assets/sprites/Placeholder.png and .json).

Plain shapes drawn by code, so the sheet has no outside source: a white square, a
rounded panel and button for 9-slicing, a circle, a card face and back, and a fish
body for the bending strip mesh. Run it again after changing a shape.
"""
import json
import math
import os
import struct
import zlib

W, H = 256, 256
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


pixels = bytearray(W * H * 4)
sprites = []


def put(x, y, rgba):
    i = (y * W + x) * 4
    pixels[i:i + 4] = bytes(max(0, min(255, int(round(c)))) for c in rgba)


def rounded(x0, y0, w, h, radius, fill, edge=None, edge_width=0):
    """A rounded rectangle with soft edges; coverage decides alpha."""
    for y in range(h):
        for x in range(w):
            px, py = x + 0.5, y + 0.5
            dx = max(radius - px, 0, px - (w - radius))
            dy = max(radius - py, 0, py - (h - radius))
            d = math.hypot(dx, dy) - radius  # < 0 inside
            cover = max(0.0, min(1.0, 0.5 - d))
            if cover <= 0:
                continue
            colour = fill
            if edge and d > -edge_width:
                colour = edge
            put(x0 + x, y0 + y, (colour[0], colour[1], colour[2], colour[3] * cover))


def add(name, x, y, w, h, border=None, pivot=None):
    s = {"name": name, "rect": [x, y, w, h]}
    if border:
        s["border"] = border
    if pivot:
        s["pivot"] = pivot
    sprites.append(s)


# white: plain rectangles and tints
for y in range(16):
    for x in range(16):
        put(x, y, (255, 255, 255, 255))
add("white", 0, 0, 16, 16)

rounded(16, 0, 64, 64, 16, (255, 255, 255, 255), (200, 200, 200, 255), 2)
add("panel", 16, 0, 64, 64, border=[20, 20, 20, 20])

rounded(80, 0, 64, 64, 32, (255, 255, 255, 255))
add("circle", 80, 0, 64, 64)

rounded(144, 0, 96, 48, 20, (90, 190, 110, 255), (40, 120, 60, 255), 3)
add("button", 144, 0, 96, 48, border=[24, 20, 24, 20])

rounded(0, 64, 90, 130, 10, (250, 250, 245, 255), (120, 120, 120, 255), 2)
add("card_front", 0, 64, 90, 130, border=[14, 14, 14, 14])

rounded(90, 64, 90, 130, 10, (40, 80, 170, 255), (250, 250, 250, 255), 4)
for y in range(64 + 10, 64 + 120):
    for x in range(90 + 10, 90 + 80):
        if (x + y) % 12 < 3:
            put(x, y, (70, 120, 210, 255))
add("card_back", 90, 64, 90, 130, border=[14, 14, 14, 14])

# fish: an orange body with a tail, head to the right, drawn along a strip
for y in range(64):
    for x in range(128):
        u, v = x / 127.0, (y - 31.5) / 32.0
        body = (u - 0.55) ** 2 / 0.45 ** 2 + v ** 2 / 0.55 ** 2 <= 1
        tail = u < 0.22 and abs(v) <= (0.22 - u) * 4.5 and abs(v) >= (0.22 - u) * 1.2
        if body or tail:
            shade = 1.0 - 0.35 * abs(v)
            put(x, 194 + y if 194 + y < H else H - 1, (250 * shade, 140 * shade, 40 * shade, 255))
        if body and (u - 0.85) ** 2 + (v + 0.15) ** 2 < 0.003:
            put(x, 194 + y, (20, 20, 20, 255))
add("fish", 0, 194, 128, 62, pivot=[0.5, 0.5])

write_png(os.path.join(ROOT, "Placeholder.png"), W, H, pixels)
with open(os.path.join(ROOT, "Placeholder.json"), "w") as f:
    json.dump({"image": "Placeholder.png", "pixelsPerUnit": 100, "sprites": sprites}, f, indent=1)
    f.write("\n")
