#!/usr/bin/env python3
"""Synthesises the card table's sounds into assets/audio/cards/ (16-bit mono WAV).

A card laid down, a refused tap, one and three cards drawn, the deal's shuffle, the hint's
whoosh, the prompt's chime, and the seven foundation arrivals climbing a major scale.
Run from the repository root:  python3 tools/gen_card_sounds.py
"""
import math
import os
import random

import synth
from synth import RATE

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "audio", "cards")


def write(name, samples):
    synth.write(ROOT, name, samples)


def tone(freq, seconds, volume=0.5, attack=0.004, decay=8.0):
    out, phase = [], 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        phase += 2 * math.pi * freq / RATE
        out.append(volume * min(1.0, t / attack) * math.exp(-decay * t) * (math.sin(phase) + 0.3 * math.sin(2 * phase)))
    return out


def noise(seconds, volume=0.4, decay=30.0, seed=1, smooth=0.6):
    rng = random.Random(seed)
    out, last = [], 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        out.append(volume * math.exp(-decay * t) * last)
    return out


def mix(*parts):
    length = max(int(start * RATE) + len(p) for start, p in parts)
    out = [0.0] * length
    for start, p in parts:
        for i, s in enumerate(p):
            out[int(start * RATE) + i] += s
    return out


def main():
    os.makedirs(ROOT, exist_ok=True)
    write("place", mix((0, noise(0.09, 0.7, 45, 2)), (0, tone(180, 0.08, 0.3, decay=50))))
    write("error", mix((0, tone(220, 0.12, 0.35, decay=18)), (0.1, tone(185, 0.16, 0.35, decay=14))))
    write("draw1", noise(0.12, 0.5, 28, 3, 0.3))
    write("draw3", mix((0, noise(0.1, 0.45, 30, 4, 0.3)), (0.05, noise(0.1, 0.45, 30, 5, 0.3)),
                       (0.1, noise(0.12, 0.45, 28, 6, 0.3))))
    write("deal", mix(*[(k * 0.035, noise(0.06, 0.35, 50, 10 + k, 0.35)) for k in range(7)]))
    write("hint", [s * math.sin(math.pi * i / (0.35 * RATE)) for i, s in enumerate(noise(0.35, 0.5, 2, 20, 0.85))])
    write("prompt", mix((0, tone(784, 0.4, 0.3, decay=7)), (0.08, tone(1047, 0.5, 0.3, decay=6))))
    scale = [523.25, 587.33, 659.25, 698.46, 783.99, 880.0, 987.77]
    for n, f in enumerate(scale, start=1):
        write(f"sitein{n:02d}", mix((0, tone(f, 0.45, 0.35, decay=7)), (0, tone(f * 2, 0.3, 0.12, decay=10))))


if __name__ == "__main__":
    main()
