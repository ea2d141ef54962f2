"""The values that set the pace and difficulty of a battle, in one place with their reasons. The
scene generators (tools/content/) and the unit level generator (make_unit_levels.py) read them;
`make balance` measures what they give against the bot profiles (docs/balance.md).

The field runs along z: the player's side at negative z, the computer's at positive z; the bomb
starts at the origin, between the two finish lines.
"""

# The battleground: width (x) by length (z). Only the player's half (z < 0) is drawable.
FIELD = (40, 120)

# The finish lines stand this far from the bomb's start, on either side, and the bomb slides at this
# speed (units per second): held alone all the way, a line is 44 seconds off, so even a level won
# without a fight lasts about 47 seconds, and the computer's bunches (every 5 to 8 seconds while the
# player holds the bomb) come four to six times before the end. A computer that holds it unopposed
# needs about 55 seconds from the start of a level to win it.
FINISH_LINE_Z = 20
BOMB_MOVE_SPEED = 0.45

# The radius of the bomb's range. A fighter standing in it only takes on enemies that are in it too
# or that come for it, so a wider range brings the computer's units into the defenders' reach
# sooner and makes the bomb stop more often: at 7 the casual player (docs/balance.md) won 11 of 40
# first tries at level 4, against 21 of 40 at 4.5.
BOMB_RANGE = 4.5

# The computer's units appear on this line (z), eight units behind their own finish line.
AI_SPAWN_Z = 28

# Seconds between two units drawn in one stroke (the drawing input) and between two units of one
# computer bunch (the level runner). A computer bunch arrives as a column, 0.8 s apart, not as a
# block: five fighters at once beat the defenders one by one; a column is met as it comes.
DRAW_DELAY = 0.1
AI_UNIT_DELAY = 0.8

# The player's energy: the pool's ceiling, and what a level starts with. It refills one point a
# second (the pool's own rule). With costs of 8 to 10 (make_unit_levels.py) the start buys ten to
# twelve units.
MAX_ENERGY = 100
LEVEL_START_ENERGY = 100
