#!/usr/bin/env python3
"""Writes the unit templates (assets/Units/Templates/<Side><Kind>.json), the projectile template and
the unit materials from one description, so the six templates keep the same shape: a unit object on
the "Unit" layer with its collider and navigation agent, four tier objects with an animator each, a
world-space health bar and, for the computer, the "+" energy label.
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
    "Steel": dict(color=[0.72, 0.74, 0.78, 1]),
    "Stone": dict(color=[0.55, 0.53, 0.5, 1]),
    "Projectile": dict(color=[1, 0.86, 0.3, 1], unlit=True, emission=0.8),
}
for tier, colour in enumerate(TIER_TRIM):
    MATERIAL_COLOURS["Tier%d" % tier] = dict(color=colour)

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
    """Body, head and the tier's trim: a belt from tier 0, shoulder pads from 1, a helmet from 2, a
    crest at 3, so a stronger unit reads as one at a glance."""
    parts = [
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
    o = {"name": name, "active": tier == 0,
         "components": [{"type": "Animator", "controller": CONTROLLER}]}
    if kind == "Wall":
        # Wider and taller with every tier; a coping of the tier's colour on top.
        width, height = 2.2 + 0.2 * tier, 1.4 + 0.15 * tier
        o["children"] = [
            part("Blocks", "Cube", [0, height / 2, 0], [width, height, 0.6], mat("Stone") if player else body),
            part("Coping", "Cube", [0, height + 0.06, 0], [width + 0.1, 0.12, 0.7],
                 mat("Tier%d" % tier) if player else body),
        ]
        return o
    children = humanoid(body, tier)
    if kind == "Fighter":
        blade = part("Sword", "Cube", [0.45, 1.1, 0.45], [0.08, 0.08, 0.9 + 0.1 * tier], metal, rotation=[-20, 0, 0])
        blade["children"] = [{"name": "Slash", "instance": "@effects/SlashFx.json", "position": [0, 0, 0.4]}]
        children.append(blade)
    else:
        gun = part("Gun", "Cylinder", [0.35, 1.15, 0.45], [0.12, 0.35 + 0.05 * tier, 0.12], metal, rotation=[90, 0, 0])
        children.append(gun)
        # The muzzle sits at the barrel's end, outside the gun's scaled space.
        children.append({"name": "Muzzle", "instance": "@effects/MuzzleFlash.json",
                         "position": [0.35, 1.15, 0.85 + 0.05 * tier]})
    o["children"] = children
    return o


def health_bar(root, side, height):
    player = side == "Player"
    return {
        "name": "HealthBar", "active": player, "position": [0, height, 0], "scale": [0.01, 0.01, 0.01],
        "rect": {"sizeDelta": [120, 16]},
        "components": [{"type": "Canvas", "renderMode": "WorldSpace"}],
        "children": [
            {"name": "Back", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             "components": [{"type": "Image", "color": [0.08, 0.08, 0.1, 0.8], "raycastTarget": False}]},
            {"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-4, -4]},
             "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0,
                             "color": [0.25, 0.85, 0.3, 1] if player else [0.95, 0.25, 0.2, 1],
                             "raycastTarget": False}]},
        ],
    }


def energy_label():
    return {
        "name": "PlusEnergy", "active": False, "position": [0, 3.0, 0], "scale": [0.01, 0.01, 0.01],
        "rect": {"sizeDelta": [160, 60]},
        "components": [{"type": "Canvas", "renderMode": "WorldSpace"}],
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
    children.append(health_bar(root, side, 2.4 if kind != "Wall" else 2.3))
    if side == "Enemy":
        children.append(energy_label())
    return {"type": "Template", "root": {"name": root, "layer": "Unit", "components": components,
                                         "children": children}}


def projectile():
    return {"type": "Template", "root": {
        "name": "Projectile",
        "children": [part("Slug", "Sphere", [0, 0, 0], [0.22, 0.22, 0.4], mat("Projectile"))]}}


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


def write(path, document):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps(document) + "\n")


def main():
    for name, fields in MATERIAL_COLOURS.items():
        write(os.path.join(MATERIALS, name + ".json"), dict(type="Material", **fields))
    for kind in KINDS:
        for side in SIDES:
            write(os.path.join(TEMPLATES, side + kind + ".json"), unit_template(kind, side))
    write(os.path.join(TEMPLATES, "Projectile.json"), projectile())


if __name__ == "__main__":
    main()
