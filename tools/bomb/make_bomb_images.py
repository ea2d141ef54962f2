#!/usr/bin/env python3
"""Draws the bomb's two ground images as white RGBA PNGs; the bomb tints them by side at run time.

  circle.png  the range ring on the ground, a crisp band near the edge
  halo.png    the soft glow around the body, bright at the centre and fading out

Run from the repository root: python3 tools/bomb/make_bomb_images.py
"""
import math
import os
import struct
import zlib

SIZE = 128
OUT = "assets/Bomb/Images/"


def write_png(path, alpha_of):
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)  # no filter
        for x in range(SIZE):
            # distance from the centre, 0 at the centre and 1 at the middle of an edge
            d = math.hypot(x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2) / (SIZE / 2)
            a = max(0, min(255, round(255 * alpha_of(d))))
            rows += bytes((255, 255, 255, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


def ring(d):
    # a band from 0.86 to 0.98 of the radius with one-pixel soft edges, and a faint fill inside
    edge = 1.5 / (SIZE / 2)
    band = min((d - 0.86) / edge, (0.98 - d) / edge)
    inside = 0.12 if d < 0.86 else 0.0
    return max(inside, min(1.0, max(0.0, band)))


def halo(d):
    return max(0.0, 1.0 - d) ** 2


write_png(OUT + "circle.png", ring)
write_png(OUT + "halo.png", halo)
