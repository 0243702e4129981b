#!/usr/bin/env python3
"""Compares what the home hub showed before the game was relaunched with what it shows after.

Usage: agree.py DIR BEFORE AFTER

DIR holds the dumps the agreement lines of parts.sh write: PREFIX-hub-1 .. PREFIX-hub-8 (the
carousel centred on each of its eight slots in turn) and PREFIX-staff. From each hub dump only
the centred tile counts (its neighbours are seen centred in turn), and the rest of the hub
(credits, Bucks, energy, ranks) from the first;
the staff screen counts whole. Positions do not count, nor the smoke, a blink or a clock, and
countdowns agree within minutes: what is compared is which texts and pictures show.

Exits 0 when both agree, 1 when they do not (the differences are printed), 3 when the game
was not on the hub before the relaunch, so there was nothing to compare.
"""
import json
import os
import re
import sys
from collections import Counter

SLOTS = 8
# A running countdown: "in 5 hours", "for 6 days 23 hours 59 minutes", "12:04".
DURATION = re.compile(r"\b[0-9]+ (days?|hours?|minutes?|seconds?)( [0-9]+ (days?|hours?|minutes?|seconds?))*\b")
CLOCK = re.compile(r"\b[0-9]+:[0-9]{2}(:[0-9]{2})?\b")
UNIT = {"day": 86400, "hour": 3600, "minute": 60, "second": 1}
# Countdowns read at two moments agree when they are this many seconds apart or less.
SLACK = 600


def load(path):
    """The scene's name and its items, or (None, []) when the dump is missing or cut short."""
    try:
        with open(path, encoding="utf-8") as f:
            lines = [json.loads(line) for line in f if line.strip()]
    except (OSError, ValueError):
        return None, []
    if not lines or "scene" not in lines[0]:
        return None, []
    return lines[0]["scene"], lines[1:]


def what(item):
    if item.get("kind") == "text":
        return "text " + CLOCK.sub("<clock>", item.get("text", ""))
    return "image " + item.get("image", "")


def seconds(text):
    """The text with its durations taken out, and those durations in seconds, each with the
    smallest unit it is read in."""
    found = []
    for m in DURATION.finditer(text):
        words = m.group(0).split()
        units = [UNIT[u.rstrip("s")] for u in words[1::2]]
        found.append((sum(int(n) * u for n, u in zip(words[::2], units)), min(units)))
    return DURATION.sub("<time>", text), found


def close_enough(a, b):
    """A countdown read at two moments: "in 5 hours" may have become "in 4 hours" a minute on."""
    (shape_a, times_a), (shape_b, times_b) = seconds(a), seconds(b)
    return (shape_a == shape_b and len(times_a) == len(times_b) and bool(times_a) and
            all(abs(x - y) <= SLACK + max(ux, uy) for (x, ux), (y, uy) in zip(times_a, times_b)))


def pair_countdowns(lost, gained):
    """Takes out of both what differs only by the time a countdown went on."""
    for a in sorted(lost):
        for b in sorted(gained):
            while lost[a] and gained[b] and close_enough(a, b):
                lost[a] -= 1
                gained[b] -= 1
    return +lost, +gained


def shown(items):
    return Counter(what(i) for i in items if not i.get("image", "").startswith("gfx_particles/"))


def is_tile_panel(i):
    return i.get("image", "").startswith("images/LargeBorderedPanel")


def split_hub(items):
    """The hub's own items and those of the centred tile. The carousel is drawn last, its centred
    tile last of all, each tile from its panel on."""
    first = next((n for n, i in enumerate(items) if is_tile_panel(i)), len(items))
    centre = max((n for n, i in enumerate(items)
                  if is_tile_panel(i) and abs(i["x"] - 320) < 2 and abs(i["y"] - 450) < 2), default=len(items))
    return items[:first], items[centre:]


def without_eyes(seen):
    return Counter({k: n for k, n in seen.items() if not k.startswith("image images/Eyes")})


def views(folder, prefix):
    """Each compared view by name: its scene and what it shows."""
    out = {}
    scene, items = load(os.path.join(folder, prefix + "-hub-1.jsonl"))
    out["the hub around the wrestlers"] = (scene, shown(split_hub(items)[0]))
    for slot in range(1, SLOTS + 1):
        scene, items = load(os.path.join(folder, f"{prefix}-hub-{slot}.jsonl"))
        out[f"the hub's slot {slot}"] = (scene, shown(split_hub(items)[1]))
    scene, items = load(os.path.join(folder, prefix + "-staff.jsonl"))
    out["the staff screen"] = (scene, shown(items))
    return out


def main():
    folder, before, after = sys.argv[1:4]
    first_scene, _ = load(os.path.join(folder, before + "-hub-1.jsonl"))
    if first_scene != "scenes.GameMainMenu":
        print(f"before the relaunch the game was not on the hub ({first_scene or 'no dump'})")
        return 3
    a, b = views(folder, before), views(folder, after)
    expected_scene = {name: "scenes.Staff" if "staff" in name else "scenes.GameMainMenu" for name in a}
    problems = []
    for name in a:
        (scene_a, seen_a), (scene_b, seen_b) = a[name], b[name]
        if scene_a != expected_scene[name] or scene_b != expected_scene[name]:
            problems.append(f"{name}: scene {scene_a} before, {scene_b} after the relaunch")
            continue
        # A wrestler blinks now and then: while his eyes are shut, which eyes he has does not show.
        if "image images/EyesClosed.png" in seen_a or "image images/EyesClosed.png" in seen_b:
            seen_a, seen_b = without_eyes(seen_a), without_eyes(seen_b)
        lost, gained = pair_countdowns(seen_a - seen_b, seen_b - seen_a)
        if lost or gained:
            problems.append(f"{name}:")
            problems += [f"  before only: {k}" + (f" (x{n})" if n > 1 else "") for k, n in sorted(lost.items())]
            problems += [f"  after only:  {k}" + (f" (x{n})" if n > 1 else "") for k, n in sorted(gained.items())]
    if problems:
        print("the hub after a relaunch disagrees with the hub before it:")
        print("\n".join("  " + p for p in problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
