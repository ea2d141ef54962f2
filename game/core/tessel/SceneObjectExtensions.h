#pragma once
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/geometry/Bounds.h"

namespace Tessel {

// Helpers on scene objects and transforms. An "interface" here is an abstract class that is not a
// component: something a behaviour implements beside its base.
class SceneObjectExtensions {
 public:
  // Destroys the scene object of every direct child (collected first, then destroyed in that order).
  static void ClearChildren(engine::Transform& transform);
  // The world box around the renderers of `go` and its active descendants, grown from a box of
  // centre (0, 0, 0) and size zero, so the world origin always lies inside.
  static engine::Bounds GetGlobalBounds(const engine::GameObject& go);

  template <class T>
  static std::vector<T*> GetInterfaces(const engine::GameObject& gObj) {
    CheckInterface<T>();
    return Matching<T>(gObj.GetComponents<engine::Behaviour>());
  }
  template <class T>
  static T* GetInterface(const engine::GameObject& gObj) {
    auto all = GetInterfaces<T>(gObj);
    return all.empty() ? nullptr : all.front();
  }
  template <class T>
  static std::vector<T*> GetInterfacesInChildren(const engine::GameObject& gObj) {
    CheckInterface<T>();
    return Matching<T>(gObj.GetComponentsInChildren<engine::Behaviour>(false));
  }
  template <class T>
  static T* GetInterfaceInChildren(const engine::GameObject& gObj) {
    auto all = GetInterfacesInChildren<T>(gObj);
    return all.empty() ? nullptr : all.front();
  }

 private:
  template <class T>
  static void CheckInterface() {
    if (!std::is_abstract_v<T> || std::is_base_of_v<engine::Object, T>)
      throw std::invalid_argument("Specified type is not an interface!");
  }
  template <class T>
  static std::vector<T*> Matching(const std::vector<engine::Behaviour*>& behaviours) {
    std::vector<T*> out;
    for (engine::Behaviour* b : behaviours)
      if (T* t = dynamic_cast<T*>(b)) out.push_back(t);
    return out;
  }
};

}  // namespace Tessel
