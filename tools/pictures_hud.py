#!/usr/bin/env python3
"""Draws the HUD's pictures (plates, bars, gauge, buttons, icons, the combo banners, the ribbon and
the iris rim) with the helpers of gen-pictures.py, and writes them as PNGs under assets/.

    tools/pictures_hud.py            # writes into the repo's assets/
    tools/pictures_hud.py OUT_DIR    # writes somewhere else

One style throughout: dark navy glass plates with a thin light rim, cyan for progress, amber for
energy and offers, green for going on; words are drawn from a small block font with a dark rim.
"""
import importlib.util
import math
import os
import sys

_spec = importlib.util.spec_from_file_location(
    "gen_pictures", os.path.join(os.path.dirname(os.path.abspath(__file__)), "gen-pictures.py"))
gp = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(gp)

mix, smoothstep, hex_colour = gp.mix, gp.smoothstep, gp.hex_colour
NAVY = hex_colour("16223f")
RIM = hex_colour("9fd8ff")
CYAN = hex_colour("34d2f5")
CYAN_LIGHT = hex_colour("b5f3ff")
AMBER = hex_colour("ffb938")
AMBER_LIGHT = hex_colour("ffe7a3")
GREEN = hex_colour("3fd07a")
GREEN_LIGHT = hex_colour("b8ffd0")
RED = hex_colour("ff5247")
WHITE = (1.0, 1.0, 1.0)
INK = hex_colour("1a1330")


def save(path, w, h, shade):
    gp.write_png(path, w, h, gp.render(w, h, shade))


def over(top, bottom):
    """Alpha compositing of two (r, g, b, a) colours."""
    a = top[3] + bottom[3] * (1 - top[3])
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    rgb = tuple((top[k] * top[3] + bottom[k] * bottom[3] * (1 - top[3])) / a for k in range(3))
    return rgb + (a,)


def edge(d, soft=1.0):
    """Coverage of a shape at signed distance d (negative inside)."""
    return 1.0 - smoothstep(-soft, soft, d)


# ---- plates and buttons ------------------------------------------------------------------------

def plate(path, w, h, r, fill, fill_alpha, rim, rim_alpha=0.9, gloss=0.12):
    def shade(x, y):
        d = gp.rounded_box_distance(x, y, w / 2, h / 2, w / 2 - 2, h / 2 - 2, r)
        body = edge(d)
        if body <= 0:
            return (0, 0, 0, 0)
        t = y / h
        col = mix(mix(fill, WHITE, gloss), fill, smoothstep(0.0, 0.6, t))
        ring = edge(abs(d + 2.0) - 1.4) * rim_alpha
        c = over(rim + (ring,), col + (fill_alpha,))
        return c[:3] + (c[3] * body,)
    save(path, w, h, shade)


def button(path, w, h, colour, light, icon=None):
    r = h / 2 - 4

    def shade(x, y):
        d = gp.rounded_box_distance(x, y, w / 2, h / 2 - 3, w / 2 - 4, h / 2 - 7, r)
        ds = gp.rounded_box_distance(x, y, w / 2, h / 2 + 2, w / 2 - 4, h / 2 - 6, r)
        shadow = edge(ds, 3) * 0.45
        body = edge(d)
        t = y / h
        col = mix(light, colour, smoothstep(0.05, 0.55, t))
        col = mix(col, mix(colour, INK, 0.35), smoothstep(0.75, 1.0, t))
        ring = edge(abs(d + 2.0) - 1.2) * 0.8
        c = over(WHITE + (ring * 0.6,), col + (body,))
        if icon:
            a = icon(x, y)
            if a > 0:
                c = over(WHITE + (a * body,), c)
        return over(c, mix(INK, colour, 0.2) + (shadow,))
    save(path, w, h, shade)


def disc_button(path, size, colour, light, icon):
    c = size / 2

    def shade(x, y):
        d = math.hypot(x - c, y - c + 2) - (c - 6)
        ds = math.hypot(x - c, y - c - 3) - (c - 6)
        body = edge(d)
        t = y / size
        col = mix(light, colour, smoothstep(0.1, 0.6, t))
        ring = edge(abs(d + 2.5) - 1.5) * 0.8
        out = over(WHITE + (ring * 0.7,), col + (body,))
        a = icon(x, y)
        if a > 0:
            out = over(WHITE + (a * body,), out)
        return over(out, INK + (edge(ds, 3) * 0.45,))
    save(path, size, size, shade)


