#!/usr/bin/env python3
"""Draws the game's pictures (backgrounds, walls and their shadows, targets, barrels, bullets,
sparks, the shot glow) and writes them as PNGs under assets/.

Only the standard library and zlib: every picture is computed pixel by pixel from gradients,
glows and simple shapes, so the output is the same on every run.

    tools/gen-pictures.py            # writes into the repo's assets/
    tools/gen-pictures.py OUT_DIR    # writes somewhere else
"""
import math
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


# ---- PNG writing -------------------------------------------------------------------------------

def write_png(path, width, height, rows, alpha=True):
    """rows: a list of `height` bytearrays of width * (4 or 3) bytes, top row first."""
    channels = 4 if alpha else 3
    raw = bytearray()
    prev = bytearray(width * channels)
    for row in rows:
        # Filter "up": gradients and flat areas then compress to almost nothing.
        raw.append(2)
        raw.extend((row[i] - prev[i]) & 0xFF for i in range(len(row)))
        prev = row

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    color_type = 6 if alpha else 2
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def to_byte(v):
    v = int(round(v * 255.0))
    return 0 if v < 0 else (255 if v > 255 else v)


def render(width, height, shader, alpha=True):
    """shader(x, y) -> (r, g, b, a) floats in 0..1, with x, y the pixel centre from the top left."""
    rows = []
    for j in range(height):
        row = bytearray()
        y = j + 0.5
        for i in range(width):
            c = shader(i + 0.5, y)
            row.append(to_byte(c[0]))
            row.append(to_byte(c[1]))
            row.append(to_byte(c[2]))
            if alpha:
                row.append(to_byte(c[3]))
        rows.append(row)
    return rows


# ---- small colour and shape helpers ------------------------------------------------------------

def mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(len(a)))


