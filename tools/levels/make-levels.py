#!/usr/bin/env python3
"""Writes the level set: assets/Level/Level<N>.prefab.json for every level below, and the level
table GameConfigData/LevelData.json.txt. Levels that use setters (grids, circles, fans, doors) are
written with them; tools/levels/build-levels.sh then bakes them with the level builder and solves
the set.

The curve: a gentle start, each mechanic alone before it is combined, then levels that need aim
and timing. Every level is authored in neutral colours; the theme paints it (a theme per 25)."""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


# ---- pieces of a level -------------------------------------------------------------------------

def box(w, h, cx=0.0, cy=0.0):
    return [[cx - w / 2, cy - h / 2], [cx + w / 2, cy - h / 2], [cx + w / 2, cy + h / 2], [cx - w / 2, cy + h / 2]]


def ngon(n, r, turn=0.0):
    return [[round(r * math.cos(turn + 2 * math.pi * i / n), 4), round(r * math.sin(turn + 2 * math.pi * i / n), 4)]
            for i in range(n)]


def cup(w, h, wall):
    return [[-w / 2, -h / 2], [w / 2, -h / 2], [w / 2, h / 2], [w / 2 - wall, h / 2], [w / 2 - wall, -h / 2 + wall],
            [-w / 2 + wall, -h / 2 + wall], [-w / 2 + wall, h / 2], [-w / 2, h / 2]]


def ell(w, h, t):
    return [[-w / 2, -h / 2], [w / 2, -h / 2], [w / 2, -h / 2 + t], [-w / 2 + t, -h / 2 + t], [-w / 2 + t, h / 2],
            [-w / 2, h / 2]]


def cross(s, t):
    a, b = s / 2, t / 2
    return [[-b, -a], [b, -a], [b, -b], [a, -b], [a, b], [b, b], [b, a], [-b, a], [-b, b], [-a, b], [-a, -b], [-b, -b]]


def target_components(outline, anchor_path=None, layer_slice=0, body="Static", texture="Image/T/T_1"):
    slicer = {"type": "Slicer2D", "sliceLayer": layer_slice}
    if anchor_path:
        slicer["anchors"] = True
        slicer["anchorColliders"] = [anchor_path]
    return [
        {"type": "Rigidbody2D", "bodyType": body},
        {"type": "PolygonCollider2D", "paths": [outline]},
        slicer,
        {"type": "PoligonObjAreaData"},
        {"type": "MeshRenderer", "texture": texture, "sortingOrder": 5},
        {"type": "TargetMesh"},
    ]


ANCHOR = 0.2


def inside(poly, p):
    x, y = p
    c = False
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % len(poly)]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            c = not c
    return c