# ---- icons as coverage functions ---------------------------------------------------------------

def triangle_cov(x, y, pts, soft=1.0):
    """Coverage of a convex polygon given counter-clockwise (in image space: any winding)."""
    dmax = -1e9
    n = len(pts)
    area = sum(pts[i][0] * pts[(i + 1) % n][1] - pts[(i + 1) % n][0] * pts[i][1] for i in range(n))
    sgn = 1 if area > 0 else -1
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        ln = math.hypot(ex, ey)
        # outward normal
        nx, ny = (ey / ln, -ex / ln) if sgn > 0 else (-ey / ln, ex / ln)
        dmax = max(dmax, (x - ax) * nx + (y - ay) * ny)
    return edge(dmax, soft)


def play_icon(cx, cy, s):
    pts = [(cx - 0.35 * s, cy - 0.45 * s), (cx + 0.5 * s, cy), (cx - 0.35 * s, cy + 0.45 * s)]
    return lambda x, y: triangle_cov(x, y, pts)


def bolt_icon(cx, cy, s):
    a = [(cx + 0.12 * s, cy - 0.62 * s), (cx - 0.38 * s, cy + 0.1 * s), (cx + 0.02 * s, cy + 0.1 * s)]
    b = [(cx - 0.12 * s, cy + 0.62 * s), (cx + 0.38 * s, cy - 0.1 * s), (cx - 0.02 * s, cy - 0.1 * s)]
    return lambda x, y: max(triangle_cov(x, y, a), triangle_cov(x, y, b))


def arrow_icon(cx, cy, s):
    tip = [(cx + 0.25 * s, cy - 0.1 * s), (cx + 0.6 * s, cy - 0.1 * s), (cx + 0.6 * s, cy + 0.3 * s)]

    def cov(x, y):
        d = math.hypot(x - cx, y - cy)
        ang = math.atan2(y - cy, x - cx)
        ring = edge(abs(d - 0.42 * s) - 0.09 * s)
        # An open circle: the gap sits at the upper right, where the arrow head points into it.
        if -1.1 < ang < -0.2:
            ring = 0.0
        head = triangle_cov(x, y, [(cx + 0.22 * s, cy - 0.42 * s), (cx + 0.62 * s, cy - 0.5 * s),
                                   (cx + 0.4 * s, cy - 0.12 * s)])
        return max(ring, head)
    return cov


# ---- a small block font for banner words ----------------------------------------------------------

FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
}


def word_cov(word, cx, cy, cell, slant=0.18):
    """Coverage and rim coverage of a word in the block font, centred at (cx, cy)."""
    cols = 6 * len(word) - 1
    x0 = cx - cols * cell / 2
    y0 = cy - 7 * cell / 2
    cells = set()
    for k, ch in enumerate(word):
        rows = FONT[ch]
        for j in range(7):
            for i in range(5):
                if rows[j][i] == "1":
                    cells.add((k * 6 + i, j))

    def dist(x, y):
        # The letters lean forward a little.
        x = x + (y - cy) * slant
        gi = math.floor((x - x0) / cell)
        gj = math.floor((y - y0) / cell)
        best = 1e9
        for di in (-2, -1, 0, 1, 2):
            for dj in (-2, -1, 0, 1, 2):
                c = (gi + di, gj + dj)
                if c not in cells:
                    continue
                bx0, by0 = x0 + c[0] * cell, y0 + c[1] * cell
                qx = max(bx0 - x, 0.0, x - (bx0 + cell))
                qy = max(by0 - y, 0.0, y - (by0 + cell))
                best = min(best, math.hypot(qx, qy))
        return best
    return dist


