"""The three arena themes (assets/Themes/<Theme>.json): floor materials of clearly different colours,
the level display's picture, and obstacle layouts of which one is placed per level.

An obstacle layout is a template placed at its own position in the battle scene: blocks with a box
collider (rays and drawing stop on them) and a carving navigation obstacle (units walk around them),
both the size of the block. The blocks stand between the two sides, away from the middle lane where
the bomb slides and from the field's edges, so every layout leaves a way past it on both sides of each
block. What a block looks like is its theme's (LOOKS): stone pillars, hedges and boulders on the
meadow, sandstone ruins, dunes and columns in the desert, ice floes, spikes and drifts in the snow,
drawn inside the block's box so that what is seen is what blocks.
"""
from scene_nodes import Node, asset, template

FOLDER = "Themes"
FIELD_HALF_WIDTH = 20
MIDDLE_LANE_HALF_WIDTH = 4  # the bomb's lane stays free
EDGE_LANE = 3               # and so does a strip along each long edge


def material_path(name):
    return "%s/Materials/%s.json" % (FOLDER, name)


def layout_path(theme, name):
    return "%s/Obstacles/%s%s.json" % (FOLDER, theme, name)


# Per theme: the floor around the field, the battleground, the picture, the materials of its obstacles,
# and the layouts: the look of their blocks and the blocks (x, z, width, depth, height, turn about y in
# degrees).
THEMES = {
    "Meadow": dict(base=[0.16, 0.42, 0.2, 1], ground=[0.46, 0.74, 0.32, 1], picture="meadow",
                   materials={"Stone": [0.6, 0.58, 0.54, 1], "StoneDark": [0.42, 0.41, 0.4, 1],
                              "Hedge": [0.12, 0.4, 0.14, 1], "HedgeLight": [0.2, 0.52, 0.18, 1],
                              "Moss": [0.3, 0.56, 0.2, 1]},
                   looks={"Pillars": "pillar", "Hedges": "hedge", "Stones": "boulder"}, layouts={
                       "Pillars": [(-10, -8, 3, 3, 2.5, 0), (10, -8, 3, 3, 2.5, 0), (-10, 8, 3, 3, 2.5, 0),
                                   (10, 8, 3, 3, 2.5, 0)],
                       "Hedges": [(-11, 0, 7, 1.5, 1.5, 0), (11, 0, 7, 1.5, 1.5, 0), (-7, 14, 4, 1.5, 1.5, 0),
                                  (7, -14, 4, 1.5, 1.5, 0)],
                       "Stones": [(-8, -12, 2.5, 2.5, 2, 20), (12, -4, 2.5, 2.5, 2, -15), (-13, 5, 2.5, 2.5, 2, 40),
                                  (8, 12, 2.5, 2.5, 2, 10)]}),
    "Desert": dict(base=[0.62, 0.42, 0.22, 1], ground=[0.93, 0.8, 0.52, 1], picture="desert",
                   materials={"Sandstone": [0.82, 0.58, 0.36, 1], "SandstoneDark": [0.64, 0.42, 0.26, 1],
                              "Sand": [0.86, 0.68, 0.4, 1]},
                   looks={"Ruins": "ruin", "Dunes": "dune", "Columns": "column"}, layouts={
                       "Ruins": [(-9, -6, 4, 4, 3, 0), (9, 6, 4, 4, 3, 0), (-12, 12, 2, 2, 4, 0),
                                 (12, -12, 2, 2, 4, 0)],
                       "Dunes": [(-10, -10, 6, 2, 1.2, 30), (10, -10, 6, 2, 1.2, -30), (-10, 10, 6, 2, 1.2, -30),
                                 (10, 10, 6, 2, 1.2, 30)],
                       "Columns": [(-8, 0, 2, 2, 5, 0), (8, 0, 2, 2, 5, 0), (-14, -9, 2, 2, 5, 0),
                                   (14, 9, 2, 2, 5, 0), (-14, 9, 2, 2, 5, 0), (14, -9, 2, 2, 5, 0)]}),
    "Snow": dict(base=[0.44, 0.56, 0.72, 1], ground=[0.93, 0.96, 1, 1], picture="snow",
                 materials={"Ice": [0.55, 0.83, 0.96, 1], "IceDeep": [0.32, 0.62, 0.86, 1],
                            "Snowcap": [0.98, 0.99, 1, 1], "Drift": [0.78, 0.86, 0.97, 1]},
                 looks={"Floes": "floe", "Spikes": "spike", "Drifts": "drift"}, layouts={
                     "Floes": [(-10, -5, 5, 3, 1, 0), (10, 5, 5, 3, 1, 0), (-7, 13, 3, 3, 1, 0), (7, -13, 3, 3, 1, 0)],
                     "Spikes": [(-9, -9, 2, 2, 4, 45), (9, -9, 2, 2, 4, 45), (-9, 9, 2, 2, 4, 45),
                                (9, 9, 2, 2, 4, 45), (-14, 0, 2, 2, 4, 45), (14, 0, 2, 2, 4, 45)],
                     "Drifts": [(-11, -2, 8, 2, 1.5, 10), (11, 2, 8, 2, 1.5, 10)]}),
}


