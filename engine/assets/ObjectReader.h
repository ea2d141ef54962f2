#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class ContentContext;
class GameObject;

// Builds scene objects from the JSON of scene and template files (engine internal).
//
//   { "name": "Bomb", "active": true, "layer": "Default",
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [0, 0] },
//     "components": [ { "type": "Bomb", "enabled": true, "MoveSpeed": 1.5, "Halo": "Bomb/Halo" } ],
//     "children": [ ... ] }
//
// or an instance of a template, with the same placement keys and extra children:
//
//   { "instance": "@templates/Bomb.json", "name": "Bomb", "position": [0, 0, 50] }
//
// References inside a file are paths of object names from one of the file's roots ("Arena/Bomb");
// "@path" names a file under assets/.
std::unique_ptr<GameObject> ReadObject(ContentContext& context, const void* json, const std::string& where);

}  // namespace engine
