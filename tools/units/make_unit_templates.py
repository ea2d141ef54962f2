#!/usr/bin/env python3
"""Writes the unit templates (assets/Units/Templates/<Side><Kind>.json), the projectile template and
the unit materials from one description, so the six templates keep the same shape: a unit object on
the "Unit" layer with its collider and navigation agent, four tier objects with an animator each, a
world-space health bar and, for the computer, the "+" energy label. Both canvases turn to the camera
(CanvasCameraRotator), so a bar stays a bar whichever way its unit faces.

What a unit is (its collider, its agent, its statistics) is the unit's; how it looks is only its tier
objects, drawn larger than the collider so that a unit reads at a glance on a phone: a fighter about
40 pixels tall on a 540 x 960 screen. A wall is drawn to its collider's footprint, in bricks of its
side's colour over a mortar that is not part of a tier object, so it keeps its mortar when a computer
wall takes its one real material.
Run from the repository root: python3 tools/units/make_unit_templates.py"""
import json
import os

TEMPLATES = os.path.join("assets", "Units", "Templates")
MATERIALS = os.path.join("assets", "Units", "Materials")
CONTROLLER = "@animators/unit.controller"
PROJECTILE = "@Units/Templates/Projectile.json"

# Card glow colours of the four tiers: the trim of each tier's body shows the same colour.
TIER_TRIM = [[0.0, 0.698, 0.443, 1], [0.149, 0.455, 0.808, 1], [0.616, 0.306, 1.0, 1], [1.0, 0.502, 0.098, 1]]

MATERIAL_COLOURS = {
    # The player's units look like this from the frame they are drawn.
    "Player": dict(color=[0.2, 0.45, 0.95, 1]),
    # A computer unit wears its real colour once it is ready...
    "Enemy": dict(color=[0.9, 0.2, 0.18, 1]),
    # ...and until then this pale, see-through look.
    "EnemySpawning": dict(color=[1, 1, 1, 0.45], transparent=True),
    "Skin": dict(color=[0.96, 0.8, 0.64, 1]),
    "PlayerLegs": dict(color=[0.1, 0.14, 0.3, 1]),
    "Steel": dict(color=[0.72, 0.74, 0.78, 1]),
    "Stone": dict(color=[0.55, 0.53, 0.5, 1]),
    # The wall's bricks in the player's colour, in two shades as laid bricks are, over a dark mortar;
    # a computer wall's mortar is a dark red under bricks that take its real material.
    "PlayerBrick": dict(color=[0.16, 0.38, 0.9, 1]),
    "PlayerBrickLight": dict(color=[0.3, 0.54, 1.0, 1]),
    "PlayerMortar": dict(color=[0.07, 0.1, 0.22, 1]),
    "EnemyMortar": dict(color=[0.25, 0.05, 0.05, 1]),
    "Projectile": dict(color=[1, 0.86, 0.3, 1], unlit=True, emission=0.8),
}
for tier, colour in enumerate(TIER_TRIM):
    MATERIAL_COLOURS["Tier%d" % tier] = dict(color=colour)

# How much larger than life a walker's tier object is drawn, by tier: a stronger unit is a bigger one.
TIER_SCALE = [1.9, 1.96, 2.02, 2.08]
# Where a gunner's shots leave from, by tier, on the unit itself (x right, y up, z ahead).
GUNNER_MUZZLE = [[0.35, 1.15, 0.85 + 0.05 * tier] for tier in range(4)]
# Heights of the world-space canvases over a walker and over a wall.
BAR_HEIGHT = {"walker": 4.6, "Wall": 3.5}
LABEL_HEIGHT = {"walker": 5.6, "Wall": 4.5}

# The statistics here are only the template's starting values: the level records overwrite them.
KINDS = {
    "Fighter": dict(unitType="FIGHTER", health=100, damage=20, attackRange=2, attackDelay=1.0, detect=14,
                    cost=12, income=5, speed=3.5),
    "Gunner": dict(unitType="GUNNER", health=70, damage=14, attackRange=9, attackDelay=1.2, detect=16,
                   cost=16, income=6, speed=3.0),
    "Wall": dict(unitType="WALL", health=300, damage=0, attackRange=0, attackDelay=1.0, detect=0,
                 cost=16, income=0, speed=0.0),
}
SIDES = {"Player": "PLAYER", "Enemy": "AI"}