# The parts of each look, in the block's own space (a unit box from -0.5 to 0.5 on each axis, which
# the block's scale stretches to its size): (name, mesh, position, scale, material). Cylinders are 2
# high at scale 1, the other meshes 1.
LOOKS = {
    "pillar": [("Base", "Cube", [0, -0.42, 0], [1, 0.16, 1], "StoneDark"),
               ("Shaft", "Cylinder", [0, 0, 0], [0.72, 0.34, 0.72], "Stone"),
               ("Cap", "Cube", [0, 0.42, 0], [1, 0.16, 1], "StoneDark"),
               ("Moss", "Sphere", [0.15, 0.5, -0.1], [0.6, 0.16, 0.5], "Moss")],
    "hedge": [("Body", "Cube", [0, -0.12, 0], [1, 0.76, 0.86], "Hedge"),
              ("TopLeft", "Sphere", [-0.32, 0.22, 0], [0.4, 0.56, 1], "HedgeLight"),
              ("TopMiddle", "Sphere", [0, 0.26, 0], [0.4, 0.48, 1], "HedgeLight"),
              ("TopRight", "Sphere", [0.32, 0.22, 0], [0.4, 0.56, 1], "HedgeLight")],
    "boulder": [("Rock", "Sphere", [0, -0.05, 0], [1, 1.1, 1], "Stone"),
                ("Pebble", "Sphere", [0.38, -0.32, 0.34], [0.44, 0.4, 0.44], "StoneDark")],
    "ruin": [("Footing", "Cube", [0, -0.25, 0], [1, 0.5, 1], "Sandstone"),
             ("Broken", "Cube", [-0.18, 0.22, -0.12], [0.64, 0.44, 0.76], "SandstoneDark"),
             ("Stub", "Cube", [0.32, 0.08, 0.3], [0.3, 0.2, 0.3], "Sandstone")],
    "dune": [("Mound", "Sphere", [0, -0.25, 0], [1, 1.5, 1], "Sand"),
             ("Crest", "Sphere", [0.12, 0.1, 0], [0.6, 0.7, 0.6], "Sand")],
    "column": [("Base", "Cube", [0, -0.46, 0], [1, 0.08, 1], "SandstoneDark"),
               ("Shaft", "Cylinder", [0, 0, 0], [0.66, 0.42, 0.66], "Sandstone"),
               ("Capital", "Cube", [0, 0.46, 0], [1, 0.08, 1], "SandstoneDark")],
    "floe": [("Slab", "Cube", [0, -0.08, 0], [1, 0.84, 1], "Ice"),
             ("Snow", "Cube", [-0.14, 0.38, 0.1], [0.56, 0.24, 0.6], "Snowcap")],
    "spike": [("Spike", "Cone", [0, 0, 0], [1, 1, 1], "Ice"),
              ("Shard", "Cone", [0.3, -0.22, 0.26], [0.5, 0.56, 0.5], "IceDeep")],
    "drift": [("Heap", "Sphere", [0, -0.2, 0], [1, 1.3, 1], "Drift"),
              ("Lump", "Sphere", [-0.3, -0.28, 0.12], [0.5, 1.0, 0.8], "Snowcap")],
}


def check_block(theme, layout, block):
    """A block's footprint (by its bounding circle) keeps the middle lane and the edge strips open."""
    x, _, width, depth, _, _ = block
    reach = 0.5 * (width ** 2 + depth ** 2) ** 0.5
    if abs(x) - reach < MIDDLE_LANE_HALF_WIDTH or abs(x) + reach > FIELD_HALF_WIDTH - EDGE_LANE:
        raise ValueError("%s %s: the block at x %s closes a lane" % (theme, layout, x))


def obstacle_layout(theme, name, look, blocks):
    root = Node("Obstacles%s%s" % (theme, name))
    for i, block in enumerate(blocks):
        check_block(theme, name, block)
        x, z, width, depth, height, turn = block
        parts = [Node(part, position=position, scale=scale, components=[
            {"type": "MeshRenderer", "mesh": mesh, "materials": [asset(material_path(theme + material))]}])
            for part, mesh, position, scale, material in LOOKS[look]]
        root.add(Node("Block%d" % (i + 1), position=[x, height / 2, z], rotation=[0, turn, 0] if turn else None,
                      scale=[width, height, depth], components=[{"type": "BoxCollider"}, {"type": "NavMeshObstacle"}],
                      children=parts))
    return template(root)


def files():
    """Every file of the themes, by path under assets/."""
    out = {}
    for theme, t in THEMES.items():
        for part, key in (("Base", "base"), ("Battleground", "ground")):
            out[material_path(theme + part)] = {"type": "Material", "color": t[key]}
        for part, colour in t["materials"].items():
            out[material_path(theme + part)] = {"type": "Material", "color": colour}
        for name, blocks in t["layouts"].items():
            out[layout_path(theme, name)] = obstacle_layout(theme, name, t["looks"][name], blocks)
        out["%s/%s.json" % (FOLDER, theme)] = {
            "type": "LevelTheme",
            "BaseFloorMaterial": asset(material_path(theme + "Base")),
            "BattlegroundFloorMaterial": asset(material_path(theme + "Battleground")),
            "UISprite": asset("sprites/themes/%s.png" % t["picture"]),
            "Obstacles": [asset(layout_path(theme, name)) for name in t["layouts"]],
        }
    return out
