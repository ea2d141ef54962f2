#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// Copies of templates kept for reuse, for objects made and dropped many times a second (a gunner's
// shots): copying a template allocates every object and component of it, reusing a copy allocates
// nothing. Reach it as World::Current().Service<ObjectPool>().
//
// Take gives a copy of a template at a pose, as Instantiate makes it, reusing one given back earlier
// when there is one (active again); Give takes a copy out of the world (inactive) until it is taken again. A reused
// copy is the same object as before, with the same Refs, and keeps whatever was done to it before it was given back
// except its pose: pool only copies whose users set again what they change. Copies live in their scene like any other
// object; one that is destroyed or unloaded with its scene is no longer offered.
class ObjectPool : public EngineSystem {
 public:
  // A copy of `prototype` at the world pose, at the roots of the active scene when made new.
  GameObject& Take(const GameObject& prototype, glm::vec3 position, glm::quat rotation);
  // Deactivates `copy` (one Take gave for `prototype`) and keeps it. Giving back a copy that is
  // already inactive or on its way out (destroyed this frame) does nothing.
  void Give(const GameObject& prototype, GameObject& copy);
  // Copies kept for `prototype`, waiting to be taken.
  std::size_t Idle(const GameObject& prototype) const;

 private:
  struct Kept {
    Ref<const GameObject> Prototype;
    std::vector<Ref<GameObject>> Idle;
  };
  const Kept* Find(const GameObject& prototype) const;
  Kept* Find(const GameObject& prototype) { return const_cast<Kept*>(std::as_const(*this).Find(prototype)); }
  std::vector<Kept> Pooled;
};

}  // namespace engine
