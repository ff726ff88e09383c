#!/usr/bin/env python3
"""Authors the game's skeletal animations as data: for each effect its pictures (packed into one
atlas page), the atlas file and the skeleton file, in the editor's JSON interchange format that
engine/skeleton reads ("<name>_ske.json", "<name>_tex.json", "<name>_tex.png").

    tools/gen-animations.py            # writes into the repo's assets/DbAni
    tools/gen-animations.py OUT_DIR    # writes somewhere else (OUT_DIR/DbAni/...)

Effects: the shot flash at a cannon's muzzle, the hit burst, the level-clear burst, the splash
logo and the reward star. Pictures are drawn with the helpers of gen-pictures.py, so the output is
the same on every run. Times are in frames at 24 frames a second; lengths in pixels (the game
loads them at 100 pixels a world unit).
"""
import importlib.util
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_found = importlib.util.spec_from_file_location("gen_pictures", os.path.join(HERE, "gen-pictures.py"))
pics = importlib.util.module_from_spec(_found)
_found.loader.exec_module(pics)

FPS = 24


# ---- pictures --------------------------------------------------------------------------------

def picture(width, height, shade):
    return {"w": width, "h": height, "rows": pics.render(width, height, shade)}


def soft_disc(size, colour, core=0.25):
    c = size / 2

    def shade(x, y):
        d = math.hypot(x - c, y - c) / c
        if d >= 1:
            return (0, 0, 0, 0)
        col = pics.mix(colour, (1, 1, 1), math.exp(-(d / core) ** 2))
        return col + ((1 - d) ** 2,)

    return picture(size, size, shade)


def ring(size, colour, radius=0.7, width=0.12):
    c = size / 2

    def shade(x, y):
        d = math.hypot(x - c, y - c) / c
        if d >= 1:
            return (0, 0, 0, 0)
        a = math.exp(-((d - radius) / width) ** 2)
        return pics.mix(colour, (1, 1, 1), a * 0.5) + (a,)

    return picture(size, size, shade)


def streak(width, height, colour):
    """A ray brightest at its left end, fading to the right and to its edges."""
    def shade(x, y):
        u = x / width
        v = abs(y / height - 0.5) * 2
        a = (1 - u) ** 0.7 * max(0.0, 1 - v * v) * pics.smoothstep(0.0, 0.08, u)
        return pics.mix(colour, (1, 1, 1), (1 - v) * (1 - u)) + (a,)

    return picture(width, height, shade)


def star(size, colour, points=5, inner=0.45):
    c = size / 2

    seg = math.pi / points

    def inside(px, py):
        """Signed distance-like value: positive inside the star's straight-edged outline."""
        ang = (math.atan2(py, px) + math.pi / 2) % (2 * math.pi)
        k = int(ang // seg)
        # Corners of the edge the ray crosses: points (radius 1) and inner corners alternate.
        a0, a1 = k * seg - math.pi / 2, (k + 1) * seg - math.pi / 2
        r0, r1 = (1.0, inner) if k % 2 == 0 else (inner, 1.0)
        p0 = (r0 * math.cos(a0), r0 * math.sin(a0))
        p1 = (r1 * math.cos(a1), r1 * math.sin(a1))
        ex, ey = p1[0] - p0[0], p1[1] - p0[1]
        d = (math.cos(ang - math.pi / 2), math.sin(ang - math.pi / 2))
        denom = d[0] * ey - d[1] * ex
        edge = (p0[0] * ey - p0[1] * ex) / denom if denom else 1.0
        return edge - math.hypot(px, py)

    def shade(x, y):
        px, py = (x - c) / (c * 0.95), (y - c) / (c * 0.95)
        d = inside(px, py)
        a = pics.smoothstep(-0.03, 0.03, d)
        col = pics.mix(colour, (1, 1, 1), max(0.0, 0.5 - math.hypot(px + 0.2, py + 0.25)))
        return col + (a,)

    return picture(size, size, shade)


def shard(width, height, colour, points):
    """A crystal facet: a convex polygon (points in 0..1 of the picture) with a lit edge."""
    pts = [(x * width, y * height) for x, y in points]

    def dist(x, y):
        best = 1e9
        inside = True
        for i in range(len(pts)):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % len(pts)]
            ex, ey = bx - ax, by - ay
            cross = ex * (y - ay) - ey * (x - ax)
            if cross < 0:
                inside = False
            length = math.hypot(ex, ey)
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (length * length)))
            best = min(best, math.hypot(x - (ax + t * ex), y - (ay + t * ey)))
        return best if inside else -best

    def shade(x, y):
        d = dist(x, y)
        a = pics.smoothstep(-1.0, 1.0, d)
        lit = math.exp(-d / 3.0) * 0.6 + (1 - y / height) * 0.3
        return pics.mix(colour, (1, 1, 1), min(1.0, lit)) + (a,)

    return picture(width, height, shade)


