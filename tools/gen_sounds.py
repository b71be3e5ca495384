#!/usr/bin/env python3
"""Synthesises the game's placeholder sounds into assets/audio/ (16-bit mono WAV).

Every sound is made from sine waves and envelopes here, so no recording is needed:
a tap, a pop, a rising chime, a falling "game over" phrase and a gentle music loop.
"""
import math
import os

import synth
from synth import RATE

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "audio")


def write(name, samples):
    synth.write(ROOT, name, samples)


def tone(freq, seconds, volume=0.5, attack=0.005, decay=8.0, bend=0.0):
    out = []
    phase = 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t)
        f = freq * (1 + bend * t)
        phase += 2 * math.pi * f / RATE
        out.append(volume * env * (math.sin(phase) + 0.25 * math.sin(2 * phase)))
    return out


def mix(*parts):
    length = max(start + len(p) for start, p in parts)
    out = [0.0] * length
    for start, p in parts:
        for i, s in enumerate(p):
            out[start + i] += s
    return out


def at(seconds):
    return int(seconds * RATE)


os.makedirs(ROOT, exist_ok=True)
write("tap", tone(1200, 0.08, 0.6, decay=60))
write("pop", tone(420, 0.18, 0.6, decay=25, bend=2.5))
write("chime", mix((0, tone(660, 0.5, 0.35, decay=6)), (at(0.09), tone(880, 0.5, 0.35, decay=6)),
                   (at(0.18), tone(1320, 0.6, 0.35, decay=5))))
write("fail", mix((0, tone(520, 0.35, 0.4, decay=6)), (at(0.2), tone(390, 0.45, 0.4, decay=5)),
                  (at(0.4), tone(260, 0.7, 0.4, decay=4))))
# Music: four bars of soft chords, two seconds each, made to loop.
chords = [(220, 277, 330), (196, 247, 294), (175, 220, 262), (196, 247, 294)]
music = []
for chord in chords:
    bar = [0.0] * at(2.0)
    for note in chord:
        for i, s in enumerate(tone(note, 2.0, 0.12, attack=0.3, decay=0.6)):
            bar[i] += s
    music.extend(bar)
write("music_loop", music)
