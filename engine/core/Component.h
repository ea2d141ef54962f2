#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

// Something attached to a scene object. The scene object owns its components; a component lives
// exactly as long as its object.
class Component : public Object {
 public:
  GameObject* gameObject() const { return Owner; }
  // Its object's transform, kept beside the owner: the battle asks for units' transforms thousands
  // of times a frame, and this reads no more than the component itself.
  Transform& transform() const { return *Placement; }

  // The component's type name as registered for content files, or "Component" when unregistered.
  const std::string& TypeName() const;
  // The component as a behaviour, or null: what dynamic_cast<Behaviour*> answers, without its
  // search of the type's bases, for the engine's walks over every component of dying units.
  virtual Behaviour* AsBehaviour() { return nullptr; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

 private:
  friend class GameObject;
  GameObject* Owner = nullptr;
  Transform* Placement = nullptr;  // Owner's transform, which is the same for the object's whole life
};

}  // namespace engine
