#pragma once
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class Button;
}

namespace quorvel {

// Small user-interface motions written as timed sequences. Each operation only creates the sequence;
// the caller starts it on one of its behaviours, which runs it frame by frame and stops it when its
// object is deactivated or destroyed. Slides of one instance run one after another (the busy flag);
// a slide stopped part-way releases the flag, so the next slide of the instance still runs.
class CustomAnimation {
 public:
  bool IsSequenceRunning = false;

  // Raises the canvas group's opacity by (fixed interval x speed) per frame to 1, then lets it take input.
  engine::Sequence FadeIn(engine::Ref<engine::GameObject> object, float speed);
  // Refuses input at once, then lowers the opacity by (fixed interval x speed) per frame to 0.
  engine::Sequence FadeOut(engine::Ref<engine::GameObject> object, float speed);
  // Shrinks the local scale by fixed interval x 100 per frame until x reaches 0, then deactivates.
  engine::Sequence ScaleToZero(engine::Ref<engine::GameObject> object);
  // Closes `speed` x unscaled frame time of the remaining way per frame, until within 0.1.
  engine::Sequence MoveObjectLerpAnimation(engine::Ref<engine::Transform> objectToMove, glm::vec3 destination,
                                           float speed);
  engine::Sequence DelayedSceneObjectDisable(engine::Ref<engine::GameObject> object, float delay);
  engine::Sequence DelayedSceneObjectEnable(engine::Ref<engine::GameObject> object, float delay);
  engine::Sequence DelayedButtonInteractable(engine::Ref<engine::Button> button, float delay, bool state);
};

}  // namespace quorvel
