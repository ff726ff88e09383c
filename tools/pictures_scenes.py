#!/usr/bin/env python3
"""Draws the pictures of the splash and the panels (logo, panel, buttons, toggles, list cells and
the small icons) with the helpers of gen-pictures.py, and writes them under assets/Image/UI.

    tools/pictures_scenes.py            # writes into the repo's assets/
    tools/pictures_scenes.py OUT_DIR    # writes somewhere else
"""
import importlib.util
import math
import os
import sys

_spec = importlib.util.spec_from_file_location(
    "gen_pictures", os.path.join(os.path.dirname(os.path.abspath(__file__)), "gen-pictures.py"))
gp = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(gp)

INK = gp.hex_colour("eaf6ff")
CYAN = gp.hex_colour("3fd6ff")
GOLD = gp.hex_colour("ffc94a")
NIGHT = gp.hex_colour("10182e")


def cover(d, soft=1.0):
    """Coverage of a shape from its signed distance (negative inside), softened over `soft` pixels."""
    return 1.0 - gp.smoothstep(-soft * 0.5, soft * 0.5, d)


def over(dst, src):
    """src over dst, both (r, g, b, a) with straight alpha."""
    a = src[3] + dst[3] * (1 - src[3])
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    rgb = tuple((src[k] * src[3] + dst[k] * dst[3] * (1 - src[3])) / a for k in range(3))
    return rgb + (a,)


def polygon_distance(x, y, pts):
    """Signed distance to a simple polygon (negative inside)."""
    d = float("inf")
    inside = False
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
        d = min(d, math.hypot(x - ax - ex * t, y - ay - ey * t))
        if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
            inside = not inside
    return -d if inside else d


def logo(path, size=360):
    """A faceted shard split by a laser line, its upper part drifting away, in a soft halo."""
    c = size / 2
    upper = [(c - 40, c - 10), (c + 10, c - 150), (c + 90, c - 40)]
    lower = [(c - 100, c + 20), (c - 48, c + 2), (c + 98, c - 26), (c + 60, c + 120), (c - 20, c + 150)]
    facet = [(c - 48, c + 2), (c + 98, c - 26), (c + 10, c + 60)]

    def shade(x, y):
        col = (0.0, 0.0, 0.0, 0.0)
        r = math.hypot(x - c, y - c) / c
        col = over(col, CYAN + (0.35 * max(0.0, 1 - r) ** 2,))
        for pts, top, bottom in ((lower, gp.hex_colour("7fe6ff"), gp.hex_colour("1f6fd0")),
                                 (upper, gp.hex_colour("c6f4ff"), gp.hex_colour("4aa8f0"))):
            a = cover(polygon_distance(x, y, pts), 1.5)
            if a > 0:
                t = (y - (c - 150)) / 300.0
                col = over(col, gp.mix(top, bottom, max(0.0, min(1.0, t))) + (a,))
        a = cover(polygon_distance(x, y, facet), 1.5)
        if a > 0:
            col = over(col, (1.0, 1.0, 1.0, 0.28 * a))
        # The laser: a bright line with a glow, crossing the cut.
        ax, ay, bx, by = c - 170, c + 14, c + 170, c - 50
        ex, ey = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
        d = math.hypot(x - ax - ex * t, y - ay - ey * t)
        col = over(col, GOLD + (0.55 * math.exp(-(d / 9.0) ** 2),))
        col = over(col, (1.0, 0.98, 0.85, cover(d - 2.2, 1.2)))
        return col

    gp.write_png(path, size, size, gp.render(size, size, shade))


def panel(path, w, h, radius, fill, edge):
    def shade(x, y):
        d = gp.rounded_box_distance(x, y, w / 2, h / 2, w / 2 - 2, h / 2 - 2, radius)
        a = cover(d, 1.5)
        if a <= 0:
            return (0.0, 0.0, 0.0, 0.0)
        t = y / h
        body = gp.mix(fill, tuple(v * 0.75 for v in fill), t)
        rim = 1.0 - gp.smoothstep(-6, -2, d)
        return gp.mix(body, edge, 1 - rim) + (a,)

    gp.write_png(path, w, h, gp.render(w, h, shade))


def toggle(path, on):
    w, h = 140, 64
    track = gp.hex_colour("2fbf71") if on else gp.hex_colour("4a5068")

    def shade(x, y):
        col = (0.0, 0.0, 0.0, 0.0)
        col = over(col, track + (cover(gp.rounded_box_distance(x, y, w / 2, h / 2, w / 2 - 2, h / 2 - 2, h / 2 - 2), 1.5),))
        kx = w - h / 2 if on else h / 2
        col = over(col, INK + (cover(math.hypot(x - kx, y - h / 2) - (h / 2 - 8), 1.5),))
        return col

    gp.write_png(path, w, h, gp.render(w, h, shade))


def icon(path, size, kind):
    c = size / 2

    def shade(x, y):
        col = (0.0, 0.0, 0.0, 0.0)
        col = over(col, NIGHT + (0.55 * cover(math.hypot(x - c, y - c) - (c - 2), 1.5),))
        if kind == "pause":
            d = min(gp.rounded_box_distance(x, y, c - 13, c, 7, 22, 3),
                    gp.rounded_box_distance(x, y, c + 13, c, 7, 22, 3))
        elif kind == "gear":
            ang = math.atan2(y - c, x - c)
            r = math.hypot(x - c, y - c)
            teeth = 26 + 5 * gp.smoothstep(-0.2, 0.2, math.cos(8 * ang))
            d = max(r - teeth, 9 - r)
        elif kind == "list":
            d = min(gp.rounded_box_distance(x, y, c, c + o, 22, 4, 2) for o in (-14, 0, 14))
        elif kind == "lock":
            body = gp.rounded_box_distance(x, y, c, c + 8, 18, 14, 4)
            r = math.hypot(x - c, y - (c - 6))
            shackle = max(abs(r - 11) - 4, y - (c - 2))
            d = min(body, shackle)
        else:  # check
            d1 = polygon_distance(x, y, [(c - 20, c), (c - 13, c - 7), (c - 5, c + 2), (c - 5, c + 16)])
            d2 = polygon_distance(x, y, [(c - 5, c + 2), (c + 17, c - 20), (c + 24, c - 13), (c - 5, c + 16)])
            d = min(d1, d2)
        return over(col, (GOLD if kind == "check" else INK) + (cover(d, 1.5),))

    gp.write_png(path, size, size, gp.render(size, size, shade))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else gp.ROOT
    p = lambda rel: os.path.join(out, rel + ".png")
    logo(p("Image/UI/logo"))
    panel(p("Image/UI/menu_panel"), 600, 720, 36, gp.hex_colour("1c2747"), gp.hex_colour("6fd8ff"))
    panel(p("Image/UI/button"), 360, 104, 30, gp.hex_colour("2a8cf0"), gp.hex_colour("a8e6ff"))
    panel(p("Image/UI/cell"), 560, 120, 24, gp.hex_colour("25335c"), gp.hex_colour("4b6aa8"))
    panel(p("Image/UI/cell_cleared"), 560, 120, 24, gp.hex_colour("214a46"), gp.hex_colour("5fe0b0"))
    toggle(p("Image/UI/toggle_on"), True)
    toggle(p("Image/UI/toggle_off"), False)
    for kind, name in (("pause", "icon_pause"), ("gear", "icon_settings"), ("list", "icon_levels"),
                       ("lock", "icon_lock"), ("check", "icon_check")):
        icon(p("Image/UI/" + name), 72, kind)


if __name__ == "__main__":
    main()
