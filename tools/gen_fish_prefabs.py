#!/usr/bin/env python3
"""Writes the fish model templates assets/Fish/FishPrefabs/<view>.json, one per fish kind of
assets/csv/FishConfig.csv.

A model is a side-view picture (Fish/Sprites/<view>, head to the right) on a strip mesh that
its swim clip bends. The model is turned a quarter round so that the picture's head lies on
the fish's forward axis; the sphere collider and the points "mouth" and "brain" are in the
picture's units. The numbers per kind below are the design: the creature's size (its longest
side) in tank units and how strongly and how fast its body waves. Where each picture has its
centre, mouth, head and bounds, and which way its body bends, comes from the pictures' own
description, assets/Fish/Sprites/fish_art.json, when it is there.
"""
import csv
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# view: (size, amplitude share of the size, cycle seconds, waves along the body, unused)
KINDS = {
    "fish_clownfish": (0.90, 0.050, 0.70, 0.9, 0.34),
    "fish_bluetang": (1.10, 0.050, 0.80, 0.9, 0.34),
    "fish_yellowtang": (1.00, 0.045, 0.80, 0.8, 0.36),
    "fish_neontetra": (0.70, 0.045, 0.55, 1.0, 0.30),
    "fish_guppy": (0.70, 0.055, 0.55, 1.0, 0.30),
    "fish_angelfish": (1.10, 0.035, 1.00, 0.7, 0.36),
    "fish_betta": (1.00, 0.060, 0.90, 0.9, 0.34),
    "fish_goldfish": (1.00, 0.055, 0.85, 0.9, 0.34),
    "fish_molly": (0.80, 0.050, 0.65, 0.9, 0.32),
    "fish_discus": (1.10, 0.030, 1.00, 0.6, 0.38),
    "fish_pufferfish": (1.00, 0.025, 0.90, 0.6, 0.40),
    "fish_butterflyfish": (1.00, 0.040, 0.85, 0.8, 0.36),
    "fish_seahorse": (0.90, 0.020, 1.20, 0.5, 0.30),
    "fish_lionfish": (1.30, 0.035, 1.10, 0.7, 0.36),
    "fish_moorishidol": (1.10, 0.040, 0.90, 0.8, 0.36),
    "fish_mandarinfish": (0.90, 0.045, 0.80, 0.9, 0.32),
    "fish_koi": (1.50, 0.060, 1.10, 1.0, 0.32),
    "fish_parrotfish": (1.40, 0.050, 1.00, 0.9, 0.34),
    "fish_triggerfish": (1.20, 0.040, 0.95, 0.8, 0.36),
    "fish_jellyfish": (1.00, 0.030, 1.40, 0.5, 0.36),
    "fish_octopus": (1.30, 0.040, 1.30, 0.7, 0.34),
    "fish_mantaray": (1.80, 0.050, 1.40, 0.6, 0.30),
    "fish_seaturtle": (1.60, 0.025, 1.50, 0.5, 0.34),
    "fish_whaleshark": (2.40, 0.070, 1.60, 0.8, 0.28),
}


def prefab(view, size, amplitude, cycle, waves, _unused, art):
    a = art.get(view, {})
    x0, y0, x1, y1 = a.get("bounds", [0, 0, 1, 1])
    # The picture is twice as wide as it is tall; the creature's longest side gets the size.
    length = size / max(x1 - x0, (y1 - y0) / 2)
    height = length / 2
    pu, pv = a.get("pivot", [0.5, 0.5])
    at = lambda u, v: [r((u - pu) * length), r((pv - v) * height), 0]
    mouth = a.get("mouth", [0.96, 0.55])
    brain = a.get("brain", [0.72, 0.2])
    radius = 0.25 * ((x1 - x0) * length + (y1 - y0) * height)
    body = {"type": "FishBody", "sprite": "Fish/Sprites/" + view, "length": r(length), "height": r(height),
            "pivot": [pu, pv], "segments": 12}
    if a.get("bendAxis") == "y":
        body["bendAxis"] = "y"
    return {
        "name": view,
        "layer": 8,
        "transform": {"rotation": [0, -90, 0]},
        "components": [
            body,
            {"type": "ModelAnimation", "clips": [
                {"name": "swim", "length": r(cycle), "amplitude": r(amplitude * size), "waves": waves},
                {"name": "idle", "length": r(cycle * 2), "amplitude": r(amplitude * size * 0.4), "waves": waves},
            ]},
            {"type": "AnimationClipInfo", "animationClips": ["swim", "idle"], "startPlayAnimationClip": "swim"},
            {"type": "SphereCollider", "radius": r(radius)},
        ],
        "children": [
            {"name": "mouth", "layer": 8, "transform": {"position": at(*mouth)}},
            {"name": "brain", "layer": 8, "transform": {"position": at(*brain)}},
        ],
    }


def r(v):
    return round(v, 4)


def main():
    with open(os.path.join(ROOT, "assets/csv/FishConfig.csv"), newline="") as f:
        views = [row["view"] for row in csv.DictReader(f)]
    missing = [v for v in views if v not in KINDS]
    if missing:
        raise SystemExit("no design numbers for " + ", ".join(missing))
    art_file = os.path.join(ROOT, "assets/Fish/Sprites/fish_art.json")
    art = json.load(open(art_file)).get("fish", {}) if os.path.exists(art_file) else {}
    out = os.path.join(ROOT, "assets/Fish/FishPrefabs")
    os.makedirs(out, exist_ok=True)
    for view in views:
        with open(os.path.join(out, view + ".json"), "w") as f:
            json.dump(prefab(view, *KINDS[view], art), f, indent=1)
            f.write("\n")
    print("wrote %d fish templates%s" % (len(views), "" if art else " (no fish_art.json: picture defaults)"))


if __name__ == "__main__":
    main()