def mat(name):
    return "@Units/Materials/%s.json" % name


def part(name, mesh, position, scale, material, rotation=None):
    o = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "materials": [material]}]}
    if rotation:
        o["rotation"] = rotation
    return o


def humanoid(body, tier):
    """Legs, body, head and the tier's trim: a belt from tier 0, shoulder pads from 1, a helmet from 2,
    a crest at 3, so a stronger unit reads as one at a glance."""
    legs = mat("PlayerLegs") if body == mat("Player") else body
    parts = [
        part("LegLeft", "Capsule", [-0.16, 0.24, 0], [0.22, 0.24, 0.24], legs),
        part("LegRight", "Capsule", [0.16, 0.24, 0], [0.22, 0.24, 0.24], legs),
        part("Body", "Capsule", [0, 0.9, 0], [0.7, 0.55, 0.5], body),
        part("Head", "Sphere", [0, 1.75, 0], [0.42, 0.42, 0.42], body if body != mat("Player") else mat("Skin")),
        part("Belt", "Cylinder", [0, 0.75, 0], [0.74, 0.06, 0.54], mat("Tier%d" % tier) if body == mat("Player") else body),
    ]
    if tier >= 1:
        for side, x in (("Left", -0.42), ("Right", 0.42)):
            parts.append(part("Shoulder" + side, "Sphere", [x, 1.3, 0], [0.26, 0.2, 0.26],
                              mat("Tier%d" % tier) if body == mat("Player") else body))
    if tier >= 2:
        parts.append(part("Helmet", "Sphere", [0, 1.86, 0], [0.46, 0.28, 0.46],
                          mat("Steel") if body == mat("Player") else body))
    if tier >= 3:
        parts.append(part("Crest", "Cone", [0, 2.1, 0], [0.12, 0.3, 0.3],
                          mat("Tier3") if body == mat("Player") else body))
    return parts


def tier_object(root, kind, side, tier):
    player = side == "Player"
    body = mat("Player") if player else mat("EnemySpawning")
    metal = mat("Steel") if player else body
    name = "Tier%d" % tier
    scale = TIER_SCALE[tier]
    o = {"name": name, "active": tier == 0,
         "components": [{"type": "Animator", "controller": CONTROLLER}]}
    if kind == "Wall":
        o["children"] = wall_courses(player, body, tier)
        return o
    children = humanoid(body, tier)
    if kind == "Fighter":
        # A long bright blade held up and forward, with a crossguard: the fighter's mark at a glance.
        length = 0.9 + 0.12 * tier
        blade = part("Sword", "Cube", [0.45, 1.15, 0.2 + length / 2], [0.1, 0.1, length], metal, rotation=[-35, 0, 0])
        blade["children"] = [{"name": "Slash", "instance": "@effects/SlashFx.json", "position": [0, 0, 0.4]}]
        children.append(blade)
        children.append(part("Guard", "Cube", [0.45, 1.15, 0.2], [0.34, 0.07, 0.07], metal, rotation=[-35, 0, 0]))
    else:
        # A thick gun held low at the hip, longer with every tier, and a pack on the back. Where a shot
        # leaves is the gunner's, not its look's (it sets when a shot lands): the muzzle stays where it
        # is on a unit drawn life-size, and the barrel is drawn to end there.
        muzzle = [round(v / scale, 4) for v in GUNNER_MUZZLE[tier]]
        barrel = 0.24 + 0.03 * tier
        children.append(part("Gun", "Cylinder", [muzzle[0], muzzle[1], round(muzzle[2] - barrel, 4)],
                             [0.11, barrel, 0.11], metal, rotation=[90, 0, 0]))
        children.append(part("Stock", "Cube", [muzzle[0], round(muzzle[1] + 0.02, 4), round(muzzle[2] - 2 * barrel, 4)],
                             [0.12, 0.18, 0.2], metal))
        children.append(part("Pack", "Cube", [0, 1.1, -0.34], [0.46, 0.5, 0.22], mat("Tier%d" % tier) if player else body))
        children.append({"name": "Muzzle", "instance": "@effects/MuzzleFlash.json", "position": muzzle})
    o["children"] = children
    o["scale"] = [scale] * 3
    return o


