#!/usr/bin/env python3
"""Draws the pictures of the level mechanics (bombs, split bombs, switches, skins, scaling blocks,
ropes, pins and hinges) in the style of the level art, with the helpers of gen-pictures.py, and
writes them under assets/Image/Mechanics.

    tools/pictures_mechanics.py            # writes into the repo's assets/
    tools/pictures_mechanics.py OUT_DIR    # writes somewhere else
"""
import importlib.util
import math
import os
import sys

_spec = importlib.util.spec_from_file_location(
    "gen_pictures", os.path.join(os.path.dirname(os.path.abspath(__file__)), "gen-pictures.py"))
gp = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(gp)

mix, smoothstep, render, write_png = gp.mix, gp.smoothstep, gp.render, gp.write_png
hex_colour, rounded_box_distance = gp.hex_colour, gp.rounded_box_distance


def orb(path, size, body, hot, spikes=0, cap=False):
    """A shaded ball lit from the upper left with a glowing core; spikes for a split bomb, a fuse
    cap for a bomb."""
    c = size / 2
    r = size * 0.38

    def shade(x, y):
        dx, dy = x - c, y - c
        d = math.hypot(dx, dy)
        ang = math.atan2(dy, dx)
        edge = r
        if spikes:
            edge = r * (1.0 + 0.22 * max(0.0, math.cos(ang * spikes)) ** 8)
        cap_d = rounded_box_distance(x, y, c, c - r * 1.02, r * 0.28, r * 0.2, 2.0) if cap else 1e9
        inside = min(d - edge, cap_d)
        a = 1.0 - smoothstep(-1.0, 0.8, inside)
        halo = max(0.0, 1.0 - d / (size * 0.5)) ** 2 * 0.5
        if a <= 0.0:
            return hot + (halo,)
        if cap_d < 0 and d > r * 0.9:
            return (0.75, 0.75, 0.78, a)
        light = max(0.0, 1.0 - math.hypot(dx + r * 0.35, dy + r * 0.4) / (r * 1.3))
        col = mix(body, (1.0, 1.0, 1.0), 0.55 * light * light)
        core = math.exp(-(d / (r * 0.45)) ** 2)
        col = mix(col, hot, 0.85 * core)
        rim = smoothstep(-4.0, -0.5, d - edge)
        col = mix(col, tuple(k * 0.55 for k in body), 0.5 * rim)
        return col + (max(a, halo),)

    write_png(path, size, size, render(size, size, shade))


def button(path, size, ring, face):
    """A round switch: a bright ring around a domed face with a small arrow."""
    c = size / 2

    def shade(x, y):
        dx, dy = x - c, y - c
        d = math.hypot(dx, dy) / c
        if d >= 0.98:
            return (0, 0, 0, 0)
        a = 1.0 - smoothstep(0.9, 0.98, d)
        if d > 0.72:
            lum = 0.8 + 0.2 * math.cos(math.atan2(dy, dx) + 2.3)
            return tuple(k * lum for k in ring) + (a,)
        dome = 1.0 - d / 0.72
        col = mix(tuple(k * 0.6 for k in face), face, dome)
        # An arrow pointing up: the switch sets things going.
        ax, ay = dx / c, dy / c
        arrow = (abs(ax) < 0.12 and -0.1 < ay < 0.35) or (ay < -0.05 and abs(ax) < (ay + 0.5) * 0.9
                                                           and ay > -0.45)
        if arrow:
            col = mix(col, (1.0, 1.0, 1.0), 0.85)
        return col + (a,)

    write_png(path, size, size, render(size, size, shade))


def tile(path, size, pattern):
    """A light target tile with its own pattern; the theme tints it like the ordinary target."""

    def shade(x, y):
        u, v = x / size, y / size
        if pattern == "hex":
            # A honeycomb: the core of a skinned target.
            q = (u * 9.0, v * 9.0 * 1.1547)
            fx = (q[0] + (0.5 if int(q[1]) % 2 else 0.0)) % 1.0 - 0.5
            fy = q[1] % 1.0 - 0.5
            line = smoothstep(0.36, 0.46, max(abs(fx), abs(fy) * 0.9 + abs(fx) * 0.5))
            lum = 0.93 - 0.18 * line
        elif pattern == "shell":
            # Cross-hatched plating: the skin that has to be worn down first.
            h1 = 0.5 + 0.5 * math.sin((u + v) * math.pi * 12.0)
            h2 = 0.5 + 0.5 * math.sin((u - v) * math.pi * 12.0)
            lum = 0.62 + 0.16 * h1 * h2 + 0.08 * (1.0 - v)
        else:
            # Concentric squares: a block that grows and shrinks.
            ring = max(abs(u - 0.5), abs(v - 0.5))
            lum = 0.84 + 0.12 * (0.5 + 0.5 * math.cos(ring * math.pi * 14.0))
        glow = math.hypot(u - 0.35, v - 0.3)
        lum += 0.08 * max(0.0, 1.0 - glow * 1.6)
        return (min(1.0, lum), min(1.0, lum), min(1.0, lum * 1.02), 1.0)

    write_png(path, size, size, render(size, size, shade))


def rope(path, w, h):
    """An upright braided cord, one unit long; the rope view stretches it between its anchors."""

    def shade(x, y):
        across = (x - w / 2) / (w / 2)
        if abs(across) >= 1.0:
            return (0, 0, 0, 0)
        braid = 0.5 + 0.5 * math.sin(y / 3.2 + across * 2.4)
        lum = (0.55 + 0.35 * braid) * (1.0 - 0.35 * across * across)
        col = (lum * 0.92, lum * 0.82, lum * 0.62)
        return col + (1.0 - smoothstep(0.75, 1.0, abs(across)),)

    write_png(path, w, h, render(w, h, shade))


def bolt(path, size, body, ring):
    """A pin or hinge bolt: a ring with a slotted head."""
    c = size / 2

    def shade(x, y):
        dx, dy = x - c, y - c
        d = math.hypot(dx, dy) / c
        if d >= 1.0:
            return (0, 0, 0, 0)
        a = 1.0 - smoothstep(0.86, 1.0, d)
        if d > 0.62:
            return ring + (a,)
        slot = abs(dx - dy) / c < 0.14
        lum = 0.75 + 0.25 * (1.0 - d / 0.62) - (0.35 if slot else 0.0)
        return tuple(k * lum for k in body) + (a,)

    write_png(path, size, size, render(size, size, shade))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else gp.ROOT

    def p(name):
        return os.path.join(root, "Image", "Mechanics", name + ".png")

    orb(p("bomb"), 96, hex_colour("2b2d3a"), hex_colour("ff5a3c"), cap=True)
    orb(p("split_bomb"), 84, hex_colour("5b3a8c"), hex_colour("ffd23f"), spikes=4)
    button(p("switch"), 80, hex_colour("3fa9ff"), hex_colour("d9f0ff"))
    tile(p("skin_core"), 200, "hex")
    tile(p("skin"), 200, "shell")
    tile(p("scale_block"), 200, "rings")
    rope(p("rope"), 10, 100)
    bolt(p("pin"), 28, hex_colour("c8ccd6"), hex_colour("6b7080"))
    bolt(p("hinge"), 44, hex_colour("e8c170"), hex_colour("8a6a2a"))


if __name__ == "__main__":
    main()
