"""The three arena themes (assets/Themes/<Theme>.json): floor materials of clearly different colours,
the level display's picture, and obstacle layouts of which one is placed per level.

An obstacle layout is a template placed at its own position in the battle scene: blocks of a cube
with a box collider (rays and drawing stop on them) and a carving navigation obstacle (units walk
around them). The blocks stand between the two sides, away from the middle lane where the bomb slides
and from the field's edges, so every layout leaves a way past it on both sides of each block.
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


# Per theme: the floor around the field, the battleground, the blocks, the picture, and the layouts
# as blocks (x, z, width, depth, height, turn about y in degrees).
THEMES = {
    "Meadow": dict(base=[0.16, 0.42, 0.2, 1], ground=[0.46, 0.74, 0.32, 1], block=[0.52, 0.5, 0.47, 1],
                   picture="meadow", layouts={
                       "Pillars": [(-10, -8, 3, 3, 2.5, 0), (10, -8, 3, 3, 2.5, 0), (-10, 8, 3, 3, 2.5, 0),
                                   (10, 8, 3, 3, 2.5, 0)],
                       "Hedges": [(-11, 0, 7, 1.5, 1.5, 0), (11, 0, 7, 1.5, 1.5, 0), (-7, 14, 4, 1.5, 1.5, 0),
                                  (7, -14, 4, 1.5, 1.5, 0)],
                       "Stones": [(-8, -12, 2.5, 2.5, 2, 20), (12, -4, 2.5, 2.5, 2, -15), (-13, 5, 2.5, 2.5, 2, 40),
                                  (8, 12, 2.5, 2.5, 2, 10)]}),
    "Desert": dict(base=[0.62, 0.42, 0.22, 1], ground=[0.93, 0.8, 0.52, 1], block=[0.8, 0.52, 0.3, 1],
                   picture="desert", layouts={
                       "Ruins": [(-9, -6, 4, 4, 3, 0), (9, 6, 4, 4, 3, 0), (-12, 12, 2, 2, 4, 0),
                                 (12, -12, 2, 2, 4, 0)],
                       "Dunes": [(-10, -10, 6, 2, 1.2, 30), (10, -10, 6, 2, 1.2, -30), (-10, 10, 6, 2, 1.2, -30),
                                 (10, 10, 6, 2, 1.2, 30)],
                       "Columns": [(-8, 0, 2, 2, 5, 0), (8, 0, 2, 2, 5, 0), (-14, -9, 2, 2, 5, 0),
                                   (14, 9, 2, 2, 5, 0), (-14, 9, 2, 2, 5, 0), (14, -9, 2, 2, 5, 0)]}),
    "Snow": dict(base=[0.44, 0.56, 0.72, 1], ground=[0.93, 0.96, 1, 1], block=[0.62, 0.85, 0.95, 1],
                 picture="snow", layouts={
                     "Floes": [(-10, -5, 5, 3, 1, 0), (10, 5, 5, 3, 1, 0), (-7, 13, 3, 3, 1, 0), (7, -13, 3, 3, 1, 0)],
                     "Spikes": [(-9, -9, 2, 2, 4, 45), (9, -9, 2, 2, 4, 45), (-9, 9, 2, 2, 4, 45),
                                (9, 9, 2, 2, 4, 45), (-14, 0, 2, 2, 4, 45), (14, 0, 2, 2, 4, 45)],
                     "Drifts": [(-11, -2, 8, 2, 1.5, 10), (11, 2, 8, 2, 1.5, 10)]}),
}


def check_block(theme, layout, block):
    """A block's footprint (by its bounding circle) keeps the middle lane and the edge strips open."""
    x, _, width, depth, _, _ = block
    reach = 0.5 * (width ** 2 + depth ** 2) ** 0.5
    if abs(x) - reach < MIDDLE_LANE_HALF_WIDTH or abs(x) + reach > FIELD_HALF_WIDTH - EDGE_LANE:
        raise ValueError("%s %s: the block at x %s closes a lane" % (theme, layout, x))


def obstacle_layout(theme, name, blocks):
    root = Node("Obstacles%s%s" % (theme, name))
    for i, block in enumerate(blocks):
        check_block(theme, name, block)
        x, z, width, depth, height, turn = block
        root.add(Node("Block%d" % (i + 1), position=[x, height / 2, z], rotation=[0, turn, 0] if turn else None,
                      scale=[width, height, depth], components=[
                          {"type": "MeshRenderer", "mesh": "Cube", "materials": [asset(material_path(theme + "Block"))]},
                          {"type": "BoxCollider"},
                          {"type": "NavMeshObstacle"}]))
    return template(root)


def files():
    """Every file of the themes, by path under assets/."""
    out = {}
    for theme, t in THEMES.items():
        for part, key in (("Base", "base"), ("Battleground", "ground"), ("Block", "block")):
            out[material_path(theme + part)] = {"type": "Material", "color": t[key]}
        for name, blocks in t["layouts"].items():
            out[layout_path(theme, name)] = obstacle_layout(theme, name, blocks)
        out["%s/%s.json" % (FOLDER, theme)] = {
            "type": "LevelTheme",
            "BaseFloorMaterial": asset(material_path(theme + "Base")),
            "BattlegroundFloorMaterial": asset(material_path(theme + "Battleground")),
            "UISprite": asset("sprites/themes/%s.png" % t["picture"]),
            "Obstacles": [asset(layout_path(theme, name)) for name in t["layouts"]],
        }
    return out
