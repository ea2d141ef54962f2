#!/usr/bin/env python3
"""Writes the game's scenes and what they name from one description, so their layout stays
consistent:

  assets/scenes/Main.json          the first scene: main manager, run-long managers, the HUD
  assets/scenes/BattleScene.json   the battle scene: arena, bomb, camera, battle managers, flights
  assets/Themes/                   the three themes, their materials and obstacle layouts
  assets/Bomb/Bomb.json            the bomb template with its zones and the two finish lines
  assets/ui/BlackScreenFade.clip, assets/Bomb/Flights/BombFlight.clip, a few materials

Every reference between objects is made from the objects themselves (scene_nodes.Node), so a renamed
or moved object cannot leave a field pointing at nothing. Run from the repository root:
python3 tools/content/make_scenes.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import battle_scene  # noqa: E402
import bomb_template  # noqa: E402
import main_scene  # noqa: E402
import themes  # noqa: E402
from scene_nodes import scene, write  # noqa: E402

ASSETS = "assets"
GENERATOR = "tools/content/make_scenes.py"


def main():
    files = dict(themes.files())
    files.update(bomb_template.build())
    for path, build in (("scenes/Main.json", main_scene.build), ("scenes/BattleScene.json", battle_scene.build)):
        roots, named = build()
        files[path] = scene(roots)
        files.update(named)
    for path, document in sorted(files.items()):
        write(os.path.join(ASSETS, path), document, GENERATOR)
        print("wrote", os.path.join(ASSETS, path))


if __name__ == "__main__":
    main()
