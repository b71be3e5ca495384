#!/usr/bin/env python3
"""Paints the tank pictures assets/SceneTexture/scene1.png ... scene4.png.

One picture per tank of assets/csv/SceneConfig.csv: a sunlit coral reef, a kelp forest, a
shallow lagoon and the abyss. Each is half as wide as it is tall (the background plane's
shape) and drawn by code alone: gradients, light shafts, silhouettes and a floor. The floor
meets the back wall 62 % up the picture, where the tank's own floor meets its back wall on
a phone's screen, so the fish swim over the sand that is painted. Run it again after a change.
"""
import math
import os
import struct
import zlib

W, H = 540, 1080
HORIZON = 0.62  # share of the height, from the bottom, where the floor meets the back wall
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "SceneTexture")


def write_png(path, width, height, rgb):
    rows = []
    for y in range(height):
        rows.append(b"\x00" + bytes(rgb[y * width * 3:(y + 1) * width * 3]))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def hash01(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 982451653) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(x, y, seed):
    """Smooth noise in 0..1 with a feature size of one unit."""
    x0, y0 = math.floor(x), math.floor(y)
    fx, fy = x - x0, y - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a = hash01(x0, y0, seed)
    b = hash01(x0 + 1, y0, seed)
    c = hash01(x0, y0 + 1, seed)
    d = hash01(x0 + 1, y0 + 1, seed)
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


