#!/usr/bin/env python3
"""Writes a tiny TrueType font (three glyphs: empty, a square for "A", the square moved for "B",
and one kerning pair) for font tests and as the font fuzzer's seed.
Usage: tools/gen-tiny-font.py OUT.ttf"""
import struct
import sys


def glyph_square():
    g = struct.pack(">hhhhh", 1, 100, 0, 600, 700)  # one contour and its box
    g += struct.pack(">HH", 3, 0)  # last point 3, no instructions
    g += bytes([0x01] * 4)  # on-curve points, 16-bit deltas
    g += struct.pack(">hhhh", 100, 500, 0, -500)
    g += struct.pack(">hhhh", 0, 0, 700, 0)
    return g


def glyph_composite():
    g = struct.pack(">hhhhh", -1, 150, 0, 650, 700)
    g += struct.pack(">HHhh", 0x0003, 1, 50, 0)  # glyph 1 moved by (50, 0)
    return g


def pad(b):
    return b + b"\0" * (len(b) % 2)


def build():
    glyphs = [b"", pad(glyph_square()), pad(glyph_composite())]
    glyf = b"".join(glyphs)
    offsets = [0]
    for g in glyphs:
        offsets.append(offsets[-1] + len(g))
    loca = b"".join(struct.pack(">H", o // 2) for o in offsets)
    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 1000, 0, 0,
                       0, 0, 650, 700, 0, 8, 2, 0, 0)
    hhea = struct.pack(">IhhhHhhhhhh4hhH", 0x00010000, 800, -200, 0, 700, 100, 50, 650, 1, 0, 0,
                       0, 0, 0, 0, 0, 3)
    maxp = struct.pack(">IH", 0x00005000, 3)
    hmtx = struct.pack(">HhHhHh", 500, 0, 700, 100, 700, 150)
    seg = struct.pack(">HHHHHHH", 4, 32, 0, 4, 4, 1, 0)  # format, length, language, 2 segments
    seg += struct.pack(">HH", 0x42, 0xFFFF) + struct.pack(">H", 0)
    seg += struct.pack(">HH", 0x41, 0xFFFF)
    seg += struct.pack(">HH", (1 - 0x41) & 0xFFFF, 1) + struct.pack(">HH", 0, 0)
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + seg
    kern = struct.pack(">HHHHHHHHH", 0, 1, 0, 20, 1, 1, 6, 0, 0) + struct.pack(">HHh", 1, 2, -50)
    tables = {b"cmap": cmap, b"glyf": glyf, b"head": head, b"hhea": hhea, b"hmtx": hmtx,
              b"kern": kern, b"loca": loca, b"maxp": maxp}
    out = struct.pack(">IHHHH", 0x00010000, len(tables), 128, 3, len(tables) * 16 - 128)
    offset = 12 + 16 * len(tables)
    body = b""
    for tag, data in sorted(tables.items()):
        out += tag + struct.pack(">III", 0, offset + len(body), len(data))
        body += data + b"\0" * ((4 - len(data) % 4) % 4)
    return out + body


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(build())
