#!/usr/bin/env python3
"""Writes every SVG source of the game's pictures into assets/images and assets/gfx_particles.

The SVG files are the sources the build rasterises; this script is how the families of them
(buttons, panels, cards, portrait layers) are kept in one style. Run it after changing the art:
    python3 assets/art/artgen.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, HERE)

import portraits  # noqa: E402
import ui  # noqa: E402

ASSETS = os.path.dirname(HERE)


def write(path, content):
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old != content:
        with open(path, "w", encoding="utf-8") as f:
            f.write(content)


def main():
    images = os.path.join(ASSETS, "images")
    os.makedirs(images, exist_ok=True)
    names = {}
    names.update(ui.OUT)
    names.update(portraits.OUT)
    for name, content in names.items():
        write(os.path.join(images, name + ".svg"), content)
    stale = [f for f in os.listdir(images) if f.endswith(".svg") and f[:-4] not in names]
    for f in stale:
        os.remove(os.path.join(images, f))
    particles = os.path.join(ASSETS, "gfx_particles")
    os.makedirs(particles, exist_ok=True)
    write(os.path.join(particles, "smoke4.svg"), ui.SMOKE)
    print(f"{len(names)} images, 1 particle")


if __name__ == "__main__":
    main()