class Level:
    def __init__(self, n, percent=0, bullets=0, bg=1):
        self.anchor_mode = "corner"
        self.corner_count = 0
        self.n = n
        self.percent = percent
        self.bullets = bullets
        self.bg = bg
        self.targets = []   # children of "target"
        self.cannons = []
        self.walls = []
        self.top_wall = False

    # An anchored target: the piece that keeps overlapping the anchor stays, the rest falls. An
    # anchor of (0, 0) goes where the level's rule puts it: in the middle (two cuts to clear the
    # target), or in a top corner (one cut), alternating left and right.
    def target(self, name, pos, outline, anchor, parent=None, extra=None, layer=0):
        if tuple(anchor) == (0, 0):
            anchor = self.auto_anchor(outline)
        lst = parent if parent is not None else self.targets
        prefix = self.path_of(parent)
        anchor_name = name + "Anchor"
        comps = target_components(outline, prefix + anchor_name, 8 if layer == 8 else 0)
        if extra:
            comps += extra
        lst.append({"name": name, "layer": layer, "pos": list(pos), "components": comps})
        lst.append({"name": anchor_name, "layer": 15, "pos": [pos[0] + anchor[0], pos[1] + anchor[1]],
                    "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [ANCHOR, ANCHOR]}]})
        return lst[-2]

    def auto_anchor(self, outline):
        if self.anchor_mode == "center":
            return (0, 0)
        xs = [p[0] for p in outline]
        ys = [p[1] for p in outline]
        self.corner_count += 1
        left = self.corner_count % 2 == 1
        m = ANCHOR / 2 + 0.02
        corner = (min(xs) + m if left else max(xs) - m, max(ys) - m)
        return corner if inside(outline, corner) else (0, 0)

    def path_of(self, parent):
        if parent is None:
            return "target/"
        return self._paths[id(parent)]

    # A group under the target root (it may move or turn) holding targets and their anchors.
    def group(self, name, pos, components, parent_path="target/"):
        g = {"name": name, "pos": list(pos), "components": components, "children": []}
        self.targets.append(g)
        if not hasattr(self, "_paths"):
            self._paths = {}
        self._paths[id(g["children"])] = parent_path + name + "/"
        return g["children"]

    def raw(self, obj):
        self.targets.append(obj)
        return obj

    # A hanging target: a dynamic body held by a rope from a pin.
    def hanging(self, name, pos, outline, pin, top=(0, 0.5), hinge=False):
        comps = target_components(outline, None, 0, "Dynamic")
        comps[0]["angularDrag"] = 0.5
        self.targets.append({"name": name, "layer": 0, "pos": list(pos), "components": comps})
        joint = "RevoluteJoint2D" if hinge else "DistanceJoint2D"
        self.targets.append({"template": "Level/Mechanics/" + ("HingePin" if hinge else "RopePin"),
                             "name": name + "Pin", "pos": list(pin),
                             "components": [{"type": joint, "connectedBody": "target/" + name,
                                             "connectedAnchor": list(top)}]})

    def cannon(self, x0, x1, duration, y=-4.5, rot=90, start=None, name=None):
        name = name or "Cannon%d" % (len(self.cannons) + 1)
        sx = x0 if start is None else start
        self.cannons.append({
            "name": name, "pos": [sx, y],
            "components": [{"type": "Cannon"},
                           {"type": "PathTween", "waypoints": [[x0, y, 0], [x1, y, 0]], "duration": duration,
                            "loops": -1, "loopType": "Yoyo", "pathType": "Linear"}],
            "children": [{"name": "body", "rot": rot, "children": [
                {"name": "barrel", "components": [{"type": "SpriteRenderer", "sprite": "Image/Planet/wq_01",
                                                   "pivot": [0.11, 0.5], "sortingOrder": 10}]},
                {"name": "muzzle", "pos": [0.6, 0]}]}]})

    def wall(self, name, pos, size, rot=0, layer=12, extra=None, sprite=None):
        sprite = sprite or ("Image/Wall/wall_1" if size[0] >= size[1] else "Image/Wall/wall_2")
        comps = [{"type": "BoxCollider2D", "size": list(size)}, {"type": "SpriteRenderer", "sprite": sprite}]
        if extra:
            comps += extra
        w = {"name": name, "layer": layer, "pos": list(pos), "rot": rot, "components": comps}
        self.walls.append(w)
        return w

    def to_json(self):
        walls = [
            {"name": "WallLeft", "layer": 12, "pos": [-3.45, 0], "rot": 0,
             "components": [{"type": "BoxCollider2D", "size": [0.3, 12.8]},
                            {"type": "SpriteRenderer", "sprite": "Image/Wall/wall_2"}]},
            {"name": "WallRight", "layer": 12, "pos": [3.45, 0], "rot": 0,
             "components": [{"type": "BoxCollider2D", "size": [0.3, 12.8]},
                            {"type": "SpriteRenderer", "sprite": "Image/Wall/wall_2"}]},
        ]
        if self.top_wall:
            walls.append({"name": "WallTop", "layer": 10, "pos": [0, 6.3], "rot": 0,
                          "components": [{"type": "BoxCollider2D", "size": [7.2, 0.3]},
                                         {"type": "SpriteRenderer", "sprite": "Image/Wall/wall_3"}]})
        cfg = {"type": "LevelConfig", "complitePercent": self.percent}
        if self.bullets:
            cfg["BulletNumToSet"] = self.bullets
        return {
            "name": "Level%d" % self.n,
            "components": [cfg],
            "children": [
                {"name": "target", "children": self.targets},
                {"name": "cannon", "children": self.cannons},
                {"name": "BG", "pos": [0, 0, 20], "children": [
                    {"name": "bg", "components": [{"type": "SpriteRenderer", "sprite": "Image/BG/bg_%d" % self.bg,
                                                   "sortingOrder": -10}]}]},
                {"name": "Wall", "children": walls + self.walls},
            ],
        }


def cells(lv, setter, count, outline, prefix):
    """Children of a layout setter: one cell per target, holding the target and its anchor, so the
    setter moves the two together."""
    path = "target/" + setter["name"] + "/"
    for i in range(count):
        cell = {"name": "cell%d" % i, "children": []}
        setter["children"].append(cell)
        lv._paths[id(cell["children"])] = path + cell["name"] + "/"
        lv.target("%s%d" % (prefix, i), (0, 0), outline, (0, 0), parent=cell["children"])


def trapdoor(lv, pos, enabled=False, offset_doors=0.0, **move):
    """Two doors meeting under a loose crate; the door setter makes them slide apart, and the crate
    falls through once they open (a switch starts them when they begin switched off)."""
    auto = dict({"type": "AutoMove", "enabled": enabled}, **move)
    lv.walls.append({"name": "doors", "pos": list(pos), "components": [
        {"type": "SmartSetDoorOpen", "Offset": 1.3, "OffsetDoors": offset_doors}],
        "children": [{"template": "Level/Mechanics/Door", "name": "doorL", "pos": [-1.2, 0],
                      "addComponents": [dict(auto)]},
                     {"template": "Level/Mechanics/Door", "name": "doorR", "pos": [1.2, 0],
                      "addComponents": [dict(auto)]}]})
    comps = target_components(box(1.6, 0.9), None, 0, "Dynamic")
    lv.targets.append({"name": "crate", "layer": 0, "pos": [pos[0], pos[1] + 0.62], "components": comps})


def mover(path, duration, wait=0.0, loop=-1, close=True):
    return {"type": "AutoMove", "posList": [list(p) for p in path], "oneMoveDruation": duration,
            "oneMoveWaiteTime": wait, "Loop": loop, "isClosePath": close}


def spinner(speed, **kw):
    c = {"type": "AutoRotation", "rotate": speed}
    c.update(kw)
    return c


def bomb(name, pos, **fields):
    o = {"template": "Level/Mechanics/Bomb", "name": name, "pos": list(pos)}
    if fields:
        o["components"] = [dict({"type": "BigBang"}, **fields)]
    return o


def split_bomb(name, pos, **fields):
    o = {"template": "Level/Mechanics/SplitBomb", "name": name, "pos": list(pos)}
    if fields:
        o["components"] = [dict({"type": "SpliteBomb"}, **fields)]
    return o


def switch(name, pos, **fields):
    return {"template": "Level/Mechanics/Switch", "name": name, "pos": list(pos),
            "components": [dict({"type": "TiggerSwitch"}, **fields)]}


# ---- the levels --------------------------------------------------------------------------------

def build():
    levels = []

    def new(percent=0, bullets=0):
        lv = Level(len(levels) + 1, percent, bullets, bg=1 + len(levels) % 3)
        levels.append(lv)
        return lv

    # 1-3: one target, one cannon; the first taps.
    lv = new()
    lv.target("square", (0, 2), box(2, 2), (-0.6, 0.6))
    lv.cannon(-1.5, 1.5, 3.0, start=0)

    lv = new()
    lv.target("cup", (0, 2), cup(3, 2.2, 0.9), (-1.1, -0.6))
    lv.cannon(-2, 2, 4.0)

    lv = new()
    lv.top_wall = True
    lv.target("left", (-1.4, 2.5), box(1.6, 1.6), (-0.6, 0.6))
    lv.target("right", (1.4, 2.5), box(1.6, 1.6), (-0.6, 0.6), layer=8)
    lv.cannon(-2.6, -0.6, 2.5, rot=80)
    lv.cannon(0.6, 2.6, 2.5, rot=100)

    # 4: two strips, anchors in the middle so both sides must go (mended: it can be cleared now).
    lv = new(85, 12)
    lv.anchor_mode = "center"
    lv.target("slab", (0, 1.5), box(4, 1.2), (0, 0))
    lv.target("block", (0, 3.5), box(2, 1), (0.1, 0))
    lv.cannon(-2.2, 2.2, 3.0)

    # 5-8: several targets and shapes, still nothing moving.
    lv = new(80)
    lv.target("a", (-1.6, 2.2), box(1.4, 1.4), (0, 0))
    lv.target("b", (1.6, 2.2), box(1.4, 1.4), (0, 0))
    lv.cannon(-2.6, 2.6, 3.5)

    lv = new(70)
    lv.target("ell", (-0.8, 2.5), ell(2.6, 2.6, 0.9), (-0.9, -0.9))
    lv.target("dot", (1.9, 4.2), box(1, 1), (0, 0))
    lv.cannon(-2.6, 2.6, 3.0)

    lv = new(70)
    lv.top_wall = True
    lv.target("plus", (0, 2.8), cross(3, 1), (0, 0))
    lv.cannon(-2.4, 2.4, 3.0, rot=75)

    lv = new(64, 18)
    lv.target("hex", (-1.3, 3.2), ngon(6, 1.0), (0, 0))
    lv.target("tri", (1.5, 1.6), ngon(3, 1.1, math.pi / 2), (0, 0))
    lv.target("bar", (1.3, 4.6), box(1.8, 0.6), (0, 0))
    lv.cannon(-2.6, 2.6, 2.6)

    # 9-11: targets that move.
    lv = new(78)
    lv.anchor_mode = "center"
    g = lv.group("slide", (0, 3), [mover([(1.6, 3)], 2.0)])
    lv.target("square", (0, 0), box(2.0, 1.6), (0, 0), parent=g)
    lv.cannon(-2.0, 2.0, 3.0)

    lv = new(80)
    g = lv.group("lift", (-1.5, 2), [mover([(-1.5, 4.5)], 1.6, wait=0.4)])
    lv.target("a", (0, 0), box(1.4, 1.4), (0, 0), parent=g)
    g2 = lv.group("glide", (1.5, 4), [mover([(1.5, 1.5)], 1.6, wait=0.4)])
    lv.target("b", (0, 0), box(1.4, 1.4), (0, 0), parent=g2)
    lv.cannon(-2.6, 2.6, 3.2)

    lv = new(80)
    lv.anchor_mode = "center"
    g = lv.group("swing", (0, 3), [mover([(-1.8, 3), (1.8, 3)], 1.2)])
    lv.target("hex", (0, 0), ngon(6, 1.1), (0, 0), parent=g)
    lv.cannon(-2.6, 2.6, 2.0)

    # 12-14: turning walls and a fan laid out by the setter.
    lv = new(78)
    lv.anchor_mode = "center"
    lv.target("square", (0.6, 3.8), box(2.4, 2), (0, 0))
    lv.wall("blade", (-1.7, 1.2), (2.4, 0.3), layer=10, extra=[spinner(2)])
    lv.cannon(-2.6, 2.6, 3.0)

    lv = new(80)
    g = lv.group("wheel", (0, 3), [spinner(1.2)])
    lv.target("a", (-1.1, 0), box(1.2, 1.2), (0, 0), parent=g)
    lv.target("b", (1.1, 0), box(1.2, 1.2), (0, 0), parent=g)
    lv.cannon(-2.4, 2.4, 3.0)

    lv = new(80)
    lv.target("a", (-1.5, 4), box(1.4, 1.4), (0, 0))
    lv.target("b", (1.5, 4), box(1.4, 1.4), (0, 0))
    fan = {"name": "fan", "pos": [0, 1.2], "components": [
        {"type": "SmartSetAutoRotation", "startRotation": 90, "Offset": 25, "rotateSpeed": 1.5}],
        "children": [{"template": "Level/Mechanics/FanBlade", "name": "blade%d" % i, "pos": [x, 0],
                      "components": [{"type": "AutoRotation", "rotate": 0}]} for i, x in enumerate((-1.6, 0, 1.6))]}
    lv.walls.append(dict(fan, children=[dict(c, layer=12) for c in fan["children"]]))
    lv.cannon(-2.6, 2.6, 3.0)

    # 15-17: hanging targets: cut the rope.
    lv = new(80)
    lv.hanging("crate", (0.8, 2.5), box(1.4, 1.4), (0.8, 5.2), top=(0, 0.7))
    lv.target("shelf", (-2.0, 4.6), box(1.6, 1.2), (0, 0))
    lv.cannon(-2.2, 2.2, 3.0)

    lv = new(82)
    lv.hanging("left", (-1.6, 2.6), box(1.2, 1.2), (-1.6, 5.4), top=(0, 0.6))
    lv.hanging("right", (1.6, 2.2), ngon(6, 0.8), (1.6, 5.4), top=(0, 0.7))
    lv.cannon(-2.6, 2.6, 3.0)

    lv = new(85, 16)
    lv.hanging("a", (-1.8, 3.5), box(1.0, 1.0), (-0.6, 5.6), top=(0.3, 0.5))
    lv.hanging("b", (1.8, 3.5), box(1.0, 1.0), (0.6, 5.6), top=(-0.3, 0.5))
    lv.target("mid", (0, 1.4), box(1.6, 1.2), (0, 0))
    lv.cannon(-2.6, 2.6, 2.4)

    # 18-19: hinges: cut the pin.
    lv = new(80)
    lv.hanging("door", (0.8, 3.2), box(1.8, 0.5), (-0.1, 3.2), top=(-0.9, 0), hinge=True)
    lv.target("post", (-1.8, 2.0), box(1.2, 1.8), (0, 0))
    lv.cannon(-2.6, 2.6, 3.0)

    lv = new(82)
    lv.hanging("flapL", (-1.5, 4.0), box(0.6, 1.8), (-1.5, 4.9), top=(0, 0.9), hinge=True)
    lv.hanging("flapR", (1.5, 4.0), box(0.6, 1.8), (1.5, 4.9), top=(0, 0.9), hinge=True)
    lv.target("base", (0, 1.6), box(2.2, 1), (0, 0))
    lv.cannon(-2.6, 2.6, 2.8)

    # 20-22: bombs.
    lv = new(80)
    lv.target("a", (-1.0, 3.0), box(1.6, 1.6), (0, 0))
    lv.target("b", (1.0, 3.0), box(1.6, 1.6), (0, 0))
    lv.raw(bomb("bomb", (0, 3.0)))
    lv.target("far", (2.2, 5.3), box(1, 0.8), (0, 0))
    lv.cannon(-2.6, 2.6, 3.0)

    lv = new(64)
    for i, (x, y) in enumerate(((-2.0, 2.2), (0, 2.2), (2.0, 2.2), (-1.0, 4.4), (1.0, 4.4))):
        lv.target("t%d" % i, (x, y), box(1.2, 1.2), (0.2, 0.2))
    lv.raw(bomb("bomb", (0, 3.3), force=150))
    lv.cannon(-2.6, 2.6, 2.6)

    lv = new(84, 14)
    lv.target("wide", (0, 2), box(5.6, 0.8), (0, 0))
    lv.raw(bomb("bombL", (-1.8, 3.5)))
    lv.raw(bomb("bombR", (1.8, 3.5)))
    lv.target("capL", (-1.8, 4.6), box(1.4, 1.0), (0, 0))
    lv.target("capR", (1.8, 4.6), box(1.4, 1.0), (0, 0))
    lv.cannon(-2.6, 2.6, 2.4)

    # 23-25: bombs that set each other off.
    lv = new(70)
    for i, x in enumerate((-2.2, -0.75, 0.75, 2.2)):
        lv.target("t%d" % i, (x, 3.0), box(1.2, 1.8), (0, 0.2))
    # Each bomb under a target, each within the next one's reach: one shot sets off the row.
    for i, x in enumerate((-2.2, -0.75, 0.75, 2.2)):
        lv.raw(bomb("b%d" % i, (x, 1.9)))
    lv.cannon(-2.6, 2.6, 3.0)

    lv = new(72, 16)
    lv.top_wall = True
    for i, (x, y) in enumerate(((-2, 5), (0, 5), (2, 5), (-2, 2.6), (2, 2.6))):
        lv.target("t%d" % i, (x, y), box(1.3, 1.0), (0, 0))
    lv.raw(bomb("top", (0, 3.8), force=120))
    lv.raw(bomb("low", (0, 1.9), force=120))
    lv.cannon(-2.6, 2.6, 2.2, rot=82)

    lv = new(76, 14)
    g = lv.group("ring", (0, 3.2), [spinner(0.8)])
    for i in range(6):
        a = i * math.pi / 3
        lv.target("t%d" % i, (round(1.7 * math.cos(a), 3), round(1.7 * math.sin(a), 3)), box(0.9, 0.9), (0, 0),
                  parent=g)
    lv.raw(bomb("core", (0, 3.2), force=140))
    lv.cannon(-2.6, 2.6, 2.4)

    # 26-28: split bombs.
    lv = new(45)
    lv.top_wall = True
    lv.target("l", (-2.2, 4.2), box(1.0, 2.4), (0, 0))
    lv.target("r", (2.2, 4.2), box(1.0, 2.4), (0, 0))
    lv.target("low", (-1.8, -0.5), box(1.6, 1.6), (0, 0))
    lv.raw(split_bomb("split", (0, 2.0), startRotation=-60, endRotation=60, laserCount=3))
    lv.cannon(-1.0, 1.0, 2.5)

    lv = new(68)
    for i, (x, y) in enumerate(((-2.2, 1.2), (2.2, 1.2), (-2.2, 5.0), (2.2, 5.0))):
        lv.target("t%d" % i, (x, y), box(1.0, 1.0), (0, 0))
    lv.raw(split_bomb("split", (0, 3.1), laserCount=4))
    lv.cannon(-2.6, 2.6, 3.0)

    lv = new(86, 14)
    lv.top_wall = True
    lv.target("band", (0, 4.8), box(6.0, 0.7), (0, 0))
    lv.target("low", (0, 1.2), box(2.0, 1.0), (0, 0))
    lv.raw(split_bomb("s1", (-1.6, 2.8), Custem=True, CustomRotationList=[30, -30]))
    lv.raw(split_bomb("s2", (1.6, 2.8), Custem=True, CustomRotationList=[30, -30]))
    lv.cannon(-2.6, 2.6, 2.4)

    # 29-31: switches: doors that open, blocks that become targets.
    lv = new(70)
    trapdoor(lv, (0, 2.6), Loop=1)
    lv.raw(switch("switch", (2.4, 1.4), objList=["Wall/doors/doorL", "Wall/doors/doorR"], autoMove=True))
    lv.target("side", (-2.3, 0.6), box(1.0, 1.4), (0, 0))
    lv.cannon(-2.6, 2.6, 3.0)

    lv = new(82)
    lv.target("a", (-1.5, 3.2), box(1.4, 1.4), (0, 0))
    lv.target("b", (1.5, 3.2), box(1.4, 1.4), (0, 0))
    lv.raw({"name": "vault", "layer": 12, "pos": [0, 5.0], "components": [
        {"type": "Rigidbody2D", "bodyType": "Static"},
        {"type": "PolygonCollider2D", "paths": [box(2.4, 1.0)]},
        {"type": "Slicer2D", "sliceLayer": 0, "enabled": False, "anchors": True, "anchorColliders": ["target/vaultAnchor"]},
        {"type": "PoligonObjAreaData"},
        {"type": "MeshRenderer", "texture": "Image/T/T_1", "sortingOrder": 5}, {"type": "TargetMesh"}]})
    lv.raw({"name": "vaultAnchor", "layer": 15, "pos": [0, 5.0],
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [ANCHOR, ANCHOR]}]})
    lv.raw(switch("switch", (0, 1.4), objList=["target/vault"], transformation=True))
    lv.cannon(-2.6, 2.6, 3.0)

    lv = new(60)
    g = lv.group("cart", (-1.8, 3.4), [mover([(1.8, 3.4)], 1.5), ])
    g_obj = lv.targets[-1]
    g_obj["components"][0]["enabled"] = False
    lv.target("box", (0, 0), box(1.4, 1.4), (0, 0), parent=g)
    lv.target("still", (1.8, 5.4), box(1.2, 1.0), (0, 0))
    lv.raw(switch("go", (-2.4, 1.6), objList=["target/cart"], autoMove=True))
    lv.cannon(-2.6, 2.6, 2.8)

    # 32-34: skins: wear the shell down, then the core can be cut.
    def skinned(lv, name, pos, core, skins, anchor_size=(3.2, 3.2)):
        kids = []
        for i, outline in enumerate(skins):
            kids.append({"template": "Level/Mechanics/SkinPiece", "name": "%sSkin%d" % (name, i),
                         "components": [{"type": "PolygonCollider2D", "paths": [outline]},
                                        {"type": "Slicer2D", "anchors": True,
                                         "anchorColliders": ["target/%sShell" % name]}]})
        lv.targets.append({"template": "Level/Mechanics/SkinCore", "name": name, "pos": list(pos),
                           "components": [{"type": "PolygonCollider2D", "paths": [core]},
                                          {"type": "Slicer2D", "anchors": True,
                                           "anchorColliders": ["target/%sAnchor" % name]}]})
        lv.targets.append({"name": name + "Anchor", "layer": 15, "pos": list(pos),
                           "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [ANCHOR, ANCHOR]}]})
        lv.targets.append({"name": name + "Shell", "layer": 15, "pos": list(pos),
                           "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": list(anchor_size)}]})
        return kids

    for idx, (pct, skins_def) in enumerate(((70, "frame"), (72, "frame"), (74, "bands"))):
        lv = new(pct, 20)
        core = box(1.4, 1.4)
        if skins_def == "frame":
            skins = [box(2.6, 0.6, 0, 1.0), box(2.6, 0.6, 0, -1.0), box(0.6, 1.4, -1.0, 0), box(0.6, 1.4, 1.0, 0)]
        else:
            skins = [box(2.8, 0.5, 0, 0.95), box(2.8, 0.5, 0, -0.95)]
        kids = skinned(lv, "nut", (0, 3.2), core, skins)
        # The skins are children of the core, and a nested template cannot add children: the core
        # is written out in full.
        core_plain = {"name": "nut", "layer": 0, "pos": [0, 3.2],
                      "components": target_components(core, "target/nutAnchor", 0, "Static",
                                                      "Image/Mechanics/skin_core"),
                      "children": kids}
        lv.targets[-3] = core_plain
        if idx == 1:
            lv.target("side", (2.4, 5.3), box(0.8, 0.8), (0, 0))
        if idx == 2:
            lv.raw(bomb("bomb", (-2.3, 5.0)))
            lv.target("side", (-2.3, 5.0), box(1.0, 1.0), (0, 0))
        lv.cannon(-2.6, 2.6, 3.0)

    # 35-37: blocks that grow and shrink: cuttable once grown.
    lv = new(80)
    lv.targets.append({"template": "Level/Mechanics/ScaleBlock", "name": "grow", "pos": [0, 3],
                       "components": [{"type": "Slicer2D", "anchors": True, "anchorColliders": ["target/growAnchor"]}]})
    lv.raw({"name": "growAnchor", "layer": 15, "pos": [0, 3],
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [ANCHOR, ANCHOR]}]})
    lv.target("side", (-2.3, 5.2), box(1.0, 1.0), (0, 0))
    lv.cannon(-2.4, 2.4, 3.0)

    lv = new(82)
    for i, x in enumerate((-1.6, 1.6)):
        lv.targets.append({"template": "Level/Mechanics/ScaleBlock", "name": "g%d" % i, "pos": [x, 3.4],
                           "components": [{"type": "Slicer2D", "anchors": True,
                                           "anchorColliders": ["target/g%dAnchor" % i]},
                                          {"type": "AutoScale", "WaiteTime": 0.8 * i}]})
        lv.raw({"name": "g%dAnchor" % i, "layer": 15, "pos": [x, 3.4],
                "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [ANCHOR, ANCHOR]}]})
    lv.cannon(-2.6, 2.6, 3.0)

    lv = new(84)
    lv.targets.append({"template": "Level/Mechanics/ScaleBlock", "name": "grow", "pos": [0, 4],
                       "components": [{"type": "Slicer2D", "anchors": True, "anchorColliders": ["target/growAnchor"]},
                                      {"type": "AutoScale", "isTriggerStart": True}]})
    lv.raw({"name": "growAnchor", "layer": 15, "pos": [0, 4],
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [ANCHOR, ANCHOR]}]})
    lv.target("gate", (-1.8, 2.0), box(1.2, 1.2), (0, 0))
    lv.raw(switch("wake", (1.8, 1.6), objList=["target/grow"], autoScale=True))
    lv.cannon(-2.6, 2.6, 3.0)

    # 38-39: a target on a leash behind a moving leader.
    for k in range(2):
        lv = new(78 - 2 * k)
        lv.raw({"name": "leader", "pos": [-1.8, 4.5], "components": [mover([(1.8, 4.5), (1.8, 2.5), (-1.8, 2.5)], 1.4)]})
        g = lv.group("follower", (-1.8, 4.5), [{"type": "AutoLockDistance", "target": "target/leader",
                                                "distance": 1.2 + 0.4 * k}])
        lv.target("kite", (0, 0), box(1.3, 1.3), (0, 0), parent=g)
        lv.target("anchor", (1.2 - 2.4 * k, 1.0), box(1.4, 0.8), (0, 0))
        if k:
            lv.target("corner", (2.3, 5.6), box(1.0, 0.8), (0, 0))
        lv.cannon(-2.6, 2.6, 2.8)

    # 40-42: many small targets: a grid, a ring.
    lv = new(65, 18)
    grid = {"name": "grid", "pos": [0, 0], "components": [
        {"type": "SmartSetGridPos", "startPos": [-2.1, 5.0], "XposOffset": 1.4, "YposOffset": 1.3, "GridX": 4}],
        "children": []}
    lv.targets.append(grid)
    lv._paths = {}
    cells(lv, grid, 8, box(0.9, 0.9), "c")
    lv.cannon(-2.6, 2.6, 3.0)

    lv = new(50, 20)
    ring = {"name": "ring", "pos": [0, 3.2], "components": [
        {"type": "SmartSetRoundPos", "radios": 1.9, "IsRotateToR": True}], "children": []}
    lv.targets.append(ring)
    lv._paths = {}
    cells(lv, ring, 6, ngon(3, 0.6, math.pi / 2), "p")
    lv.cannon(-2.6, 2.6, 3.0)

    lv = new(56, 16)
    lv.top_wall = True
    row = {"name": "row", "pos": [0, 0], "components": [
        {"type": "SmartSetPos", "startPos": [-2.4, 4.4], "XposOffset": 1.6, "YposOffset": -0.4}], "children": []}
    lv.targets.append(row)
    lv._paths = {}
    cells(lv, row, 4, box(1.0, 1.0), "r")
    lv.cannon(-2.6, 2.6, 2.6, rot=85)

    # 43-60: the mechanics together, with higher shares to clear, fewer bullets and quicker cannons.
    combos = [
        ("rope+bomb", 84, 16), ("fan+moving", 84, 16), ("switch+rope", 65, 20), ("skin+bomb", 84, 18),
        ("split+moving", 72, 16), ("hinge+fan", 85, 16), ("grid+bomb", 65, 16), ("doors+split", 68, 16),
        ("ring+spin", 86, 14), ("scale+rope", 85, 16), ("leash+bomb", 72, 14), ("chain", 74, 14),
        ("two cannons", 74, 12), ("angled", 47, 12), ("pendulums", 80, 12), ("gauntlet", 74, 12),
        ("everything", 90, 14), ("finale", 90, 12),
    ]
    for k, (kind, pct, bullets) in enumerate(combos):
        lv = new(pct, bullets)
        speed = max(1.6, 3.0 - 0.08 * k)
        if kind == "rope+bomb":
            lv.hanging("crate", (-1.5, 2.6), box(1.2, 1.2), (-1.5, 5.6), top=(0, 0.6))
            lv.target("a", (1.5, 2.6), box(1.4, 1.4), (0, 0))
            lv.raw(bomb("bomb", (1.5, 4.4)))
            lv.target("b", (1.5, 5.3), box(1.2, 0.8), (0, 0))
        elif kind == "fan+moving":
            g = lv.group("slide", (-1.6, 4.6), [mover([(1.6, 4.6)], 1.4)])
            lv.target("s", (0, 0), box(1.3, 1.3), (0, 0), parent=g)
            lv.wall("blade", (0, 2.0), (2.4, 0.3), layer=10, extra=[spinner(-2.5)])
            lv.target("low", (-2.2, 1.0), box(1.0, 1.0), (0, 0))
        elif kind == "switch+rope":
            lv.hanging("crate", (0, 3.6), box(1.4, 1.2), (0, 5.8), top=(0, 0.6))
            lv.wall("lid", (0, 2.0), (2.4, 0.3), extra=[{"type": "AutoMove", "enabled": False,
                                                         "posList": [[0, 2.0], [-2.2, 2.0]], "Loop": 1,
                                                         "oneMoveDruation": 0.6}])
            lv.raw(switch("open", (2.4, 1.0), objList=["Wall/lid"], autoMove=True))
            lv.target("side", (-2.3, 4.5), box(0.9, 1.6), (0, 0))
        elif kind == "skin+bomb":
            kids = [{"template": "Level/Mechanics/SkinPiece", "name": "sk%d" % i,
                     "components": [{"type": "PolygonCollider2D", "paths": [o]},
                                    {"type": "Slicer2D", "anchors": True, "anchorColliders": ["target/coreShell"]}]}
                    for i, o in enumerate([box(2.4, 0.5, 0, 0.95), box(2.4, 0.5, 0, -0.95)])]
            lv.targets.append({"name": "core", "layer": 0, "pos": [-0.6, 3.0],
                               "components": target_components(box(1.4, 1.4), "target/coreAnchor", 0, "Static",
                                                               "Image/Mechanics/skin_core"), "children": kids})
            lv.raw({"name": "coreAnchor", "layer": 15, "pos": [-0.6, 3.0],
                    "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [ANCHOR, ANCHOR]}]})
            lv.raw({"name": "coreShell", "layer": 15, "pos": [-0.6, 3.0],
                    "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [3.0, 3.0]}]})
            lv.raw(bomb("bomb", (2.2, 4.8)))
            lv.target("t", (2.2, 4.8), box(1.1, 1.1), (0, 0))
        elif kind == "split+moving":
            g = lv.group("slide", (-1.8, 5.0), [mover([(1.8, 5.0)], 1.2)])
            lv.target("s", (0, 0), box(1.2, 1.0), (0, 0), parent=g)
            lv.raw(split_bomb("split", (0, 2.4), laserCount=6))
            lv.target("l", (-2.3, 2.4), box(0.8, 1.4), (0, 0))
            lv.target("r", (2.3, 2.4), box(0.8, 1.4), (0, 0))
        elif kind == "hinge+fan":
            lv.hanging("flap", (1.6, 4.2), box(0.6, 1.8), (1.6, 5.1), top=(0, 0.9), hinge=True)
            lv.wall("blade", (-0.4, 2.2), (2.4, 0.3), layer=10, extra=[spinner(3)])
            lv.target("t", (-1.9, 4.4), box(1.2, 1.2), (0, 0))
        elif kind == "grid+bomb":
            grid = {"name": "grid", "pos": [0, 0], "components": [
                {"type": "SmartSetGridPos", "startPos": [-1.8, 4.8], "XposOffset": 1.2, "YposOffset": 1.2,
                 "GridX": 4}], "children": []}
            lv.targets.append(grid)
            lv._paths = {}
            cells(lv, grid, 6, box(0.8, 0.8), "c")
            lv.raw(bomb("bomb", (0, 3.0), force=160))
        elif kind == "doors+split":
            trapdoor(lv, (0, 3.4), enabled=True, offset_doors=0.3)
            lv.raw(split_bomb("split", (-2.2, 1.6), startRotation=0, endRotation=60, laserCount=3))
            lv.target("side", (2.2, 1.8), box(1.0, 1.2), (0, 0))
            lv.target("top", (2.3, 5.4), box(1.0, 0.8), (0, 0))
        elif kind == "ring+spin":
            g = lv.group("wheel", (0, 3.4), [spinner(-1.5)])
            for i in range(4):
                a = i * math.pi / 2 + math.pi / 4
                lv.target("t%d" % i, (round(1.5 * math.cos(a), 3), round(1.5 * math.sin(a), 3)), box(0.9, 0.9),
                          (0, 0), parent=g)
        elif kind == "scale+rope":
            lv.hanging("crate", (1.6, 3.0), box(1.2, 1.2), (1.6, 5.8), top=(0, 0.6))
            lv.targets.append({"template": "Level/Mechanics/ScaleBlock", "name": "grow", "pos": [-1.4, 3.4],
                               "components": [{"type": "Slicer2D", "anchors": True,
                                               "anchorColliders": ["target/growAnchor"]}]})
            lv.raw({"name": "growAnchor", "layer": 15, "pos": [-1.4, 3.4],
                    "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [ANCHOR, ANCHOR]}]})
        elif kind == "leash+bomb":
            lv.raw({"name": "leader", "pos": [-1.8, 4.8], "components": [mover([(1.8, 4.8)], 1.2)]})
            g = lv.group("follower", (-1.8, 4.8), [{"type": "AutoLockDistance", "target": "target/leader",
                                                    "distance": 1.6}])
            lv.target("kite", (0, 0), box(1.2, 1.2), (0, 0), parent=g)
            lv.raw(bomb("bomb", (0, 2.2)))
            lv.target("l", (-1.2, 2.2), box(1.2, 1.2), (0, 0))
            lv.target("r", (1.2, 2.2), box(1.2, 1.2), (0, 0))
        elif kind == "chain":
            for i, x in enumerate((-2.2, -1.1, 0, 1.1, 2.2)):
                lv.target("t%d" % i, (x, 4.2 - abs(x) * 0.4), box(0.9, 1.4), (0, 0))
            for i, x in enumerate((-1.65, 0.55, 1.65)):
                lv.raw(bomb("b%d" % i, (x, 2.2)))
        elif kind == "two cannons":
            lv.target("a", (-1.8, 4.4), box(1.2, 1.6), (0, 0))
            lv.target("b", (0, 3.0), box(1.2, 1.6), (0, 0))
            lv.target("c", (1.8, 4.4), box(1.2, 1.6), (0, 0))
            lv.cannon(-2.6, 0, speed * 0.8)
            lv.cannon(0, 2.6, speed * 0.7, start=2.6)
        elif kind == "angled":
            lv.top_wall = True
            lv.target("a", (-1.2, 4.0), ngon(6, 0.8), (0, 0))
            lv.target("b", (1.4, 2.2), ngon(5, 0.8), (0, 0))
            lv.target("c", (1.4, 5.2), box(1.6, 0.6), (0, 0))
            lv.cannon(-2.6, 2.6, speed, rot=70)
        elif kind == "pendulums":
            for i, x in enumerate((-1.8, 0, 1.8)):
                lv.hanging("p%d" % i, (x + 0.6, 2.6 + 0.3 * i), box(0.9, 0.9), (x, 5.6), top=(0, 0.45))
            lv.target("cap", (0, 5.9), box(2.0, 0.4), (0, 0))
        elif kind == "gauntlet":
            g = lv.group("slide", (-1.8, 4.8), [mover([(1.8, 4.8)], 1.0)])
            lv.target("s", (0, 0), box(1.1, 1.1), (0, 0), parent=g)
            lv.wall("bladeL", (-1.5, 2.4), (1.8, 0.3), layer=10, extra=[spinner(3)])
            lv.wall("bladeR", (1.5, 2.4), (1.8, 0.3), layer=10, extra=[spinner(-3)])
            lv.target("mid", (0, 3.4), box(0.9, 0.9), (0, 0))
        elif kind == "everything":
            lv.hanging("crate", (-1.8, 3.2), box(1.0, 1.0), (-1.8, 5.8), top=(0, 0.5))
            g = lv.group("slide", (0, 4.6), [mover([(1.8, 4.6), (0, 4.6)], 1.0)])
            lv.target("s", (0, 0), box(1.0, 1.0), (0, 0), parent=g)
            lv.raw(bomb("bomb", (1.6, 2.4)))
            lv.target("t", (1.6, 2.4), box(1.2, 1.2), (0, 0))
            lv.wall("blade", (-0.6, 1.4), (1.6, 0.3), layer=10, extra=[spinner(2.5)])
        elif kind == "finale":
            lv.top_wall = True
            g = lv.group("wheel", (0, 3.6), [spinner(1.6)])
            for i in range(3):
                a = i * 2 * math.pi / 3
                lv.target("t%d" % i, (round(1.4 * math.cos(a), 3), round(1.4 * math.sin(a), 3)), box(0.9, 0.9),
                          (0, 0), parent=g)
            lv.hanging("crate", (2.3, 2.0), box(0.8, 0.8), (2.3, 4.6), top=(0, 0.4))
            lv.raw(split_bomb("split", (-2.2, 1.4), laserCount=5))
        if not lv.cannons:
            lv.cannon(-2.6, 2.6, speed)

    return levels


def main():
    levels = build()
    table = []
    for lv in levels:
        path = os.path.join(ROOT, "Level", "Level%d.prefab.json" % lv.n)
        with open(path, "w") as f:
            json.dump(lv.to_json(), f, indent=1)
            f.write("\n")
        table.append({"MAIN_KEY": 100000 + lv.n, "filePath": "Level/Level%d" % lv.n})
    with open(os.path.join(ROOT, "GameConfigData", "LevelData.json.txt"), "w") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r) for r in table) + "\n]\n")
    print("%d levels" % len(levels))


if __name__ == "__main__":
    main()
