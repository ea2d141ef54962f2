#!/usr/bin/env python3
"""Draws what the battle cards need per tier and writes it as PNG under assets/sprites/:

  cards/<type><tier>.png   the unit pictures of every tier, "fighter1" to "wall4": the unit registry
                           finds a card's picture by a name holding the lower-case type and the tier
                           shown 1 to 4. The card of tier 1 keeps the unit's own colours; each tier
                           above leans further toward its glow colour and carries one more star.
  ui/card_tier<tier>.png   the card backgrounds of the four tiers, in the tiers' glow colours
  ui/frame.png             the white outline of the chosen card, tinted in the scene

Built on make_sprites.py (same shapes and painter). Plain Python, no packages. Run from the repository
root: python3 tools/sprites/make_tier_cards.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import INK, GOLD_DARK, bricks, card, gun, save, sword, vertical_gradient
from raster import Picture, grown, hex_colour, mix, rounded_box, star, subtract

# The glow colours of the four tiers, as the unit progression tints the cards.
TIER_GLOW = [(0.0, 0.698, 0.443, 1.0), (0.149, 0.455, 0.808, 1.0), (0.616, 0.306, 1.0, 1.0),
             (1.0, 0.502, 0.098, 1.0)]

UNITS = {
    "fighter": (hex_colour("ff8a5b"), hex_colour("c7372f"), sword),
    "gunner": (hex_colour("6fb7ff"), hex_colour("2f5fc7"), gun),
    "wall": (hex_colour("d6b48a"), hex_colour("8a6340"), bricks),
}


def with_stars(draw_icon, count):
    """The unit's picture with `count` stars across the top of the card."""
    def draw(p):
        draw_icon(p)
        spacing = 44
        left = 128 - spacing * (count - 1) / 2
        for i in range(count):
            cx = left + spacing * i
            shape = star(cx, 42, 19, 8)
            box = (cx - 26, 14, cx + 26, 70)
            p.fill(grown(shape, 4), INK, box)
            p.fill(shape, vertical_gradient(22, hex_colour("ffe27a"), 62, GOLD_DARK), box)
    return draw


def tier_cards():
    for name, (light, dark, draw_icon) in UNITS.items():
        for tier in range(4):
            lean = 0.22 * tier
            card("%s%d" % (name, tier + 1), mix(light, TIER_GLOW[tier], lean), mix(dark, TIER_GLOW[tier], lean),
                 with_stars(draw_icon, tier + 1))


def backgrounds():
    for tier, glow in enumerate(TIER_GLOW):
        p = Picture(256, 320)
        p.fill(rounded_box(4, 4, 252, 316, 30), vertical_gradient(4, mix(glow, (1, 1, 1, 1), 0.35), 316, glow))
        p.fill(rounded_box(14, 14, 242, 120, 22), (1, 1, 1, 0.16))
        save(p, "ui", "card_tier%d" % (tier + 1))


def frame():
    p = Picture(256, 320)
    outline = subtract(rounded_box(2, 2, 254, 318, 32), rounded_box(14, 14, 242, 306, 22))
    p.fill(outline, (1, 1, 1, 1))
    save(p, "ui", "frame")


if __name__ == "__main__":
    tier_cards()
    backgrounds()
    frame()