def smoothstep(e0, e1, x):
    if e0 == e1:
        return 0.0 if x < e0 else 1.0
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def rounded_box_distance(x, y, cx, cy, hw, hh, r):
    """Signed distance from (x, y) to a rounded rectangle (negative inside)."""
    qx = abs(x - cx) - (hw - r)
    qy = abs(y - cy) - (hh - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def hex_colour(h):
    return tuple(int(h[k:k + 2], 16) / 255.0 for k in (0, 2, 4))


# ---- backgrounds -------------------------------------------------------------------------------

def background(path, top, bottom, glows, stripe):
    """A vertical gradient with a few soft glows and faint diagonal bands."""
    w, h = 720, 1600

    def shade(x, y):
        t = y / h
        c = mix(top, bottom, smoothstep(0.0, 1.0, t))
        light = 0.0
        for gx, gy, gr, gs in glows:
            d = math.hypot(x - gx, y - gy) / gr
            if d < 1.0:
                light += gs * (1.0 - d) ** 2
        band = 0.5 + 0.5 * math.sin((x + y * 0.6) / 38.0)
        light += stripe * band * band
        # A gentle vignette keeps the edges quiet behind the walls.
        vx = (x / w - 0.5) * 2
        vignette = 1.0 - 0.28 * vx * vx
        return tuple(min(1.0, (c[k] + light * stripe_tint[k]) * vignette) for k in range(3)) + (1.0,)

    stripe_tint = mix(top, (1.0, 1.0, 1.0), 0.55)
    write_png(path, w, h, render(w, h, shade, alpha=False), alpha=False)


# ---- walls and their shadows -------------------------------------------------------------------

def wall(path, w, h):
    """A white bar with rounded ends and a lit top edge; the theme tints it."""
    r = min(w, h) * 0.5 * 0.8

    def shade(x, y):
        d = rounded_box_distance(x, y, w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, r)
        a = 1.0 - smoothstep(-1.0, 0.5, d)
        # Light from the upper left: brighter along the top and left edge, a darker lower rim.
        across = (y / h) if w >= h else (x / w)
        lum = 1.0 - 0.22 * across
        rim = smoothstep(-3.0, -0.5, d)
        lum = lum * (1.0 - 0.25 * rim)
        return (lum, lum, lum, a)

    write_png(path, w, h, render(w, h, shade))


def wall_shadow(path, w, h, margin=10):
    """The bar's soft dark shape, with room around it for the blur."""
    W, H = w + 2 * margin, h + 2 * margin
    r = min(w, h) * 0.5 * 0.8

    def shade(x, y):
        d = rounded_box_distance(x, y, W / 2, H / 2, w / 2, h / 2, r)
        a = 0.5 * (1.0 - smoothstep(-margin * 0.5, margin * 0.9, d))
        return (0.02, 0.02, 0.05, a)

    write_png(path, W, H, render(W, H, shade))


# ---- targets -----------------------------------------------------------------------------------

def target(path, size):
    """A light tile with soft diagonal stripes and a faint inner glow; no border, because cut
    pieces stretch the picture over their own outline."""

    def shade(x, y):
        u, v = x / size, y / size
        stripes = 0.5 + 0.5 * math.sin((u + v) * math.pi * 7.0)
        glow = math.hypot(u - 0.35, v - 0.3)
        lum = 0.86 + 0.08 * stripes * stripes + 0.1 * max(0.0, 1.0 - glow * 1.6)
        return (min(1.0, lum), min(1.0, lum), min(1.0, lum * 1.02), 1.0)

    write_png(path, size, size, render(size, size, shade))


# ---- cannon barrels ----------------------------------------------------------------------------

def barrel(path, body, hot):
    """A barrel pointing right from a round hub; the hub sits at 11% of the width (the sprite's
    pivot), so the barrel turns about it."""
    w, h = 140, 56
    hub_x, hub_y, hub_r = w * 0.11, h / 2, 15.0
    tube_h = 12.5

    def shade(x, y):
        d_hub = math.hypot(x - hub_x, y - hub_y) - hub_r
        d_tube = rounded_box_distance(x, y, (hub_x + w - 4) / 2, hub_y, (w - 4 - hub_x) / 2, tube_h, 5.0)
        d_tip = rounded_box_distance(x, y, w - 12, hub_y, 9.0, tube_h + 3.0, 3.0)
        d = min(d_hub, d_tube, d_tip)
        a = 1.0 - smoothstep(-1.0, 0.6, d)
        if a <= 0.0:
            return (0, 0, 0, 0)
        # Metal shading across the barrel, a bright ring on the hub, a glowing muzzle.
        across = (y - hub_y) / (hub_r if d_hub < 0 else tube_h + 3.0)
        lum = 0.55 + 0.45 * (1.0 - across * across) - 0.15 * max(0.0, across)
        c = tuple(body[k] * lum for k in range(3))
        ring = math.exp(-((d_hub + 5.0) ** 2) / 4.0) if d_hub < 0 else 0.0
        muzzle = math.exp(-(((x - (w - 4)) / 6.0) ** 2)) * (1.0 - min(1.0, abs(across)))
        c = mix(c, hot, min(1.0, 0.7 * ring + 0.9 * muzzle))
        core = math.exp(-((x - hub_x) ** 2 + (y - hub_y) ** 2) / 30.0)
        c = mix(c, (1.0, 1.0, 1.0), 0.8 * core)
        return c + (a,)

    write_png(path, w, h, render(w, h, shade))


# ---- bullets, sparks and the shot glow ---------------------------------------------------------

def glow_dot(path, size, colour):
    """A laser bullet: a white-hot core in a coloured halo."""
    c = size / 2

    def shade(x, y):
        d = math.hypot(x - c, y - c) / c
        core = math.exp(-(d * 3.2) ** 2)
        halo = max(0.0, 1.0 - d) ** 1.6
        col = mix(colour, (1.0, 1.0, 1.0), core)
        return col + (min(1.0, halo * 0.9 + core),)

    write_png(path, size, size, render(size, size, shade))


def flare(path, size, colour, rays, big):
    """A spark: a round glow with thin rays; the big form has a larger, hotter core."""
    c = size / 2
    core_w = 0.22 if big else 0.14

    def shade(x, y):
        dx, dy = (x - c) / c, (y - c) / c
        d = math.hypot(dx, dy)
        if d >= 1.0:
            return (0, 0, 0, 0)
        ang = math.atan2(dy, dx)
        ray = abs(math.cos(ang * rays / 2.0)) ** (60 if big else 90)
        fade = (1.0 - d) ** 2
        core = math.exp(-(d / core_w) ** 2)
        glow = 0.55 * fade + 0.8 * ray * (1.0 - d) + core
        col = mix(colour, (1.0, 1.0, 1.0), min(1.0, core * 0.9))
        return col + (min(1.0, glow),)

    write_png(path, size, size, render(size, size, shade))


def ring_glow(path, size, colour):
    """The shot flash at the muzzle: a bright ring over a soft disc."""
    c = size / 2

    def shade(x, y):
        d = math.hypot(x - c, y - c) / c
        if d >= 1.0:
            return (0, 0, 0, 0)
        ring = math.exp(-((d - 0.62) / 0.12) ** 2)
        disc = (1.0 - d) ** 1.5 * 0.6
        col = mix(colour, (1.0, 1.0, 1.0), math.exp(-(d / 0.25) ** 2))
        return col + (min(1.0, ring + disc),)

    write_png(path, size, size, render(size, size, shade))


SPARK_COLOURS = {
    "green": hex_colour("4dff7a"),
    "yello": hex_colour("ffd23f"),
    "violet": hex_colour("c067ff"),
    "blue": hex_colour("3fa9ff"),
    "red": hex_colour("ff4a3f"),
}
LASER_COLOURS = {1: "green", 2: "yello", 3: "violet", 4: "blue", 6: "red"}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else ROOT
    p = lambda rel: os.path.join(out, rel + ".png")

    for name, colour in SPARK_COLOURS.items():
        flare(p("Sprites/Flare_" + name), 64, colour, 4, False)
        flare(p("Sprites/Flare_" + name + "_big"), 128, colour, 6, True)
    for num, name in LASER_COLOURS.items():
        glow_dot(p("Image/Laser/laser_%d" % num), 32, SPARK_COLOURS[name])

    barrel(p("Image/Planet/wq_01"), hex_colour("9fe8ff"), hex_colour("e9fbff"))
    barrel(p("Image/Planet/wq_03"), hex_colour("ff7a5c"), hex_colour("fff0a0"))
    ring_glow(p("DbAni/TX/shoot_glow"), 96, hex_colour("ffe9a8"))

    # Wall pictures at the sizes the levels use (100 pixels per world unit).
    for name, (w, h) in {"wall_1": (240, 30), "wall_2": (30, 1280), "wall_3": (720, 30)}.items():
        wall(p("Image/Wall/" + name), w, h)
        wall_shadow(p("Image/shadow/" + name + "_shadow"), w, h)

    target(p("Image/T/T_1"), 200)

    background(p("Image/BG/bg_1"), hex_colour("0d1b3a"), hex_colour("0a3b4a"),
               [(140, 300, 380, 0.10), (600, 1150, 460, 0.08)], 0.025)
    background(p("Image/BG/bg_2"), hex_colour("2a0f33"), hex_colour("4a1238"),
               [(560, 260, 400, 0.10), (160, 1250, 420, 0.07)], 0.025)
    background(p("Image/BG/bg_3"), hex_colour("0c2a22"), hex_colour("1b1f2b"),
               [(360, 700, 520, 0.08), (80, 180, 260, 0.06)], 0.025)


if __name__ == "__main__":
    main()
