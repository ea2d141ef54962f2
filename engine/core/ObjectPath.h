#pragma once
#include <string>

namespace engine {

class GameObject;

// Names in a path of scene objects are joined by this; GameObject::FindChild and Scene::Find read it.
inline constexpr char OBJECT_PATH_SEPARATOR = '/';

// The names from the scene root down to `object`: "Root/Child/Grandchild", the path Scene::Find
// takes back to the object (when no sibling on the way shares a name). A root is its name alone.
std::string ObjectPath(const GameObject& object);

}  // namespace engine
