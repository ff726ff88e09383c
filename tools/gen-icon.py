#!/usr/bin/env python3
"""Draws the desktop icon: a cyan laser beam slicing a light tile on a deep blue rounded square,
the two halves drifting apart. Writes dist/icons/shardfall-{48,128,256}.png.

    tools/gen-icon.py            # writes into the repo's dist/icons/
    tools/gen-icon.py OUT_DIR    # writes somewhere else
"""
import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("gen_pictures", os.path.join(HERE, "gen-pictures.py"))
pictures = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(pictures)

OUT = os.path.join(HERE, "..", "dist", "icons")
SIZES = (48, 128, 256)


def icon(path, size):
    s = size / 256.0  # drawn on a 256 grid
    bg_top, bg_bottom = pictures.hex_colour("13285a"), pictures.hex_colour("0a4a5c")
    tile = pictures.hex_colour("eef3ff")
    beam = pictures.hex_colour("7ff3ff")
    # The cut: a line through the centre, tilted; the halves move apart along its normal.
    ang = math.radians(-28)
    nx, ny = -math.sin(ang), math.cos(ang)
    gap = 9 * s

    def shade(x, y):
        d_bg = pictures.rounded_box_distance(x, y, size / 2, size / 2, size / 2 - 0.5, size / 2 - 0.5, 44 * s)
        a_bg = 1.0 - pictures.smoothstep(-1.0, 0.5, d_bg)
        c = pictures.mix(bg_top, bg_bottom, y / size)
        # Which side of the cut, and the tile shifted back to where it was before the cut.
        side = (x - size / 2) * nx + (y - size / 2) * ny
        shift = gap if side > 0 else -gap
        tx, ty = x - nx * shift, y - ny * shift
        d_tile = pictures.rounded_box_distance(tx, ty, size / 2, size / 2, 70 * s, 70 * s, 14 * s)
        a_tile = (1.0 - pictures.smoothstep(-1.0, 0.5, d_tile)) * pictures.smoothstep(gap * 0.6, gap * 0.9, abs(side))
        c = pictures.mix(c, tile, a_tile)
        # The beam: a bright core and a soft glow along the cut.
        along = abs(side)
        glow = max(0.0, 1.0 - along / (16 * s)) ** 2 * 0.7 + max(0.0, 1.0 - along / (3.2 * s))
        c = tuple(min(1.0, c[k] + beam[k] * glow) for k in range(3))
        return c + (a_bg,)

    pictures.write_png(path, size, size, pictures.render(size, size, shade))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    for size in SIZES:
        icon(os.path.join(out, "shardfall-%d.png" % size), size)


if __name__ == "__main__":
    main()
