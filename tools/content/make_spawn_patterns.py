#!/usr/bin/env python3
"""Writes the computer's spawn patterns: assets/Resources/Units/Patterns/<n>/<name>.json for bunches
of 2 to 7 units. A pattern's children give the x (and y, on the ground: 0) of each spawn point; the
level runner takes z from the computer's spawn line. Run from the repository root."""
import json
import os

HALF_WIDTH = 15.0  # the arena is 40 wide; units keep clear of the side walls


def line(n, left, right):
    if n == 1:
        return [(left + right) / 2]
    return [round(left + (right - left) * i / (n - 1), 2) for i in range(n)]


def patterns(n):
    spread = HALF_WIDTH * min(1.0, 0.3 + 0.12 * n)
    return {
        "Line": line(n, -spread, spread),
        "Left": line(n, -HALF_WIDTH, -HALF_WIDTH + 1.8 * (n - 1)),
        "Right": line(n, HALF_WIDTH - 1.8 * (n - 1), HALF_WIDTH),
        "Centre": line(n, -0.9 * (n - 1), 0.9 * (n - 1)),
    }


GENERATOR = "tools/content/make_spawn_patterns.py"


def main():
    for n in range(2, 8):
        folder = os.path.join("assets", "Resources", "Units", "Patterns", str(n))
        os.makedirs(folder, exist_ok=True)
        for name, xs in patterns(n).items():
            root = {"name": f"Pattern{n}{name}",
                    "children": [{"name": f"Point{i + 1}", "position": [x, 0, 0]} for i, x in enumerate(xs)]}
            with open(os.path.join(folder, f"{name}.json"), "w") as f:
                json.dump({"generatedBy": GENERATOR, "type": "Template", "root": root}, f, indent=2)
                f.write("\n")


if __name__ == "__main__":
    main()
