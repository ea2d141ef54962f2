#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;

// Something attached to a scene object. The scene object owns its components; a component lives
// exactly as long as its object.
class Component : public Object {
 public:
  GameObject* gameObject() const { return owner; }
  Transform& transform() const;

  // The component's type name as registered for content files, or "Component" when unregistered.
  const std::string& TypeName() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

 private:
  friend class GameObject;
  GameObject* owner = nullptr;
};

}  // namespace engine