# ---- atlas -----------------------------------------------------------------------------------

def pack(images, page_width=512):
    """Shelf-packs {name: picture} onto one page; returns (width, height, rows, regions)."""
    x = y = shelf = 0
    placed = {}
    for name, img in sorted(images.items(), key=lambda kv: -kv[1]["h"]):
        if x + img["w"] + 2 > page_width:
            x, y, shelf = 0, y + shelf + 2, 0
        placed[name] = (x + 1, y + 1)
        x += img["w"] + 2
        shelf = max(shelf, img["h"])
    height = 1
    while height < y + shelf + 2:
        height *= 2
    rows = [bytearray(page_width * 4) for _ in range(height)]
    regions = []
    for name, (px, py) in sorted(placed.items()):
        img = images[name]
        for j, src in enumerate(img["rows"]):
            rows[py + j][px * 4:(px + img["w"]) * 4] = src
        regions.append({"name": name, "x": px, "y": py, "width": img["w"], "height": img["h"]})
    return page_width, height, rows, regions


def write_effect(out_dir, name, images, armatures):
    os.makedirs(out_dir, exist_ok=True)
    w, h, rows, regions = pack(images)
    pics.write_png(os.path.join(out_dir, name + "_tex.png"), w, h, rows)
    atlas = {"name": name, "imagePath": name + "_tex.png", "width": w, "height": h, "SubTexture": regions}
    with open(os.path.join(out_dir, name + "_tex.json"), "w") as f:
        json.dump(atlas, f, indent=1)
        f.write("\n")
    ske = {"name": name, "version": "5.5", "frameRate": FPS, "armature": armatures}
    with open(os.path.join(out_dir, name + "_ske.json"), "w") as f:
        json.dump(ske, f, indent=1)
        f.write("\n")


# ---- skeleton authoring ----------------------------------------------------------------------

def bone(name, parent=None, **transform):
    b = {"name": name}
    if parent:
        b["parent"] = parent
    if transform:
        b["transform"] = transform
    return b


def slot(name, parent, additive=False, display_index=0):
    s = {"name": name, "parent": parent, "displayIndex": display_index}
    if additive:
        s["blendMode"] = "add"
    return s


def keys(kind, values, ease=0.0):
    """values: [(frame, {fields})] in order; each key tweens to the next with `ease`."""
    frames = []
    for i, (at, fields) in enumerate(values):
        nxt = values[i + 1][0] if i + 1 < len(values) else at
        f = {"duration": nxt - at}
        if i + 1 < len(values):
            f["tweenEasing"] = ease
        f.update(fields)
        frames.append(f)
    if values[0][0] > 0:
        first = {"duration": values[0][0]}
        first.update(values[0][1])
        frames.insert(0, first)
    return frames


def alpha(a):
    return {"value": {"aM": round(a * 100)}}


