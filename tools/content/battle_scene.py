"""The battle scene (build index 2, the last of the build): the arena, the bomb between its finish
lines, the camera, the battle's managers, the drawing input, and the two end-of-level flights with
their explosions.

The field runs along z: the player's side at negative z, the computer's at positive z, the bomb at the
origin between its two finish lines (assets/Bomb/Bomb.json). The battleground is a plane carrying the
navigation surface; its size, the lines, the computer's spawn line, the spawn delays and the energy
come from tools/balance/tuning.py. Only the player's half is drawable: a collider on the
"SpawnArea" layer covers it, and a plain ground collider covers the computer's half, so a finger's ray
stops there without drawing.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "balance"))
import tuning  # noqa: E402
import bomb_template  # noqa: E402
from scene_nodes import Instance, Node, asset  # noqa: E402
from themes import THEMES, material_path  # noqa: E402

FIELD = tuning.FIELD  # width (x) by length (z)
PLANE = 10         # the built-in plane's edge
FLIGHT_CLIP = "Bomb/Flights/BombFlight.clip"
FLIGHT_START = tuning.FINISH_LINE_Z  # the flights leave from the finish lines, and carry the bomb 80 along z
BASE_Z = FIELD[1] // 2 + 2  # the explosions stand on the bases behind the field's ends

# The battle camera looks down the field from behind the player's side. Its field of view is fitted to
# the screen (CameraFraming): the fight's corners below show between the HUD's top and bottom panels.
# At this pitch and place the fit on a 540 x 960 screen leaves the fight as large as a framing of those
# corners can, with the ground point the camera aims at (30 units ahead of it along z, less a bit) where
# the end-of-level flight, which the camera trails by 30 units, stays in view.
CAMERA_PITCH = 42
CAMERA_AT = [0, 40.5, -51.5]
# How far the fight reaches across the field: at the computer's spawn line its bunches stand up to 15
# from the middle (tools/content/make_spawn_patterns.py), and a unit and its bar rise FIGHT_HEIGHT; the
# player's side is framed a little narrower, where the view is closest, behind their finish line.
FIGHT_FAR_HALF_WIDTH = 15.6
FIGHT_NEAR_HALF_WIDTH = 13
FIGHT_HEIGHT = 4.8
FIGHT_NEAR_Z = -tuning.FINISH_LINE_Z - 1.5
FIGHT_FAR_Z = tuning.AI_SPAWN_Z + 1


def framed_points():
    near = [[x, 0, FIGHT_NEAR_Z] for x in (-FIGHT_NEAR_HALF_WIDTH, FIGHT_NEAR_HALF_WIDTH)]
    far = [[x, y, FIGHT_FAR_Z] for x in (-FIGHT_FAR_HALF_WIDTH, FIGHT_FAR_HALF_WIDTH) for y in (0, FIGHT_HEIGHT)]
    return near + far


UNIT_KINDS = ["Fighter", "Gunner", "Wall"]
CARD_NAMES = ["fighter", "gunner", "wall"]
FIRST_THEME = next(iter(THEMES))


def plane(name, centre, size, material, layer=None, y=0.0, collider=False, renderer=True, extra=()):
    components = []
    if renderer:
        components.append({"type": "MeshRenderer", "mesh": "Plane", "materials": [material], "castShadows": False})
    if collider:
        components.append({"type": "MeshCollider", "mesh": "Plane"})
    components.extend(extra)
    return Node(name, position=[centre[0], y, centre[1]], scale=[size[0] / PLANE, 1, size[1] / PLANE], layer=layer,
                components=components)


def arena():
    width, length = FIELD
    half = length / 2
    base = asset(material_path(FIRST_THEME + "Base"))
    floors = Node("BaseFloors", children=[
        plane("PlayerBase", (0, -half - 15), (width + 50, 30), base, y=-0.02),
        plane("EnemyBase", (0, half + 15), (width + 50, 30), base, y=-0.02),
        plane("LeftSide", (-width / 2 - 12.5, 0), (25, length), base, y=-0.02),
        plane("RightSide", (width / 2 + 12.5, 0), (25, length), base, y=-0.02)])
    ground = plane("Battleground", (0, 0), FIELD, asset(material_path(FIRST_THEME + "Battleground")),
                   extra=[{"type": "NavMeshSurface"}])
    player_half = plane("SpawnArea", (0, -half / 2), (width, half), None, layer="SpawnArea", collider=True,
                        renderer=False)
    computer_half = plane("EnemyGround", (0, half / 2), (width, half), None, collider=True, renderer=False)
    mark = plane("SpawnAreaMark", (0, -half / 2), (width - 1, half - 1), asset("Bomb/Materials/SpawnArea.json"),
                 y=0.01)
    return Node("Arena", children=[floors, ground, player_half, computer_half, mark])


def flight(side, z, turn, body_material):
    """An end-of-level flight: its parent stands at a finish line facing the base it flies to; the
    bomb under it rises and falls on the clip while the clip carries it from 0 to 80 along z."""
    bomb = Node(side + "AnimatedBomb", active=False, components=[
        {"type": "Animation", "clip": asset(FLIGHT_CLIP), "playAutomatically": True}], children=[
        Node("Body", scale=[bomb_template.BODY_SIZE] * 3, components=[
            {"type": "MeshRenderer", "mesh": "Sphere", "materials": [asset(body_material)]}]),
        Node("Trail", position=[0, 0, -2.2], rotation=[-90, 0, 0], scale=[1.4, 2.2, 1.4], components=[
            {"type": "MeshRenderer", "mesh": "Cone", "materials": [asset("Bomb/Materials/Trail.json")],
             "castShadows": False}])])
    return Node(side + "Flight", position=[0, 0, z], rotation=[0, turn, 0] if turn else None, children=[bomb])


FLIGHT = {"name": "BombFlight", "length": 1.5, "tracks": [{"part": ".", "position": [
    {"time": round(1.5 * i / 6, 3), "value": [0, round(1.1 + 40 * (i / 6) * (1 - i / 6), 3), round(80 * i / 6, 3)]}
    for i in range(7)], "rotation": [
    {"time": 0, "value": [-35, 0, 0]}, {"time": 0.75, "value": [0, 0, 0]}, {"time": 1.5, "value": [35, 0, 0]}]}]}

MATERIALS = {
    "Bomb/Materials/SpawnArea.json": {"type": "Material", "color": [0.25, 0.55, 1, 0.18], "transparent": True,
                                      "unlit": True},
    "Bomb/Materials/Trail.json": {"type": "Material", "color": [1, 0.72, 0.25, 1], "unlit": True, "emission": 0.9},
}


def build():
    """The scene's root objects, and the other files it names."""
    gameplay = Node("Gameplay", active=False, children=[Node("UnitsHolder"), Node("Drawing")])
    holder = gameplay.child("UnitsHolder")
    gameplay.child("Drawing").components.append(
        {"type": "PlayerUnitInstantiator", "DelayBetweenUnitSpawns": tuning.DRAW_DELAY, "UnitsHolder": holder})
    field = arena()
    bomb_field = Instance("BombField", "Bomb/Bomb.json")
    ai_spawn = Node("AISpawn", position=[0, 0, tuning.AI_SPAWN_Z])
    flights = Node("Flights", children=[flight("Ally", -FLIGHT_START, 0, "Bomb/Materials/BombPlayer.json"),
                                        flight("Enemy", FLIGHT_START, 180, "Bomb/Materials/BombEnemy.json")])
    ally_fx = Instance("AllyNuclearFX", "effects/Explosion.json", active=False, position=[0, 1, -BASE_Z])
    enemy_fx = Instance("EnemyNuclearFX", "effects/Explosion.json", active=False, position=[0, 1, BASE_Z])
    camera = Node("Main Camera", position=CAMERA_AT, rotation=[CAMERA_PITCH, 0, 0], components=[
        {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.5, "farClipPlane": 300,
         "backgroundColor": [0.45, 0.7, 0.9, 1]},
        {"type": "CameraManager"},
        {"type": "CameraFraming", "FramedPoints": framed_points()},
        {"type": "MaskEffect", "mat": asset("effects/ScreenMask.json")}])
    decoration = Node("LevelDecorationManager", components=[{
        "type": "LevelDecorationManager", "navigationSurfaces": [field.child("Battleground")],
        "BaseFloors": field.child("BaseFloors").children, "Battleground": field.child("Battleground")}])
    runner = Node("LevelManager", components=[{
        "type": "LevelManager", "DelayBetweenUnitSpawns": tuning.AI_UNIT_DELAY, "UnitsHolder": holder, "AISpawn": ai_spawn,
        "levelDecoration": decoration}])
    units = Node("UnitsManager", components=[{
        "type": "UnitsManager",
        "PLAYER_UNIT_TEMPLATES": [asset("Units/Templates/Player%s.json" % k) for k in UNIT_KINDS],
        "ENEMY_UNIT_TEMPLATES": [asset("Units/Templates/Enemy%s.json" % k) for k in UNIT_KINDS],
        "UNIT_SPRITES": [asset("sprites/cards/%s%d.png" % (n, t)) for n in CARD_NAMES for t in range(1, 5)],
        "Bomb": "BombField/Bomb"}])
    game = Node("GameManager", components=[{
        "type": "GameManager", "GameplayHolder": gameplay, "LevelManager": runner,
        "EnemyAnimatedBomb": flights.find("EnemyFlight/EnemyAnimatedBomb"), "EnemyNuclearFX": enemy_fx,
        "AllyAnimatedBomb": flights.find("AllyFlight/AllyAnimatedBomb"), "AllyNuclearFX": ally_fx,
        "cameraManager": camera, "levelDecoration": decoration}])
    roots = [
        game, runner, decoration, units, Node("EnergyManager", components=[{
            "type": "EnergyManager", "MaxEnergy": tuning.MAX_ENERGY, "LevelStartEnergy": tuning.LEVEL_START_ENERGY}]),
        camera, Node("Sun", rotation=[50, -30, 0], components=[{"type": "Light"}]),
        field, ai_spawn, bomb_field, gameplay, flights, ally_fx, enemy_fx,
    ]
    files = dict(MATERIALS)
    files[FLIGHT_CLIP] = FLIGHT
    return roots, files