# The wall's face: WALL_ROWS courses of bricks, every other one set off by half a brick, with thin
# joints where the mortar shows. It stands on the collider's footprint (2.8 by 0.7) drawn a little
# larger, as the walkers beside it are.
WALL_WIDTH, WALL_DEPTH = 3.4, 0.8
WALL_ROWS, BRICKS_PER_ROW = 4, 4
BRICK_HEIGHT, JOINT = 0.55, 0.07


def wall_mortar(side):
    """The mortar behind every tier's bricks, a child of the unit itself."""
    height = WALL_ROWS * BRICK_HEIGHT
    return part("Mortar", "Cube", [0, height / 2, 0], [WALL_WIDTH - 0.08, height, WALL_DEPTH - 0.1],
                mat(side + "Mortar"))


def wall_courses(player, body, tier):
    """The bricks, then what each tier adds on top: a coping of the tier's colour from tier 1, merlons
    from tier 2, taller merlons and a pennant at tier 3."""
    parts = []
    brick = WALL_WIDTH / BRICKS_PER_ROW
    for row in range(WALL_ROWS):
        y = (row + 0.5) * BRICK_HEIGHT
        edges = [-WALL_WIDTH / 2 + i * brick for i in range(BRICKS_PER_ROW + 1)]
        if row % 2:
            edges = [edges[0]] + [e + brick / 2 for e in edges[:-1]] + [edges[-1]]
        for i, (left, right) in enumerate(zip(edges, edges[1:])):
            shade = "PlayerBrickLight" if (row + i) % 3 == 0 else "PlayerBrick"
            parts.append(part("Brick%d%d" % (row + 1, i + 1), "Cube", [round((left + right) / 2, 4), round(y, 4), 0],
                              [round(right - left - JOINT, 4), BRICK_HEIGHT - JOINT, WALL_DEPTH],
                              mat(shade) if player else body))
    top = WALL_ROWS * BRICK_HEIGHT
    trim = mat("Tier%d" % tier) if player else body
    if tier >= 1:
        parts.append(part("Coping", "Cube", [0, round(top + 0.08, 4), 0], [WALL_WIDTH + 0.1, 0.16, WALL_DEPTH + 0.08], trim))
        top += 0.16
    if tier >= 2:
        merlon = 0.4 + 0.16 * (tier - 2)
        for i, x in enumerate((-0.42, 0, 0.42)):
            parts.append(part("Merlon%d" % (i + 1), "Cube", [x * WALL_WIDTH, round(top + merlon / 2, 4), 0],
                              [0.16 * WALL_WIDTH, round(merlon, 4), WALL_DEPTH], mat("PlayerBrick") if player else body))
        top += merlon
    if tier >= 3:
        parts.append(part("Pole", "Cylinder", [0, round(top + 0.5, 4), 0], [0.08, 0.5, 0.08],
                          mat("Steel") if player else body))
        parts.append(part("Pennant", "Cube", [0.28, round(top + 0.8, 4), 0], [0.5, 0.32, 0.05], trim))
    return parts


def health_bar(root, side, height):
    player = side == "Player"
    return {
        "name": "HealthBar", "active": player, "position": [0, height, 0], "scale": [0.016, 0.016, 0.016],
        "rect": {"sizeDelta": [150, 22]},
        "components": [{"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "CanvasCameraRotator"}],
        "children": [
            {"name": "Back", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             "components": [{"type": "Image", "color": [0.08, 0.08, 0.1, 0.8], "raycastTarget": False}]},
            {"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-4, -4]},
             "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0,
                             "color": [0.25, 0.85, 0.3, 1] if player else [0.95, 0.25, 0.2, 1],
                             "raycastTarget": False}]},
        ],
    }