def armature(name, bones, slots, displays, animations, default=None):
    arm = {"type": "Armature", "name": name, "frameRate": FPS, "bone": bones, "slot": slots,
           "skin": [{"name": "", "slot": [{"name": s, "display": d} for s, d in displays.items()]}],
           "animation": animations}
    if default:
        arm["defaultActions"] = [{"gotoAndPlay": default}]
    return arm


def image(name, **transform):
    d = {"type": "image", "name": name}
    if transform:
        d["transform"] = transform
    return d


# ---- the effects -----------------------------------------------------------------------------

def shoot_effect(out):
    warm = pics.hex_colour("ffe9a8")
    images = {"glow": pics_ring_glow(96, warm), "ray": streak(128, 28, warm), "spark": soft_disc(20, warm)}
    bones = [bone("root"), bone("flash", "root"), bone("ray", "root")]
    sparks = []
    for i, ang in enumerate((-28, 0, 28)):
        bones.append(bone("spark%d" % i, "root"))
        sparks.append((i, ang))
    slots = [slot("glow", "flash", True), slot("ray", "ray", True)] + \
            [slot("spark%d" % i, "spark%d" % i, True) for i, _ in sparks]
    displays = {"glow": [image("glow")], "ray": [image("ray", x=60)]}
    for i, _ in sparks:
        displays["spark%d" % i] = [image("spark")]
    length = 8
    anim = {"name": "play", "duration": length, "playTimes": 1,
            "frame": [{"duration": length, "events": [{"name": "fire"}]}],
            "bone": [
                {"name": "flash", "scaleFrame": keys("s", [(0, {"x": 0.5, "y": 0.5}), (length, {"x": 1.8, "y": 1.8})], 1)},
                {"name": "ray", "scaleFrame": keys("s", [(0, {"x": 0.3, "y": 1}), (3, {"x": 1.3, "y": 0.9}),
                                                          (length, {"x": 1.5, "y": 0.2})], 1)},
            ] + [{"name": "spark%d" % i, "translateFrame": keys("t", [
                (0, {"x": 10, "y": 0}),
                (length, {"x": 10 + 90 * math.cos(math.radians(a)), "y": 90 * math.sin(math.radians(a))})], 1)}
                 for i, a in sparks],
            "slot": [{"name": "glow", "colorFrame": keys("c", [(0, alpha(1)), (length, alpha(0))], 1)},
                     {"name": "ray", "colorFrame": keys("c", [(0, alpha(1)), (2, alpha(1)), (length, alpha(0))], 0)}] +
                    [{"name": "spark%d" % i, "colorFrame": keys("c", [(0, alpha(1)), (length, alpha(0))], -1)}
                     for i, _ in sparks]}
    write_effect(out, "ShootEffect", images,
                 [armature("ShootEffect", bones, slots, displays, [anim], "play")])


def pics_ring_glow(size, colour):
    """gen-pictures' shot flash, drawn into memory."""
    c = size / 2

    def shade(x, y):
        d = math.hypot(x - c, y - c) / c
        if d >= 1.0:
            return (0, 0, 0, 0)
        r = math.exp(-((d - 0.62) / 0.12) ** 2)
        disc = (1.0 - d) ** 1.5 * 0.6
        col = pics.mix(colour, (1.0, 1.0, 1.0), math.exp(-(d / 0.25) ** 2))
        return col + (min(1.0, r + disc),)

    return picture(size, size, shade)


