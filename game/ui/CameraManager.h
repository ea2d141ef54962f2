#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace quorvel {

// Eases the game camera after all updates: toward a point 30 units short of its target along z, or
// back to where it started when there is no target.
class CameraManager : public engine::Behaviour {
 public:
  float ZDelta = 30;
  engine::Ref<engine::Transform> Target;
  const float SPEED = 6;

  template <class V>
  void Fields(V& v) {
    v("Z_DELTA", ZDelta);
    v("target", Target);
  }

  void Awake() override;
  void LateUpdate() override;
  void SetTarget(engine::Transform* newTarget) { Target = newTarget; }
  glm::vec3 InitialPosition() const { return StartPosition; }

 private:
  glm::vec3 StartPosition{0};
};

}  // namespace quorvel