def banner(path, word, w, h, colour, light):
    """A combo banner: a word in the block font, with a dark rim and a soft glow behind."""
    cell = min((w - 24) / (6 * len(word) - 1), (h - 26) / 7)
    dist = word_cov(word, w / 2, h / 2, cell)

    def shade(x, y):
        d = dist(x, y)
        if d > cell * 1.6:
            return (0, 0, 0, 0)
        glow = math.exp(-(d / (cell * 0.9)) ** 2) * 0.45
        rim = edge(d - cell * 0.42, 1.0)
        face = edge(d - 0.5, 0.8)
        t = (y - (h / 2 - 3.5 * cell)) / (7 * cell)
        col = mix(light, colour, smoothstep(0.15, 0.85, t))
        c = over(col + (face,), INK + (rim,))
        return over(c, colour + (glow,))
    save(path, w, h, shade)


# ---- the pictures ---------------------------------------------------------------------------------

def ring(path, size, inner, outer, colour_at, alpha=1.0, glow=0.0):
    c = size / 2

    def shade(x, y):
        d = math.hypot(x - c, y - c)
        mid, half = (inner + outer) / 2, (outer - inner) / 2
        body = edge(abs(d - mid) - half)
        g = glow * math.exp(-((d - mid) / (half * 2.2)) ** 2)
        a = max(body * alpha, g)
        if a <= 0.002:
            return (0, 0, 0, 0)
        ang = (math.atan2(x - c, -(y - c)) / (2 * math.pi)) % 1.0
        return colour_at(ang, d) + (a,)
    save(path, size, size, shade)


