#!/usr/bin/env python3
"""Paints the water effects' textures into assets/Effects/Water/.

- caustic_00.png ... caustic_59.png: a tileable light net on the floor, 60 frames that loop.
  The net is the ridge between the two nearest of a few cells whose centres circle slowly, so
  frame 59 runs on into frame 0.
- noise.png: smooth tileable noise in red and green, read by the distortion as an offset.
- brush.png: the wipe brush, white, clear in its middle and opaque at its rim.
- fade_color.png: how the tap ripple fades towards its outer edge, one row, opaque to clear.
Run it again after a change.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Effects", "Water")
FRAMES = 60
SIZE = 128


def write_png(path, width, height, channels, data):
    kind = {1: 0, 3: 2, 4: 6}[channels]
    stride = width * channels
    raw = b"".join(b"\x00" + bytes(data[y * stride:(y + 1) * stride]) for y in range(height))

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, kind, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def hash01(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 982451653) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def caustics():
    cells = []
    for k in range(10):
        cells.append((hash01(k, 1, 3), hash01(k, 2, 3), 0.05 + 0.05 * hash01(k, 3, 3), hash01(k, 4, 3) * 6.283,
                      1 if k % 2 else -1))
    for f in range(FRAMES):
        phase = 2 * math.pi * f / FRAMES
        centres = [(cx + r * math.cos(a + s * phase), cy + r * math.sin(a + s * phase)) for cx, cy, r, a, s in cells]
        out = bytearray(SIZE * SIZE)
        for y in range(SIZE):
            v0 = (y + 0.5) / SIZE
            for x in range(SIZE):
                u0 = (x + 0.5) / SIZE
                # Whole waves across the tile bend the net and keep it tileable.
                u = u0 + 0.035 * math.sin(2 * math.pi * (2 * v0) + phase)
                v = v0 + 0.035 * math.sin(2 * math.pi * (2 * u0) - phase)
                d1 = d2 = 9.0
                for cx, cy in centres:
                    dx = abs(u - cx) % 1.0
                    dy = abs(v - cy) % 1.0
                    dx = min(dx, 1 - dx)
                    dy = min(dy, 1 - dy)
                    d = dx * dx + dy * dy
                    if d < d1:
                        d1, d2 = d, d1
                    elif d < d2:
                        d2 = d
                edge = math.sqrt(d2) - math.sqrt(d1)  # 0 on the ridge between two cells
                light = max(0.0, 1 - edge / 0.06) ** 3 + 0.25 * max(0.0, 1 - edge / 0.2) ** 2
                out[y * SIZE + x] = min(255, int(light * 230 + 0.5))
        write_png(os.path.join(ROOT, "caustic_%02d.png" % f), SIZE, SIZE, 1, out)


def smooth_noise(x, y, period, seed):
    x0, y0 = math.floor(x), math.floor(y)
    fx, fy = x - x0, y - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def at(i, j):
        return hash01(i % period, j % period, seed)

    a, b, c, d = at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)
    top = a + (b - a) * fx
    return top + ((c + (d - c) * fx) - top) * fy


def noise():
    n = 64
    out = bytearray(n * n * 3)
    for y in range(n):
        for x in range(n):
            for ch, seed in ((0, 5), (1, 9)):
                v = 0.65 * smooth_noise(x / 16, y / 16, 4, seed) + 0.35 * smooth_noise(x / 8, y / 8, 8, seed + 1)
                out[(y * n + x) * 3 + ch] = int(v * 255 + 0.5)
            out[(y * n + x) * 3 + 2] = 128
    write_png(os.path.join(ROOT, "noise.png"), n, n, 3, out)


def brush():
    n = 96
    out = bytearray(n * n * 4)
    for y in range(n):
        for x in range(n):
            d = math.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2) / (n / 2)
            alpha = min(1.0, max(0.0, (d - 0.55) / 0.45)) ** 1.5
            out[(y * n + x) * 4:(y * n + x) * 4 + 4] = bytes((255, 255, 255, int(alpha * 255 + 0.5)))
    write_png(os.path.join(ROOT, "brush.png"), n, n, 4, out)


def fade_color():
    n = 128
    out = bytearray(n * 4)
    for x in range(n):
        t = x / (n - 1)
        out[x * 4:x * 4 + 4] = bytes((255, 255, 255, int((1 - t) ** 1.5 * 255 + 0.5)))
    write_png(os.path.join(ROOT, "fade_color.png"), n, 1, 4, out)


def main():
    os.makedirs(ROOT, exist_ok=True)
    noise()
    brush()
    fade_color()
    caustics()


if __name__ == "__main__":
    main()