def energy_label(height):
    return {
        "name": "PlusEnergy", "active": False, "position": [0, height, 0], "scale": [0.016, 0.016, 0.016],
        "rect": {"sizeDelta": [160, 60]},
        "components": [{"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "CanvasCameraRotator"}],
        "children": [
            {"name": "Text", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             "components": [{"type": "Text", "text": "+", "fontSize": 48, "bold": True,
                             "color": [1, 0.85, 0.2, 1], "raycastTarget": False,
                             "outlineColor": [0.08, 0.06, 0.1, 1], "outlineWidth": 5}]},
        ],
    }


def unit_template(kind, side):
    k = KINDS[kind]
    root = side + kind
    unit = {
        "type": kind, "unitType": k["unitType"], "Team": SIDES[side],
        "EnergyCost": k["cost"], "EnergyOnKill": k["income"], "Health": k["health"],
        "detectionRange": k["detect"], "attackRange": k["attackRange"], "damage": k["damage"],
        "attackDelay": k["attackDelay"],
        "RealMaterial": mat("Player" if side == "Player" else "Enemy"),
        "TierObjects": ["%s/Tier%d" % (root, t) for t in range(4)],
        "HealthBar": root + "/HealthBar/Fill",
        "plusEnergyCanvas": root + "/PlusEnergy" if side == "Enemy" else None,
        "plusEnergyText": root + "/PlusEnergy/Text" if side == "Enemy" else None,
    }
    if kind == "Fighter":
        unit["SlashFxs"] = ["%s/Tier%d/Sword/Slash" % (root, t) for t in range(4)]
    if kind == "Gunner":
        unit["ProjectileSpawns"] = ["%s/Tier%d/Muzzle" % (root, t) for t in range(4)]
        unit["ProjectileTemplate"] = PROJECTILE
    components = [unit]
    if kind == "Wall":
        components.append({"type": "BoxCollider", "center": [0, 0.9, 0], "size": [2.8, 1.8, 0.7]})
        # Walkers go round a wall once the navigation mesh is next updated: it carves its footprint.
        components.append({"type": "NavMeshObstacle", "center": [0, 0.9, 0], "size": [2.8, 1.8, 0.7], "carve": True})
    else:
        components.append({"type": "NavMeshAgent", "speed": k["speed"], "radius": 0.4, "height": 2.0,
                           "stoppingDistance": 0.1})
        components.append({"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 2.0})
    children = [tier_object(root, kind, side, t) for t in range(4)]
    look = "Wall" if kind == "Wall" else "walker"
    if kind == "Wall":
        children.insert(0, wall_mortar(side))
    children.append(health_bar(root, side, BAR_HEIGHT[look]))
    if side == "Enemy":
        children.append(energy_label(LABEL_HEIGHT[look]))
    return {"type": "Template", "root": {"name": root, "layer": "Unit", "components": components,
                                         "children": children}}


def projectile():
    return {"type": "Template", "root": {
        "name": "Projectile",
        "children": [part("Slug", "Sphere", [0, 0, 0], [0.36, 0.36, 0.7], mat("Projectile"))]}}


def dumps(value, indent=""):
    """JSON with numbers and short lists on one line, so a designer can read a template."""
    inner = indent + "  "
    if isinstance(value, dict):
        items = [inner + json.dumps(k) + ": " + dumps(v, inner) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + indent + "}" if items else "{}"
    if isinstance(value, list):
        flat = json.dumps(value)
        if all(not isinstance(v, (dict, list)) for v in value) and len(flat) < 90:
            return flat
        return "[\n" + ",\n".join(inner + dumps(v, inner) for v in value) + "\n" + indent + "]"
    return json.dumps(value)


def write(path, document, generator):
    """Writes `document` marked as made by `generator` (its path from the repository root), so that
    a designer sees the file is not edited by hand and the content check knows what to rerun."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps({"generatedBy": generator, **document}) + "\n")


GENERATOR = "tools/units/make_unit_templates.py"


def main():
    for name, fields in MATERIAL_COLOURS.items():
        write(os.path.join(MATERIALS, name + ".json"), dict(type="Material", **fields), GENERATOR)
    for kind in KINDS:
        for side in SIDES:
            write(os.path.join(TEMPLATES, side + kind + ".json"), unit_template(kind, side), GENERATOR)
    write(os.path.join(TEMPLATES, "Projectile.json"), projectile(), GENERATOR)


if __name__ == "__main__":
    main()