def burst(out, name, colour, count, reach, length, ring_to, event):
    """Sparks flying out in every direction over a ring that grows and fades."""
    images = {"ring": ring(128, colour), "spark": soft_disc(28, colour), "flash": soft_disc(96, colour, 0.4)}
    bones = [bone("root"), bone("ring", "root"), bone("flash", "root")]
    slots = [slot("flash", "flash", True), slot("ring", "ring", True)]
    displays = {"flash": [image("flash")], "ring": [image("ring")]}
    anim_bones = [
        {"name": "ring", "scaleFrame": keys("s", [(0, {"x": 0.2, "y": 0.2}), (length, {"x": ring_to, "y": ring_to})], 1)},
        {"name": "flash", "scaleFrame": keys("s", [(0, {"x": 1.2, "y": 1.2}), (length // 2, {"x": 0.3, "y": 0.3})], -1)},
    ]
    anim_slots = [
        {"name": "ring", "colorFrame": keys("c", [(0, alpha(1)), (length, alpha(0))], 0)},
        {"name": "flash", "colorFrame": keys("c", [(0, alpha(1)), (length // 2, alpha(0))], 0)},
    ]
    for i in range(count):
        a = 2 * math.pi * i / count
        n = "spark%d" % i
        bones.append(bone(n, "root", skX=math.degrees(a), skY=math.degrees(a)))
        slots.append(slot(n, n, True))
        displays[n] = [image("spark")]
        far = reach * (0.8 + 0.4 * ((i * 7) % 5) / 4)
        # Translations are in the parent's space: along the spark's own direction.
        to = {"x": far * math.cos(a), "y": far * math.sin(a)}
        anim_bones.append({"name": n, "translateFrame": keys("t", [(0, {"x": 0, "y": 0}), (length, to)], 1),
                           "scaleFrame": keys("s", [(0, {"x": 1.4, "y": 1.0}), (length, {"x": 0.4, "y": 0.4})], 0)})
        anim_slots.append({"name": n, "colorFrame": keys("c", [(0, alpha(1)), (length * 2 // 3, alpha(1)),
                                                               (length, alpha(0))], 0)})
    anim = {"name": "play", "duration": length, "playTimes": 1,
            "frame": [{"duration": length, "events": [{"name": event}]}],
            "bone": anim_bones, "slot": anim_slots}
    write_effect(out, name, images, [armature(name, bones, slots, displays, [anim], "play")])


def splash_logo(out):
    teal, violet, gold = pics.hex_colour("3fe0d0"), pics.hex_colour("9b6bff"), pics.hex_colour("ffd23f")
    images = {
        "shard_a": shard(120, 220, teal, [(0.5, 0.0), (1.0, 0.35), (0.6, 1.0), (0.0, 0.55)]),
        "shard_b": shard(100, 160, violet, [(0.3, 0.0), (1.0, 0.45), (0.5, 1.0), (0.0, 0.3)]),
        "shard_c": shard(90, 130, gold, [(0.0, 0.2), (0.7, 0.0), (1.0, 0.7), (0.4, 1.0)]),
        "shine": streak(64, 16, (1, 1, 1)),
        "halo": ring(256, teal, 0.8, 0.08),
    }
    bones = [bone("root"), bone("emblem", "root"), bone("a", "emblem", x=-20, y=-10, skX=-8, skY=-8),
             bone("b", "emblem", x=70, y=10, skX=14, skY=14), bone("c", "emblem", x=-80, y=40, skX=-20, skY=-20),
             bone("halo", "root"), bone("band_l", "root", x=-120), bone("band_r", "root", x=120)]
    slots = [slot("halo", "halo", True), slot("c", "c"), slot("b", "b"), slot("a", "a"), slot("band", "root", True)]
    # The shine is a mesh stretched between two bones, so it sweeps and thins as they move.
    band = {"type": "mesh", "name": "shine", "vertices": [-120, -8, 120, -8, 120, 8, -120, 8],
            "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "triangles": [0, 1, 2, 0, 2, 3],
            "weights": [1, 6, 1, 1, 7, 1, 1, 7, 1, 1, 6, 1]}
    displays = {"halo": [image("halo")], "a": [image("shard_a")], "b": [image("shard_b")],
                "c": [image("shard_c")], "band": [band]}
    show_len, idle_len = 30, 48
    show = {"name": "show", "duration": show_len, "playTimes": 1,
            "frame": [{"duration": 20}, {"duration": show_len - 20, "events": [{"name": "shine"}]}],
            "bone": [
                {"name": "a", "translateFrame": keys("t", [(0, {"x": 0, "y": -260}), (14, {"x": 0, "y": 0})], 1)},
                {"name": "b", "translateFrame": keys("t", [(4, {"x": 240, "y": 40}), (18, {"x": 0, "y": 0})], 1)},
                {"name": "c", "translateFrame": keys("t", [(8, {"x": -240, "y": 60}), (22, {"x": 0, "y": 0})], 1)},
                {"name": "emblem", "scaleFrame": keys("s", [(0, {"x": 0.6, "y": 0.6}), (22, {"x": 1.08, "y": 1.08}),
                                                            (show_len, {"x": 1, "y": 1})], 1),
                 "rotateFrame": keys("r", [(0, {"rotate": -25}), (22, {"rotate": 0})], 1)},
                {"name": "halo", "scaleFrame": keys("s", [(12, {"x": 0.2, "y": 0.2}), (show_len, {"x": 1.1, "y": 1.1})], 1)},
                {"name": "band_l", "translateFrame": keys("t", [(20, {"x": -60, "y": 120}), (show_len, {"x": 300, "y": -120})], 0)},
                {"name": "band_r", "translateFrame": keys("t", [(20, {"x": -300, "y": 120}), (show_len, {"x": 60, "y": -120})], 0)},
            ],
            "slot": [
                {"name": "a", "colorFrame": keys("c", [(0, alpha(0)), (8, alpha(1))], 0)},
                {"name": "b", "colorFrame": keys("c", [(4, alpha(0)), (12, alpha(1))], 0)},
                {"name": "c", "colorFrame": keys("c", [(8, alpha(0)), (16, alpha(1))], 0)},
                {"name": "halo", "colorFrame": keys("c", [(12, alpha(0)), (20, alpha(0.8)), (show_len, alpha(0.5))], 0)},
                {"name": "band", "displayFrame": [{"duration": 20, "value": -1}, {"duration": show_len - 20, "value": 0}],
                 "colorFrame": keys("c", [(20, alpha(0.9)), (show_len, alpha(0))], 0)},
            ]}
    idle = {"name": "idle", "duration": idle_len, "playTimes": 0,
            "bone": [{"name": "emblem", "translateFrame": keys("t", [(0, {"y": 0}), (idle_len // 2, {"y": -8}),
                                                                     (idle_len, {"y": 0})], 2)},
                     {"name": "halo", "scaleFrame": keys("s", [(0, {"x": 1.1, "y": 1.1}), (idle_len // 2, {"x": 1.16, "y": 1.16}),
                                                               (idle_len, {"x": 1.1, "y": 1.1})], 2)}],
            "slot": [{"name": "halo", "colorFrame": keys("c", [(0, alpha(0.5)), (idle_len // 2, alpha(0.7)),
                                                               (idle_len, alpha(0.5))], 2)},
                     {"name": "band", "displayFrame": [{"duration": idle_len, "value": -1}]}]}
    write_effect(os.path.join(out, "..", "Logo"), "SplashLogo", images,
                 [armature("SplashLogo", bones, slots, displays, [show, idle], "show")])


def reward_effect(out):
    gold, white = pics.hex_colour("ffd23f"), (1.0, 1.0, 1.0)
    images = {"star": star(160, gold), "rays": streak(200, 40, gold), "twinkle": star(40, white, 4, 0.3),
              "dot": soft_disc(12, white)}
    # The sparkles are an armature of their own shown in a slot of the star.
    sp_bones = [bone("root")]
    sp_slots, sp_disp, sp_anim_b, sp_anim_s = [], {}, [], []
    for i in range(4):
        a = math.pi / 4 + i * math.pi / 2
        n = "t%d" % i
        sp_bones.append(bone(n, "root", x=110 * math.cos(a), y=110 * math.sin(a)))
        sp_slots.append(slot(n, n, True))
        sp_disp[n] = [image("twinkle")]
        phase = i * 6
        sp_anim_b.append({"name": n, "scaleFrame": keys("s", [(0, {"x": 0.4, "y": 0.4}), ((phase + 12) % 24 or 24, {"x": 1.2, "y": 1.2})], 2)})
        sp_anim_s.append({"name": n, "colorFrame": keys("c", [(0, alpha(0.3)), ((phase + 12) % 24 or 24, alpha(1))], 2)})
    sparkle = armature("RewardSparkle", sp_bones, sp_slots, sp_disp,
                       [{"name": "twinkle", "duration": 24, "playTimes": 0, "bone": sp_anim_b, "slot": sp_anim_s}],
                       "twinkle")

    bones = [bone("root"), bone("rays", "root"), bone("star", "root"), bone("sparkles", "root")]
    slots = [slot("rays_a", "rays", True), slot("rays_b", "rays", True), slot("star", "star"),
             slot("sparkles", "sparkles"), slot("burst", "root")]
    displays = {"rays_a": [image("rays", x=100)], "rays_b": [image("rays", x=-100, skX=180, skY=180)],
                "star": [image("star")], "sparkles": [{"type": "armature", "name": "RewardSparkle"}],
                "burst": [image("dot")]}
    pop = {"name": "play", "duration": 20, "playTimes": 1,
           "frame": [{"duration": 6}, {"duration": 8, "events": [{"name": "pop"}]}, {"duration": 6, "events": [{"name": "popEnd"}]}],
           "bone": [{"name": "star", "scaleFrame": keys("s", [(0, {"x": 0, "y": 0}), (8, {"x": 1.25, "y": 1.25}),
                                                              (20, {"x": 1, "y": 1})], 1),
                     "rotateFrame": keys("r", [(0, {"rotate": -90}), (12, {"rotate": 0})], 1)},
                    {"name": "rays", "rotateFrame": keys("r", [(0, {"rotate": 0}), (20, {"rotate": 60})], 0)}],
           "slot": [{"name": "rays_a", "colorFrame": keys("c", [(0, alpha(0)), (10, alpha(0.8))], 0)},
                    {"name": "rays_b", "colorFrame": keys("c", [(0, alpha(0)), (10, alpha(0.8))], 0)}]}
    loop = {"name": "loop", "duration": 72, "playTimes": 0,
            "bone": [{"name": "rays", "rotateFrame": keys("r", [(0, {"rotate": 60}), (72, {"rotate": 240})], 0)},
                     {"name": "star", "scaleFrame": keys("s", [(0, {"x": 1, "y": 1}), (36, {"x": 1.06, "y": 1.06}),
                                                               (72, {"x": 1, "y": 1})], 2)}],
            "slot": [{"name": "rays_a", "colorFrame": [{"duration": 72, "value": {"aM": 80}}]},
                     {"name": "rays_b", "colorFrame": [{"duration": 72, "value": {"aM": 80}}]}]}
    # The slot "burst" takes the hit burst between "pop" and "popEnd" (SkeletonEffectAddToSlot);
    # this one-bone armature is what it shows otherwise.
    kong = armature("RewardKong", [bone("root")], [], {}, [])
    write_effect(out, "RewardEffect", images,
                 [armature("RewardEffect", bones, slots, displays, [pop, loop], "play"), sparkle, kong])


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "assets")
    tx = os.path.join(root, "DbAni", "TX")
    shoot_effect(tx)
    burst(tx, "HitEffect", pics.hex_colour("8ff7ff"), 6, 70, 10, 1.3, "hit")
    burst(tx, "ClearEffect", pics.hex_colour("ffd23f"), 10, 260, 24, 3.5, "clear")
    splash_logo(tx)
    reward_effect(tx)


if __name__ == "__main__":
    main()
