#!/usr/bin/env python3
"""Draws the game's interface pictures and writes them as PNG under assets/sprites/.

  cards/   the three unit cards (fighter, gunner, wall), 256 x 320
  icons/   gold, gems, energy, settings, sound on and off, vibration, play, lock, upgrade, close,
           check, star, bell and the tutorial hand, 128 x 128
  themes/  the level display's pictures of the three arena themes (meadow, desert, snow), 256 x 256
  ui/      white shapes the game tints: button, panel, bar, disc; and the mouse pointer

Plain Python, no packages. Run from the repository root: python3 tools/sprites/make_sprites.py
(a name or two, like `cards icons`, draws only those folders).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import (Picture, circle, clamp, grown, hex_colour, intersect, mix, polygon, radial_gradient, ring,
                    rotated, rounded_box, segment, star, subtract, union, vertical_gradient)

OUT = "assets/sprites"

WHITE = (1.0, 1.0, 1.0, 1.0)
INK = hex_colour("2b2233")
GOLD = hex_colour("ffc83d")
GOLD_DARK = hex_colour("d9891a")


def save(picture, folder, name):
    os.makedirs(os.path.join(OUT, folder), exist_ok=True)
    path = os.path.join(OUT, folder, name + ".png")
    picture.save(path)
    print("wrote", path)


def outlined(p, shape, paint, outline=INK, width=5.0, box=None):
    """A shape with a dark outline around it, as every icon has."""
    p.fill(grown(shape, width), outline, box)
    p.fill(shape, paint, box)


# ---------------------------------------------------------------- cards

def card(name, light, dark, draw_icon):
    p = Picture(256, 320)
    frame = rounded_box(10, 8, 246, 306, 30)
    p.shadow(frame, offset=(0, 6), blur=6, alpha=0.35, box=(10, 8, 246, 306))
    p.fill(frame, INK, (10, 8, 246, 306))
    body = rounded_box(16, 14, 240, 300, 25)
    p.fill(body, vertical_gradient(14, light, 300, dark), (16, 14, 240, 300))
    # a soft light from the top of the card
    p.fill(rounded_box(28, 26, 228, 150, 20), (1, 1, 1, 0.12), (28, 26, 228, 150))
    p.fill(circle(128, 140, 92), radial_gradient(128, 140, 92, (1, 1, 1, 0.28), (1, 1, 1, 0.0)), (36, 48, 220, 232))
    draw_icon(p)
    # the ribbon the cost is written on
    ribbon = rounded_box(36, 246, 220, 290, 20)
    p.fill(grown(ribbon, 4), INK, (36, 246, 220, 290))
    p.fill(ribbon, vertical_gradient(246, mix(dark, INK, 0.35), 290, mix(dark, INK, 0.6)), (36, 246, 220, 290))
    save(p, "cards", name)


def sword(p):
    cx, cy = 128, 140
    blade = polygon([(cx - 13, cy + 30), (cx - 13, cy - 70), (cx, cy - 96), (cx + 13, cy - 70), (cx + 13, cy + 30)])
    guard = rounded_box(cx - 46, cy + 26, cx + 46, cy + 44, 9)
    grip = rounded_box(cx - 9, cy + 42, cx + 9, cy + 84, 6)
    pommel = circle(cx, cy + 90, 13)
    parts = [(blade, vertical_gradient(cy - 96, hex_colour("ffffff"), cy + 30, hex_colour("a9b7c6"))),
             (guard, vertical_gradient(cy + 26, GOLD, cy + 44, GOLD_DARK)),
             (grip, hex_colour("7a4a2a")),
             (pommel, radial_gradient(cx - 4, cy + 86, 14, GOLD, GOLD_DARK))]
    turn = lambda s: rotated(s, cx, cy, 35)
    box = (30, 30, 226, 250)
    for shape, _ in parts:
        p.fill(grown(turn(shape), 5), INK, box)
    for shape, paint in parts:
        p.fill(turn(shape), paint, box)
    p.fill(turn(segment(cx, cy - 72, cx, cy + 22, 4)), (1, 1, 1, 0.6), box)


def gun(p):
    cx, cy = 128, 140
    barrel = rounded_box(cx - 70, cy - 44, cx + 62, cy - 14, 10)
    muzzle = rounded_box(cx + 52, cy - 50, cx + 74, cy - 8, 6)
    body = rounded_box(cx - 78, cy - 30, cx + 6, cy + 12, 12)
    grip = rotated(rounded_box(cx - 68, cy, cx - 36, cy + 74, 10), cx - 52, cy, -14)
    guard = subtract(ring(cx - 22, cy + 16, 17, 7), lambda x, y: cy + 14 - y)
    parts = [(barrel, vertical_gradient(cy - 44, hex_colour("5d7088"), cy - 14, hex_colour("2e3a4a"))),
             (muzzle, hex_colour("2e3a4a")),
             (body, vertical_gradient(cy - 30, hex_colour("7f93ab"), cy + 12, hex_colour("44566d"))),
             (grip, vertical_gradient(cy, hex_colour("9a6236"), cy + 74, hex_colour("6b3e1f"))),
             (guard, hex_colour("2e3a4a"))]
    box = (30, 60, 226, 240)
    for shape, _ in parts:
        p.fill(grown(shape, 5), INK, box)
    for shape, paint in parts:
        p.fill(shape, paint, box)
    p.fill(rounded_box(cx - 60, cy - 40, cx + 50, cy - 34, 3), (1, 1, 1, 0.35), box)
    # a spark at the muzzle
    p.fill(star(cx + 92, cy - 29, 20, 8, 4, 0.0), GOLD, (cx + 60, cy - 60, cx + 120, cy))


def bricks(p):
    cx, cy = 128, 146
    rows = 4
    height = 34
    width = 64
    top = cy - rows * height / 2
    box = (28, 30, 228, 240)
    shapes = []
    for r in range(rows):
        y0 = top + r * height
        shift = 0 if r % 2 == 0 else width / 2
        x = cx - 1.5 * width - shift
        while x < cx + 1.5 * width:
            x0, x1 = max(x, cx - 1.5 * width), min(x + width, cx + 1.5 * width)
            if x1 - x0 > 10:
                shapes.append(rounded_box(x0 + 3, y0 + 3, x1 - 3, y0 + height - 3, 6))
            x += width
    # battlements on top, behind the top row of bricks
    for i in range(3):
        x0 = cx - 1.5 * width + i * width + 10
        merlon = rounded_box(x0, top - 26, x0 + width - 20, top + 8, 6)
        p.fill(grown(merlon, 6), INK, box)
        p.fill(merlon, hex_colour("e38a5b"), box)
    wall = union(*shapes)
    p.fill(grown(wall, 6), INK, box)
    for i, shape in enumerate(shapes):
        tone = 0.85 + 0.15 * ((i * 7) % 3) / 2
        light = tuple(c * tone for c in hex_colour("e38a5b")[:3]) + (1.0,)
        dark = tuple(c * tone for c in hex_colour("a5522f")[:3]) + (1.0,)
        p.fill(shape, vertical_gradient(top, light, top + rows * height, dark), box)


# ---------------------------------------------------------------- icons

def icon(name, draw):
    p = Picture(128, 128)
    draw(p)
    save(p, "icons", name)


def coin(p):
    outlined(p, circle(64, 64, 52), radial_gradient(52, 48, 70, hex_colour("ffe27a"), GOLD_DARK))
    p.fill(ring(64, 64, 40, 5), (0.75, 0.45, 0.05, 0.55))
    p.fill(star(64, 66, 26, 11), hex_colour("fff3b8"))
    p.fill(circle(44, 40, 10), (1, 1, 1, 0.45))


def gem(p):
    top, girdle, bottom = 18, 48, 112
    outline = polygon([(30, girdle), (46, top), (82, top), (98, girdle), (64, bottom)])
    p.fill(grown(outline, 5), INK)
    faces = [
        ([(30, girdle), (46, top), (56, girdle)], "7fe7ff"),
        ([(46, top), (82, top), (64, girdle)], "b8f4ff"),
        ([(56, girdle), (46, top), (64, girdle)], "9beeff"),
        ([(64, girdle), (82, top), (72, girdle)], "9beeff"),
        ([(72, girdle), (82, top), (98, girdle)], "4fc6ee"),
        ([(30, girdle), (56, girdle), (64, bottom)], "38b3e0"),
        ([(56, girdle), (72, girdle), (64, bottom)], "5fd0f5"),
        ([(72, girdle), (98, girdle), (64, bottom)], "1f8fc4"),
    ]
    for corners, colour in faces:
        p.fill(grown(polygon(corners), 0.6), hex_colour(colour))
    p.fill(circle(50, 30, 5), (1, 1, 1, 0.8))


def bolt(p):
    shape = polygon([(74, 8), (28, 72), (58, 72), (46, 120), (100, 50), (68, 50), (84, 8)])
    outlined(p, shape, vertical_gradient(8, hex_colour("fff27a"), 120, hex_colour("ffb21f")), width=6)


def gear(p):
    teeth = [rotated(rounded_box(56, 6, 72, 30, 4), 64, 64, a) for a in range(0, 360, 45)]
    body = subtract(union(circle(64, 64, 40), *teeth), circle(64, 64, 16))
    outlined(p, body, vertical_gradient(6, hex_colour("d7dde6"), 122, hex_colour("8c97a8")))


def speaker_shape():
    return polygon([(18, 50), (40, 50), (66, 26), (66, 102), (40, 78), (18, 78)])


def sound_on(p):
    outlined(p, speaker_shape(), hex_colour("f4f6fa"))
    for r in (22, 38):
        arc = intersect(ring(66, 64, r, 8), lambda x, y: 72 - x, lambda x, y: abs(y - 64) - (x - 66) * 1.3)
        outlined(p, arc, hex_colour("f4f6fa"), width=4)


def sound_off(p):
    outlined(p, speaker_shape(), hex_colour("f4f6fa"))
    cross = union(segment(80, 46, 110, 82, 10), segment(110, 46, 80, 82, 10))
    outlined(p, cross, hex_colour("ff5a4f"), width=4)


def vibration(p):
    phone = rounded_box(42, 18, 86, 110, 10)
    outlined(p, phone, hex_colour("f4f6fa"))
    p.fill(rounded_box(49, 28, 79, 92, 4), hex_colour("6fb7ff"))
    for side in (-1, 1):
        x = 64 + side * 36
        wave = union(segment(x, 36, x + side * 8, 48, 6), segment(x + side * 8, 48, x, 60, 6),
                     segment(x, 60, x + side * 8, 72, 6), segment(x + side * 8, 72, x, 84, 6))
        outlined(p, wave, hex_colour("f4f6fa"), width=3)


def play(p):
    triangle = grown(polygon([(44, 30), (98, 64), (44, 98)]), 8)
    outlined(p, triangle, vertical_gradient(20, hex_colour("8ff06a"), 108, hex_colour("3bb54a")))


def lock(p):
    shackle = subtract(ring(64, 50, 24, 12), lambda x, y: 54 - y)
    outlined(p, union(shackle, segment(40, 50, 40, 62, 12), segment(88, 50, 88, 62, 12)), hex_colour("c9d1dc"))
    body = rounded_box(26, 56, 102, 114, 12)
    outlined(p, body, vertical_gradient(56, GOLD, 114, GOLD_DARK))
    p.fill(union(circle(64, 78, 9), rounded_box(60, 78, 68, 100, 3)), INK)


def upgrade(p):
    arrow = polygon([(64, 10), (110, 58), (82, 58), (82, 114), (46, 114), (46, 58), (18, 58)])
    outlined(p, grown(arrow, -2), vertical_gradient(10, hex_colour("8ff06a"), 114, hex_colour("2f9e44")), width=6)


def close(p):
    outlined(p, circle(64, 64, 52), vertical_gradient(12, hex_colour("ff7a6b"), 116, hex_colour("d63a2f")))
    p.fill(union(segment(44, 44, 84, 84, 14), segment(84, 44, 44, 84, 14)), WHITE)


def check(p):
    outlined(p, circle(64, 64, 52), vertical_gradient(12, hex_colour("8ff06a"), 116, hex_colour("2f9e44")))
    p.fill(union(segment(38, 66, 56, 84, 14), segment(56, 84, 92, 46, 14)), WHITE)


def star_icon(p):
    outlined(p, grown(star(64, 68, 54, 24), 2), vertical_gradient(10, hex_colour("ffe27a"), 120, GOLD_DARK), width=6)
    p.fill(circle(52, 48, 6), (1, 1, 1, 0.6))


def bell(p):
    dome = union(circle(64, 52, 30), rounded_box(34, 52, 94, 92, 4),
                 polygon([(22, 96), (34, 78), (94, 78), (106, 96)]))
    outlined(p, union(dome, rounded_box(20, 90, 108, 100, 5)), vertical_gradient(20, GOLD, 100, GOLD_DARK))
    outlined(p, circle(64, 108, 10), GOLD_DARK)
    outlined(p, circle(64, 20, 7), GOLD_DARK)


def hand(p):
    skin = hex_colour("ffd9b8")
    palm = rounded_box(38, 58, 96, 114, 18)
    finger = rounded_box(40, 10, 60, 74, 10)
    knuckles = [rounded_box(58 + 13 * i, 50 - 2 * i, 74 + 13 * i, 80, 8) for i in range(3)]
    thumb = rotated(rounded_box(22, 62, 44, 96, 10), 38, 80, -30)
    shape = union(palm, finger, thumb, *knuckles)
    outlined(p, shape, skin)
    p.fill(rounded_box(44, 14, 56, 26, 5), (1, 1, 1, 0.6))


# ---------------------------------------------------------------- themes

def theme(name, sky_top, sky_bottom, draw_land, frame=GOLD):
    p = Picture(256, 256)
    disc = circle(128, 128, 112)
    p.shadow(disc, offset=(0, 5), blur=6, alpha=0.3, box=(16, 16, 240, 240))
    p.fill(grown(disc, 10), INK)
    p.fill(grown(disc, 6), vertical_gradient(10, frame, 246, GOLD_DARK))
    inside = circle(128, 128, 110)
    p.fill(inside, vertical_gradient(18, sky_top, 238, sky_bottom))
    draw_land(p, lambda shape: intersect(shape, inside))
    p.fill(subtract(circle(128, 128, 110), circle(128, 134, 108)), (0, 0, 0, 0.12))
    save(p, "themes", name)


def meadow(p, clip):
    p.fill(clip(circle(178, 76, 22)), hex_colour("fff3a0"))
    p.fill(clip(circle(60, 250, 110)), hex_colour("7fcf5a"))
    p.fill(clip(circle(200, 270, 120)), hex_colour("5fb84a"))
    p.fill(clip(circle(128, 330, 150)), hex_colour("4aa23f"))
    for x, y, s in ((70, 150, 1.0), (190, 160, 0.8)):
        p.fill(clip(rounded_box(x - 4 * s, y, x + 4 * s, y + 34 * s, 3)), hex_colour("7a4a2a"))
        p.fill(clip(circle(x, y - 4 * s, 22 * s)), hex_colour("3d8f3a"))
        p.fill(clip(circle(x - 6 * s, y - 10 * s, 10 * s)), (1, 1, 1, 0.15))
    p.fill(clip(circle(92, 70, 14)), (1, 1, 1, 0.9))
    p.fill(clip(circle(110, 66, 18)), (1, 1, 1, 0.9))
    p.fill(clip(circle(128, 72, 12)), (1, 1, 1, 0.9))


def desert(p, clip):
    p.fill(clip(circle(128, 96, 34)), hex_colour("fff0b0"))
    p.fill(clip(circle(40, 270, 120)), hex_colour("f2b45e"))
    p.fill(clip(circle(220, 280, 130)), hex_colour("e39a48"))
    p.fill(clip(circle(120, 330, 150)), hex_colour("d4853a"))
    cactus = union(rounded_box(150, 120, 166, 200, 8), rounded_box(132, 140, 146, 172, 7),
                   rounded_box(132, 164, 158, 176, 6), rounded_box(170, 130, 184, 164, 7),
                   rounded_box(160, 156, 184, 168, 6))
    p.fill(clip(grown(cactus, 3)), hex_colour("2f6b35"))
    p.fill(clip(cactus), hex_colour("4f9a4a"))


def snow(p, clip):
    p.fill(clip(polygon([(10, 210), (90, 70), (170, 210)])), hex_colour("8fa6c4"))
    p.fill(clip(polygon([(90, 220), (180, 60), (270, 220)])), hex_colour("7890b2"))
    p.fill(clip(polygon([(68, 108), (90, 70), (112, 108), (100, 100), (90, 112), (80, 100)])), WHITE)
    p.fill(clip(polygon([(154, 106), (180, 60), (206, 106), (192, 98), (180, 112), (168, 98)])), WHITE)
    p.fill(clip(circle(128, 340, 150)), hex_colour("f2f7ff"))
    p.fill(clip(circle(40, 300, 100)), hex_colour("e4eefc"))
    for x, y in ((60, 60), (200, 40), (110, 40), (220, 120), (30, 130)):
        p.fill(clip(circle(x, y, 3)), (1, 1, 1, 0.9))


# ---------------------------------------------------------------- interface shapes

def ui():
    p = Picture(256, 96)
    p.fill(rounded_box(4, 4, 252, 92, 30), vertical_gradient(4, WHITE, 92, hex_colour("d8dde6")))
    p.fill(rounded_box(16, 10, 240, 40, 14), (1, 1, 1, 0.5))
    save(p, "ui", "button")

    p = Picture(256, 256)
    p.fill(rounded_box(2, 2, 254, 254, 36), (1, 1, 1, 0.96))
    save(p, "ui", "panel")

    p = Picture(256, 32)
    p.fill(rounded_box(1, 1, 255, 31, 15), WHITE)
    save(p, "ui", "bar")

    p = Picture(128, 128)
    p.fill(circle(64, 64, 62), WHITE)
    save(p, "ui", "disc")

    # The pointer's tip is its top-left corner.
    p = Picture(64, 64)
    arrow = polygon([(6, 4), (6, 52), (18, 41), (27, 60), (36, 56), (27, 38), (44, 38)])
    p.fill(grown(arrow, 3), INK)
    p.fill(arrow, vertical_gradient(4, WHITE, 60, hex_colour("dfe6f0")))
    save(p, "ui", "pointer")


def cards():
    card("fighter", hex_colour("ff8a5b"), hex_colour("c7372f"), sword)
    card("gunner", hex_colour("6fb7ff"), hex_colour("2f5fc7"), gun)
    card("wall", hex_colour("d6b48a"), hex_colour("8a6340"), bricks)


def icons():
    for name, draw in (("gold", coin), ("gem", gem), ("energy", bolt), ("settings", gear), ("sound_on", sound_on),
                       ("sound_off", sound_off), ("vibration", vibration), ("play", play), ("lock", lock),
                       ("upgrade", upgrade), ("close", close), ("check", check), ("star", star_icon),
                       ("bell", bell), ("hand", hand)):
        icon(name, draw)


def themes():
    theme("meadow", hex_colour("8fd3ff"), hex_colour("d9f2ff"), meadow)
    theme("desert", hex_colour("ffb86b"), hex_colour("ffe3b0"), desert)
    theme("snow", hex_colour("a9c8ef"), hex_colour("e8f1ff"), snow)


def main(names):
    folders = {"cards": cards, "icons": icons, "themes": themes, "ui": ui}
    for name in names or folders:
        if name not in folders:
            sys.exit("unknown folder " + name + "; choose from " + ", ".join(folders))
        folders[name]()


if __name__ == "__main__":
    main(sys.argv[1:])
