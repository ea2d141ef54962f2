"""The values that set the pace and difficulty of a battle, in one place with their reasons. The
scene generators (tools/content/) and the unit level generator (make_unit_levels.py) read them;
`make balance` measures what they give against the bot profiles (docs/balance.md).

The field runs along z: the player's side at negative z, the computer's at positive z; the bomb
starts at the origin, between the two finish lines.
"""

# The battleground: width (x) by length (z). Only the player's half (z < 0) is drawable.
FIELD = (40, 120)

# The finish lines stand this far from the bomb's start, on either side.
FINISH_LINE_Z = 18

# The computer's units appear on this line (z), just behind their own finish line.
AI_SPAWN_Z = 28

# The bomb's sliding speed (units per second) and the radius of the range that moves it.
BOMB_MOVE_SPEED = 1.5
BOMB_RANGE = 4.5

# Seconds between two units drawn in one stroke (the drawing input) and between two units of one
# computer bunch (the level runner).
DRAW_DELAY = 0.1
AI_UNIT_DELAY = 0.3

# The player's energy: the pool's ceiling, and what a level starts with. It refills one point a
# second (the pool's own rule).
MAX_ENERGY = 100
LEVEL_START_ENERGY = 100