class Canvas:
    """RGB floats, y down (row 0 is the top), painted in layers."""

    def __init__(self):
        self.px = [(0.0, 0.0, 0.0)] * (W * H)

    def fill(self, color_at):
        for y in range(H):
            for x in range(W):
                self.px[y * W + x] = color_at(x, y)

    def blend(self, x, y, color, alpha):
        if 0 <= x < W and 0 <= y < H and alpha > 0:
            i = y * W + x
            self.px[i] = mix(self.px[i], color, min(1.0, alpha))

    def add(self, x, y, color, amount):
        if 0 <= x < W and 0 <= y < H and amount > 0:
            i = y * W + x
            p = self.px[i]
            self.px[i] = (p[0] + color[0] * amount, p[1] + color[1] * amount, p[2] + color[2] * amount)

    def polygon(self, points, color, alpha=1.0, shade=None):
        """Fills a polygon (pixel coordinates, y down) with soft left and right edges."""
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(H, int(max(ys)) + 1)):
            cy = y + 0.5
            xs = []
            n = len(points)
            for i in range(n):
                (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
                if (y0 <= cy < y1) or (y1 <= cy < y0):
                    xs.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(max(0, int(a)), min(W, int(b) + 1)):
                    cover = min(1.0, x + 1 - a) if x < a + 1 else 1.0
                    cover = min(cover, b - x) if x + 1 > b else cover
                    if cover > 0:
                        c = shade(x, y) if shade else color
                        self.blend(x, y, c, alpha * cover)

    def ellipse(self, cx, cy, rx, ry, color, alpha=1.0, shade=None):
        for y in range(max(0, int(cy - ry)), min(H, int(cy + ry) + 2)):
            for x in range(max(0, int(cx - rx)), min(W, int(cx + rx) + 2)):
                d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
                if d < 1:
                    edge = min(1.0, (1 - d) * max(rx, ry) * 0.5)
                    c = shade(x, y, d) if shade else color
                    self.blend(x, y, c, alpha * edge)

    def band(self, path, width_at, color, alpha=1.0, shade=None):
        """A ribbon along a path of (x, y) points, width_at(t) wide, t from 0 to 1 along it."""
        left, right = [], []
        n = len(path)
        for i, (x, y) in enumerate(path):
            j0, j1 = max(0, i - 1), min(n - 1, i + 1)
            dx, dy = path[j1][0] - path[j0][0], path[j1][1] - path[j0][1]
            length = math.hypot(dx, dy) or 1
            nx, ny = -dy / length, dx / length
            w = width_at(i / (n - 1)) * 0.5
            left.append((x + nx * w, y + ny * w))
            right.append((x - nx * w, y - ny * w))
        self.polygon(left + right[::-1], color, alpha, shade)

    def rays(self, origin_x, spread, color, strength, count, seed, length=1.0):
        """Light shafts from above the top edge, fading downward."""
        shafts = []
        for k in range(count):
            angle = (hash01(k, 1, seed) - 0.5) * spread
            width = 0.02 + hash01(k, 2, seed) * 0.05
            power = 0.4 + hash01(k, 3, seed) * 0.6
            shafts.append((angle, width, power))
        for y in range(int(H * length)):
            fade = (1 - y / (H * length)) ** 1.6
            for x in range(W):
                a = math.atan2(x - origin_x, y + H * 0.35)
                light = 0.0
                for angle, width, power in shafts:
                    d = abs(a - angle) / width
                    if d < 1:
                        light += (1 - d) * (1 - d) * power
                if light > 0:
                    self.add(x, y, color, light * strength * fade)

    def png(self, path):
        out = bytearray(W * H * 3)
        for i, (r, g, b) in enumerate(self.px):
            # A little grain keeps the gradients from banding.
            n = (hash01(i % W, i // W, 7) - 0.5) * 0.012
            out[i * 3] = max(0, min(255, int((r + n) * 255 + 0.5)))
            out[i * 3 + 1] = max(0, min(255, int((g + n) * 255 + 0.5)))
            out[i * 3 + 2] = max(0, min(255, int((b + n) * 255 + 0.5)))
        write_png(path, W, H, out)


HY = int(H * (1 - HORIZON))  # the horizon's row, counted from the top


def water_and_floor(c, top, deep, haze, sand_far, sand_near, seed, ripple=0.0, grain=0.08):
    def color_at(x, y):
        if y < HY:
            t = y / HY
            # Towards the back wall's foot the water thickens into the haze the floor fades to.
            return mix(mix(top, deep, t ** 0.9), haze, t ** 10 * 0.7)
        t = (y - HY) / (H - HY)  # 0 at the back wall, 1 at the glass
        col = mix(sand_far, sand_near, t ** 0.7)
        # The floor's bumps and ripples grow towards the glass.
        scale = 10 + 60 * t
        n = value_noise(x / scale, (y - HY) / (scale * 0.35), seed)
        r = math.sin((x / W * 9 + n * 3) + (y - HY) / (6 + 30 * t)) * ripple
        k = (n - 0.5) * grain * (0.4 + t) + r * t
        col = (col[0] + k, col[1] + k, col[2] + k * 0.8)
        # The back of the floor fades into the water.
        return mix(col, haze, (1 - t) ** 6 * 0.8)

    c.fill(color_at)


def floor_y(depth):
    """The row at a depth of the floor: 0 at the back wall, 1 at the glass."""
    return HY + (H - HY) * depth


def scene_coral():
    c = Canvas()
    top, deep, haze = (0.36, 0.80, 0.92), (0.05, 0.42, 0.62), (0.10, 0.50, 0.66)
    water_and_floor(c, top, deep, haze, (0.62, 0.70, 0.66), (0.96, 0.88, 0.70), 11, ripple=0.025)
    c.rays(W * 0.3, 1.2, (1.0, 1.0, 0.9), 0.22, 9, 3)
    # A distant reef wall along the horizon, hazy.
    wall = [(0, HY + 10)]
    for i in range(0, W + 20, 18):
        wall.append((i, HY - 40 - 50 * value_noise(i / 60, 0.5, 5) - 30 * value_noise(i / 17, 2.5, 6)))
    wall.append((W, HY + 10))
    c.polygon(wall, mix((0.55, 0.35, 0.55), haze, 0.65))
    # Branching corals at the back, in soft pinks and purples.
    def branch(x, y, angle, length, width, depth, color, rnd):
        if depth == 0 or length < 6:
            return
        ex, ey = x + math.sin(angle) * length, y - math.cos(angle) * length
        c.band([(x, y), ((x + ex) / 2, (y + ey) / 2), (ex, ey)], lambda t: width * (1 - 0.4 * t), color)
        c.ellipse(ex, ey, width * 0.45, width * 0.45, color)
        for s in (-1, 1):
            branch(ex, ey, angle + s * (0.35 + 0.3 * hash01(int(ex), int(ey), rnd)), length * 0.72,
                   width * 0.7, depth - 1, color, rnd + 1)
    for k, (x, col, size) in enumerate([(60, (0.85, 0.45, 0.55), 70), (170, (0.75, 0.50, 0.80), 55),
                                        (330, (0.95, 0.60, 0.45), 65), (470, (0.80, 0.40, 0.60), 80)]):
        branch(x, floor_y(0.08), (hash01(k, 9, 2) - 0.5) * 0.3, size, 16, 5, mix(col, haze, 0.45), k)
    # Brain corals and fans on the floor, brighter towards the glass.
    for k, (x, d, rx, col) in enumerate([(90, 0.35, 55, (0.90, 0.62, 0.40)), (420, 0.45, 70, (0.80, 0.52, 0.62)),
                                        (250, 0.25, 40, (0.70, 0.70, 0.45))]):
        y = floor_y(d)
        c.ellipse(x, y, rx, rx * 0.6, col,
                  shade=lambda px, py, dd, col=col: mix(col, (0.2, 0.15, 0.2),
                                                        0.25 * math.sin(px * 0.35 + math.sin(py * 0.2) * 3) ** 2 + dd * 0.3))
    for k, (x, d, size, col) in enumerate([(30, 0.75, 150, (0.95, 0.35, 0.45)), (520, 0.65, 170, (0.85, 0.45, 0.85))]):
        base = floor_y(d)
        for j in range(14):
            a = -1.1 + j * 2.2 / 13
            tip = (x + math.sin(a) * size, base - math.cos(a) * size * 0.9)
            c.band([(x, base), ((x + tip[0]) / 2, (base + tip[1]) / 2 - 8), tip], lambda t: 10 * (1 - 0.7 * t), col, 0.9)
    # Scattered starfish and pebbles.
    for k in range(40):
        d = 0.15 + 0.85 * hash01(k, 1, 21)
        c.ellipse(hash01(k, 2, 21) * W, floor_y(d), 3 + 7 * d, (3 + 7 * d) * 0.55,
                  mix((0.85, 0.80, 0.70), (0.55, 0.50, 0.45), hash01(k, 3, 21)), 0.8)
    return c


def scene_kelp():
    c = Canvas()
    top, deep, haze = (0.30, 0.62, 0.50), (0.04, 0.22, 0.20), (0.08, 0.30, 0.26)
    water_and_floor(c, top, deep, haze, (0.22, 0.28, 0.24), (0.42, 0.40, 0.32), 12, grain=0.16)
    c.rays(W * 0.55, 0.8, (0.85, 1.0, 0.8), 0.16, 7, 4)
    # Kelp in three layers: far and faint, then nearer and darker.
    for layer, (count, alpha, dark, width) in enumerate([(9, 0.45, 0.55, 14), (6, 0.8, 0.3, 22), (4, 1.0, 0.0, 34)]):
        for k in range(count):
            x0 = (k + 0.3 + 0.5 * hash01(k, layer, 31)) * W / count
            base = floor_y(0.05 + 0.3 * layer + 0.1 * hash01(k, 4, 31))
            height = base + 40
            phase = hash01(k, 5, 31) * 6
            path = [(x0 + math.sin(phase + t * 5.5) * 26 * t + 40 * t * (hash01(k, 6, 31) - 0.5), base - height * t)
                    for t in [i / 24 for i in range(25)]]
            col = mix((0.38, 0.48, 0.16), (0.05, 0.12, 0.06), dark)
            col = mix(col, haze, 0.5 - layer * 0.22)
            c.band(path, lambda t, w=width: w * (0.7 + 0.3 * math.sin(t * 20)), col, alpha)
            # Leaves on alternate sides.
            for j in range(3, 24, 3):
                x, y = path[j]
                s = 1 if j % 2 else -1
                c.band([(x, y), (x + s * width * 1.2, y - 18), (x + s * width * 2.2, y - 10)],
                       lambda t, w=width: w * 0.6 * (1 - t), col, alpha)
    # Boulders on the floor.
    for k, (x, d, r) in enumerate([(80, 0.4, 60), (300, 0.3, 45), (470, 0.6, 90), (180, 0.8, 70)]):
        y = floor_y(d)
        c.ellipse(x, y, r, r * 0.65, (0.30, 0.32, 0.30),
                  shade=lambda px, py, dd, y=y, r=r: mix((0.42, 0.44, 0.40), (0.12, 0.14, 0.13),
                                                         min(1.0, max(0.0, (py - y + r * 0.4) / (r * 1.1))) * 0.8 + dd * 0.15))
    return c


def scene_lagoon():
    c = Canvas()
    top, deep, haze = (0.62, 0.93, 0.92), (0.22, 0.70, 0.76), (0.35, 0.78, 0.80)
    water_and_floor(c, top, deep, haze, (0.70, 0.86, 0.80), (1.00, 0.95, 0.80), 13, ripple=0.04, grain=0.06)
    # The bright surface seen from below, a wavy band at the top.
    for y in range(0, 120):
        for x in range(W):
            wave = 0.5 + 0.5 * math.sin(x * 0.05 + math.sin(y * 0.09 + x * 0.013) * 2.2)
            c.add(x, y, (1.0, 1.0, 0.95), (1 - y / 120) ** 2 * 0.35 * wave)
    c.rays(W * 0.5, 1.4, (1.0, 1.0, 0.95), 0.14, 12, 5, length=0.8)
    # A sandbank rising at the left of the back wall.
    bank = [(0, HY + 20), (0, HY - 110)]
    for i in range(0, 330, 15):
        bank.append((i, HY - 110 + 110 * (i / 330) ** 1.5 + 6 * math.sin(i * 0.08)))
    bank.append((330, HY + 20))
    c.polygon(bank, mix((0.95, 0.90, 0.75), haze, 0.45))
    # Sea grass tufts.
    for k in range(26):
        d = 0.1 + 0.9 * hash01(k, 1, 41)
        x, base = hash01(k, 2, 41) * W, floor_y(d)
        size = 30 + 80 * d
        col = mix((0.45, 0.72, 0.35), haze, 0.5 * (1 - d))
        for j in range(7):
            a = -0.6 + j * 0.2 + (hash01(k, j, 42) - 0.5) * 0.2
            tip = (x + math.sin(a) * size * 0.5, base - size * (0.7 + 0.3 * hash01(k, j, 43)))
            c.band([(x, base), (x + math.sin(a) * size * 0.2, base - size * 0.5), tip],
                   lambda t, w=2 + 4 * d: w * (1 - 0.8 * t), col, 0.9)
    # Shells and round white pebbles.
    for k in range(36):
        d = 0.2 + 0.8 * hash01(k, 1, 44)
        x, y = hash01(k, 2, 44) * W, floor_y(d)
        col = mix((1.0, 0.85, 0.80), (0.95, 0.95, 0.92), hash01(k, 3, 44))
        c.ellipse(x, y, 4 + 9 * d, (4 + 9 * d) * 0.6, col, 0.95)
    return c


def scene_abyss():
    c = Canvas()
    top, deep, haze = (0.05, 0.10, 0.22), (0.01, 0.02, 0.07), (0.02, 0.04, 0.10)
    water_and_floor(c, top, deep, haze, (0.04, 0.05, 0.08), (0.12, 0.12, 0.15), 14, grain=0.10)
    c.rays(W * 0.45, 0.25, (0.45, 0.65, 1.0), 0.10, 2, 6, length=0.9)
    # Black rock spires against the gloom.
    for k, (x, w, h) in enumerate([(70, 90, 430), (250, 60, 260), (430, 120, 520), (530, 70, 300)]):
        base = floor_y(0.05 + 0.1 * (k % 2))
        pts = [(x - w, base + 20)]
        for j in range(9):
            t = j / 8
            pts.append((x - w * (1 - t) * 0.9 + 8 * math.sin(j * 1.7 + k), base - h * t ** 0.8))
        for j in range(8, -1, -1):
            t = j / 8
            pts.append((x + w * (1 - t) * 0.9 + 8 * math.cos(j * 1.3 + k), base - h * t ** 0.8 + 12))
        pts.append((x + w, base + 20))
        c.polygon(pts, (0.015, 0.02, 0.035), 0.95)
    # A vent on the floor with its plume.
    vx, vy = 330, floor_y(0.55)
    c.polygon([(vx - 45, vy + 10), (vx - 14, vy - 70), (vx + 14, vy - 70), (vx + 45, vy + 10)], (0.06, 0.05, 0.06))
    for y in range(int(vy - 70) - 320, int(vy - 70)):
        t = (vy - 70 - y) / 320
        for x in range(int(vx - 20 - 60 * t), int(vx + 20 + 60 * t)):
            n = value_noise(x / 18, y / 24, 61)
            c.add(x, y, (0.35, 0.30, 0.40), (1 - t) * 0.18 * n)
    c.ellipse(vx, vy - 70, 14, 5, (0.9, 0.45, 0.2), 0.8)
    # Glowing specks: drifting life in cyan and violet.
    for k in range(90):
        x, y = hash01(k, 1, 71) * W, hash01(k, 2, 71) * H * 0.9
        col = (0.3, 0.9, 1.0) if k % 3 else (0.8, 0.4, 1.0)
        r = 2 + 5 * hash01(k, 3, 71)
        for yy in range(int(y - r * 3), int(y + r * 3) + 1):
            for xx in range(int(x - r * 3), int(x + r * 3) + 1):
                d = math.hypot(xx - x, yy - y) / (r * 3)
                if d < 1:
                    c.add(xx, yy, col, (1 - d) ** 3 * 0.5)
    return c


def main():
    os.makedirs(ROOT, exist_ok=True)
    for i, paint in enumerate([scene_coral, scene_kelp, scene_lagoon, scene_abyss], start=1):
        paint().png(os.path.join(ROOT, f"scene{i}.png"))
        print(f"scene{i}.png")


if __name__ == "__main__":
    main()