def soft_glow(path, w, h, colour, power=2.0):
    def shade(x, y):
        dx, dy = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
        d = math.hypot(dx, dy)
        if d >= 1:
            return (0, 0, 0, 0)
        return mix(colour, WHITE, (1 - d) ** 3) + ((1 - d) ** power,)
    save(path, w, h, shade)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else gp.ROOT
    p = lambda rel: os.path.join(out, rel + ".png")
    os.makedirs(os.path.join(out, "Image/UI"), exist_ok=True)

    plate(p("Image/UI/top_plate"), 696, 150, 34, NAVY, 0.62, RIM, 0.35)
    plate(p("Image/UI/level_badge"), 170, 84, 26, mix(NAVY, CYAN, 0.25), 0.9, CYAN_LIGHT)
    plate(p("Image/UI/panel"), 540, 460, 40, NAVY, 0.94, RIM)
    plate(p("Image/UI/panel_small"), 460, 120, 30, NAVY, 0.9, AMBER_LIGHT, 0.8)
    plate(p("Image/UI/bar_bg"), 300, 26, 13, mix(NAVY, INK, 0.5), 0.95, RIM, 0.5, 0.0)
    plate(p("Image/UI/bar_fill"), 300, 26, 13, CYAN, 1.0, CYAN_LIGHT, 0.9, 0.35)
    soft_glow(p("Image/UI/flash"), 210, 120, AMBER_LIGHT, 1.6)

    def star(x, y, cx=20, cy=21, r0=18, r1=8):
        ang = math.atan2(y - cy, x - cx)
        k = (math.cos(5 * (ang + math.pi / 2)) + 1) / 2
        rr = r1 + (r0 - r1) * k ** 2
        return edge(math.hypot(x - cx, y - cy) - rr)
    save(p("Image/UI/goal_star"), 40, 40,
         lambda x, y: over(AMBER_LIGHT + (star(x, y, r0=13, r1=6),), AMBER + (star(x, y),)))

    def bullet(x, y):
        d = gp.rounded_box_distance(x, y, 18, 30, 9, 26, 9)
        core = gp.rounded_box_distance(x, y, 18, 30, 4, 21, 4)
        glow = math.exp(-max(d, 0) / 4.0) * 0.5
        c = over(WHITE + (edge(core),), GREEN + (edge(d),))
        return over(c, GREEN + (glow,))
    save(p("Image/UI/bullet_icon"), 36, 60, bullet)

    def no_bullet(x, y):
        d = math.hypot(x - 32, y - 32)
        ring_a = edge(abs(d - 25) - 4.5)
        # the slash, from upper left to lower right
        u = ((x - 32) - (y - 32)) / math.sqrt(2)
        slash = edge(abs(u) - 4.2) * (1.0 if d < 27 else 0.0)
        return RED + (max(ring_a, slash) * 0.95,)
    save(p("Image/UI/no_bullet"), 64, 64, no_bullet)

    ring(p("Image/UI/tap_ring"), 90, 30, 40, lambda a, d: WHITE, 0.9, 0.35)
    ring(p("Image/UI/iris_ring"), 200, 96, 100, lambda a, d: RIM, 0.85, 0.5)
    ring(p("Image/UI/gauge_bg"), 170, 58, 80, lambda a, d: mix(NAVY, INK, 0.4), 0.9)
    ring(p("Image/UI/gauge_fill"), 170, 60, 78, lambda a, d: mix(CYAN, AMBER, smoothstep(0.0, 1.0, a)), 1.0)
    ring(p("Image/UI/charged"), 230, 72, 96, lambda a, d: mix(RED, AMBER, 0.5 + 0.5 * math.sin(a * 12 * math.pi)),
         0.85, 0.7)
    ring(p("Image/UI/clear_wave"), 360, 120, 170, lambda a, d: mix(CYAN_LIGHT, WHITE, 0.4), 0.5, 0.6)
    ring(p("Image/UI/wave"), 128, 38, 56, lambda a, d: AMBER_LIGHT, 0.8, 0.6)

    disc_button(p("Image/UI/burst_button"), 132, AMBER, AMBER_LIGHT, bolt_icon(66, 64, 64))
    disc_button(p("Image/UI/btn_retry"), 150, CYAN, CYAN_LIGHT, arrow_icon(75, 73, 80))
    button(p("Image/UI/btn_video"), 360, 110, AMBER, AMBER_LIGHT)
    button(p("Image/UI/btn_plain"), 360, 96, mix(NAVY, CYAN, 0.45), mix(CYAN, WHITE, 0.3))
    button(p("Image/UI/btn_next"), 330, 120, GREEN, GREEN_LIGHT)

    def video(x, y):
        d = gp.rounded_box_distance(x, y, 48, 48, 40, 30, 12)
        body = edge(d)
        col = mix(mix(RED, WHITE, 0.25), RED, smoothstep(18, 70, y))
        c = over(WHITE + (play_icon(50, 48, 36)(x, y),), col + (body,))
        return over(c, INK + (edge(gp.rounded_box_distance(x, y, 48, 51, 40, 30, 12), 2) * 0.4,))
    save(p("Sprites/shipin"), 96, 96, video)

    def tip(x, y):
        d = gp.rounded_box_distance(x, y, 130, 40, 126, 36, 26)
        arrow = triangle_cov(x, y, [(40, 70), (84, 70), (52, 91)])
        body = max(edge(d), arrow)
        return over(AMBER + (edge(abs(d + 1.5) - 1.2) * 0.9,), WHITE + (body,))
    save(p("Image/UI/tip_bubble"), 260, 92, tip)

    for k, colour in enumerate([CYAN, AMBER, GREEN, hex_colour("ff6fb5")], 1):
        def strip(x, y, colour=colour):
            wave = 12 + 5 * math.sin(y / 9.0)
            d = abs(x - wave) - 6
            return mix(colour, WHITE, 0.25 * (1 + math.sin(y / 5.0)) / 2) + (edge(d) * (1 if 2 < y < 88 else 0),)
        save(p("Image/UI/ribbon_%d" % k), 24, 90, strip)

    banner(p("Image/UI/clear_banner"), "CLEAR!", 520, 150, GREEN, GREEN_LIGHT)
    words = ["GREAT", "SUPER", "AWESOME", "AMAZING", "COOL", "WOW", "NICE", "EXCELLENT", "PERFECT", "UNREAL"]
    tones = [(AMBER, AMBER_LIGHT), (CYAN, CYAN_LIGHT), (GREEN, GREEN_LIGHT)]
    for k, word in enumerate(words, 1):
        colour, light = tones[k % 3]
        banner(p("Image/T/T_%02d" % k), word, 240, 80, colour, light)

    # The combo glow behind the level: tinted by the theme, so it is drawn white.
    def combo_bg(x, y, w=360, h=800):
        dx, dy = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
        d = math.hypot(dx * 0.9, dy * 0.75)
        return WHITE + (min(1.0, max(0.0, 1.0 - d) ** 1.4 * 0.9 + 0.1),)
    save(p("Image/UI/combo_bg"), 360, 800, combo_bg)


if __name__ == "__main__":
    main()
