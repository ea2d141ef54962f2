/*
 * These coroutines change an object one step per frame and test its reference again after each
 * wait, because it may be destroyed between frames. Fades and shrinking step by the fixed
 * interval, so their length depends on the number of frames, while slides follow unscaled time and
 * keep moving when the game is slowed. Only slides share state, the busy flag that queues them.
 */
#include "game/ui/CustomAnimation.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace quorvel {

using engine::NextFrame;
using engine::Time;

engine::Sequence CustomAnimation::FadeIn(engine::Ref<engine::GameObject> object, float speed) {
  engine::CanvasGroup* group = object ? object->GetComponent<engine::CanvasGroup>() : nullptr;
  if (!group) co_return;
  engine::Ref<engine::CanvasGroup> g(group);
  while (g && g->Alpha < 1.0f) {
    // With a fixed interval of 0.02 s and a speed of 5, each frame adds 0.1, about ten frames from
    // 0 to 1; the min lands on exactly 1, which ends the loop.
    g->Alpha = std::min(1.0f, g->Alpha + Time::FixedDeltaTime() * speed);
    co_await NextFrame();
  }
  if (!g) co_return;
  g->Interactable = true;
  g->BlocksRaycasts = true;
  co_await NextFrame();
}

engine::Sequence CustomAnimation::FadeOut(engine::Ref<engine::GameObject> object, float speed) {
  engine::CanvasGroup* group = object ? object->GetComponent<engine::CanvasGroup>() : nullptr;
  if (!group) co_return;
  engine::Ref<engine::CanvasGroup> g(group);
  g->Interactable = false;
  g->BlocksRaycasts = false;
  while (g && g->Alpha > 0.0f) {
    g->Alpha = std::max(0.0f, g->Alpha - Time::FixedDeltaTime() * speed);
    co_await NextFrame();
  }
  co_await NextFrame();
}

engine::Sequence CustomAnimation::ScaleToZero(engine::Ref<engine::GameObject> object) {
  while (object && object->transform().LocalScale().x > 0.0f) {
    engine::Transform& t = object->transform();
    const float d = Time::FixedDeltaTime() * 100.0f;
    const glm::vec3 s = t.LocalScale();
    // Only x decides: once it would pass below zero, all three axes snap to 0 together, so the
    // scale never turns negative along x. With an interval of 0.02 s, d is 2 and a scale of 1
    // vanishes in one step.
    t.SetLocalScale(s.x - d < 0.0f ? glm::vec3(0.0f) : s - glm::vec3(d));
    co_await NextFrame();
  }
  if (!object) co_return;
  object->SetActive(false);
  co_await NextFrame();
}

namespace {
// Clears the busy flag when the slide ends, also when it is stopped part-way.
struct BusyFlag {
  bool* Flag;
  ~BusyFlag() { *Flag = false; }
};
}  // namespace

engine::Sequence CustomAnimation::MoveObjectLerpAnimation(engine::Ref<engine::Transform> objectToMove,
                                                          glm::vec3 destination, float speed) {
  // The sequence keeps using this instance's flag across frames, so the instance must outlive it.
  co_await engine::WaitUntil([this] { return !IsSequenceRunning; });
  IsSequenceRunning = true;
  // Made only after the flag is taken: a slide stopped while still waiting has no guard to destroy
  // and leaves the running slide's flag alone.
  BusyFlag release{&IsSequenceRunning};
  while (objectToMove && glm::distance(objectToMove->LocalPosition(), destination) > 0.1f) {
    // At a speed of 12 a 0.1 s frame would give 1.2; clamped to 1, it lands on the destination
    // instead of passing it.
    const float t = std::clamp(speed * Time::UnscaledDeltaTime(), 0.0f, 1.0f);
    const glm::vec3 p = objectToMove->LocalPosition();
    objectToMove->SetLocalPosition(p + (destination - p) * t);
    co_await NextFrame();
  }
}

engine::Sequence CustomAnimation::DelayedSceneObjectDisable(engine::Ref<engine::GameObject> object, float delay) {
  co_await engine::WaitSeconds(delay);
  if (object) object->SetActive(false);
}

engine::Sequence CustomAnimation::DelayedSceneObjectEnable(engine::Ref<engine::GameObject> object, float delay) {
  co_await engine::WaitSeconds(delay);
  if (object) object->SetActive(true);
}

engine::Sequence CustomAnimation::DelayedButtonInteractable(engine::Ref<engine::Button> button, float delay,
                                                            bool state) {
  co_await engine::WaitSeconds(delay);
  if (button) button->SetInteractable(state);
}

}  // namespace quorvel
