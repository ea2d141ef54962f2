/*
 * Builds an object's path by walking up its parents and putting each name in front.
 */
#include "engine/core/ObjectPath.h"

#include "engine/core/GameObject.h"

namespace engine {

std::string ObjectPath(const GameObject& object) {
  std::string path = object.Name;
  for (const GameObject* p = object.Parent(); p; p = p->Parent()) path = p->Name + OBJECT_PATH_SEPARATOR + path;
  return path;
}

}  // namespace engine
