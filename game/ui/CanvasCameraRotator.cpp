#include "game/ui/CanvasCameraRotator.h"

#include <cstring>

#include "engine/core/GameObject.h"

namespace quorvel {

namespace {
// Equal to the last bit: -0 and +0 differ here, as they may in the angles made from them.
bool SameBits(const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

void CanvasCameraRotator::Start() {
  WorldCanvas = GetComponent<engine::Canvas>();
  RectTransform = &transform();
  MainCamera = engine::Camera::Main();
  if (WorldCanvas) WorldCanvas->WorldCamera = MainCamera;
  Initialized = true;
}

void CanvasCameraRotator::Update() {
  if (Initialized) LookAtScreen();
}

void CanvasCameraRotator::LookAtScreen() {
  if (!MainCamera) {
    MainCamera = engine::Camera::Main();
    return;
  }
  const glm::quat view = MainCamera->transform().Rotation();
  engine::Transform* parent = RectTransform->Parent();
  const glm::quat carried = parent ? parent->Rotation() : glm::quat(1, 0, 0, 0);
  // A few hundred of these run every frame, and mostly neither the camera nor the unit under the
  // canvas has turned since the last one: the turn would come out the same again.
  const bool sameView = Turned && SameBits(view, TurnedFor.View);
  if (sameView && SameBits(carried, TurnedFor.Carried) && SameBits(RectTransform->LocalRotation(), TurnedFor.Local))
    return;
  const float pitch = sameView ? TurnedFor.Pitch : engine::Transform::ToEuler(view).x;
  // The parent's quaternion component itself serves as the angle: at most a degree of turn.
  const float yaw = parent ? -carried.y : 0.0f;
  RectTransform->SetRotation(engine::Transform::FromEuler({pitch, yaw, 0}));
  Turned = true;
  TurnedFor = {view, carried, RectTransform->LocalRotation(), pitch};
}

}  // namespace quorvel
