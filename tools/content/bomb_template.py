"""The bomb template (assets/Bomb/Bomb.json): the bomb with its body, its range and its wall-killer
zone, the circle and halo on the ground, and the two finish lines. Its speed, range and the lines'
places come from tools/balance/tuning.py."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "balance"))
import tuning  # noqa: E402
from scene_nodes import Node, asset, template  # noqa: E402

PATH = "Bomb/Bomb.json"
# The circle on the ground is a 100 by 100 canvas scaled to the range's diameter.
CIRCLE_CANVAS = 100
# The bomb's body, in world units across: 36 pixels or more on a 540 x 960 screen wherever it slides,
# the largest thing on the field, as the objective of every level should be. Only a look: the range
# and the killer zone are the bomb's.
BODY_SIZE = 3.0


def material(name):
    return asset("Bomb/Materials/%s.json" % name)


def finish_line(name, z, look):
    width = tuning.FIELD[0]
    return Node(name, position=[0, 0.02, z], scale=[width, 0.04, 0.6], components=[
        {"type": "MeshRenderer", "mesh": "Cube", "castShadows": False, "materials": [material(look)]}])


def build():
    ground_scale = round(2 * tuning.BOMB_RANGE / CIRCLE_CANVAS, 4)
    body = Node("Body", position=[0, BODY_SIZE / 2 + 0.25, 0], scale=[BODY_SIZE] * 3, components=[
        {"type": "MeshRenderer", "mesh": "Sphere", "materials": [material("BombNeutral")]}], children=[
        Node("Fuse", position=[0, 0.55, 0], scale=[0.12, 0.25, 0.12], components=[
            {"type": "MeshRenderer", "mesh": "Cylinder", "materials": [material("BombNeutral")]}])])
    in_range = Node("Range", position=[0, 1, 0], components=[
        {"type": "SphereCollider", "isTrigger": True, "radius": tuning.BOMB_RANGE}, {"type": "BombTrigger"}])
    killer = Node("Killer", position=[0, 1, 0], components=[
        {"type": "BoxCollider", "isTrigger": True, "size": [3, 2, 3]}, {"type": "BombUnitKiller"}])
    circle = Node("Circle", rect={"sizeDelta": [CIRCLE_CANVAS, CIRCLE_CANVAS]}, components=[
        {"type": "Image", "sprite": asset("Bomb/Images/circle.png"), "raycastTarget": False}])
    halo = Node("Halo", rect={"sizeDelta": [40, 40]}, components=[
        {"type": "Image", "sprite": asset("Bomb/Images/halo.png"), "raycastTarget": False}])
    ground = Node("Ground", position=[0, 0.05, 0], rotation=[90, 0, 0], scale=[ground_scale] * 3,
                  rect={"sizeDelta": [CIRCLE_CANVAS, CIRCLE_CANVAS]},
                  components=[{"type": "Canvas", "renderMode": "WorldSpace"}], children=[circle, halo])
    bomb = Node("Bomb", children=[body, in_range, killer, ground])
    player_line = finish_line("PlayerFinishLine", -tuning.FINISH_LINE_Z, "PlayerFinishLine")
    enemy_line = finish_line("EnemyFinishLine", tuning.FINISH_LINE_Z, "EnemyFinishLine")
    bomb.components.append({
        "type": "Bomb", "MoveSpeed": tuning.BOMB_MOVE_SPEED, "Halo": halo, "Circle": circle, "BombObject": body,
        "EnemyMaterial": material("BombEnemy"), "NeutralMaterial": material("BombNeutral"),
        "PlayerMaterial": material("BombPlayer"), "EnemyFinishLine": enemy_line, "PlayerFinishLine": player_line})
    root = Node("BombField", children=[bomb, player_line, enemy_line])
    return {PATH: template(root)}
