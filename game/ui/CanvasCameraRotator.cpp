#include "game/ui/CanvasCameraRotator.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/base/SameBits.h"
#include "engine/core/GameObject.h"

namespace quorvel {

using engine::SameBits;

namespace {
// Transform::FromEuler's factors, taken apart: the turn about y changes with the unit, the tilt
// about x only with the camera, and there is never a roll about z. Their product, in FromEuler's
// order, is FromEuler({pitch, yaw, 0}) to the bit.
glm::quat Tilt(float pitch) { return glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0)); }
const glm::quat NO_ROLL = glm::angleAxis(glm::radians(0.0f), glm::vec3(0, 0, 1));
glm::quat TurnOf(float yaw, const glm::quat& tilt) {
  return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * tilt * NO_ROLL;
}
}  // namespace

void CanvasCameraRotator::Start() {
  WorldCanvas = GetComponent<engine::Canvas>();
  MainCamera = engine::Camera::Main();
  if (WorldCanvas) WorldCanvas->WorldCamera = MainCamera;
  Initialized = true;
}

void CanvasCameraRotator::Update() {
  if (Initialized) LookAtScreen();
}

void CanvasCameraRotator::LookAtScreen() {
  const engine::Camera* camera = MainCamera.Get();
  if (!camera) {
    MainCamera = engine::Camera::Main();
    return;
  }
  const glm::quat view = camera->transform().Rotation();
  engine::Transform& own = transform();
  engine::Transform* parent = own.Parent();
  const glm::quat carried = parent ? parent->Rotation() : glm::quat(1, 0, 0, 0);
  // A few hundred of these run every frame, and mostly neither the camera nor the unit under the
  // canvas has turned since the last one: the turn would come out the same again.
  const bool sameView = Turned && SameBits(view, TurnedFor.View);
  if (sameView && SameBits(carried, TurnedFor.Carried) && SameBits(own.LocalRotation(), TurnedFor.Local)) return;
  const float pitch = sameView ? TurnedFor.Pitch : engine::Transform::ToEuler(view).x;
  const glm::quat tilt = sameView ? TurnedFor.Tilt : Tilt(pitch);
  // The parent's quaternion component itself serves as the angle: at most a degree of turn.
  const float yaw = parent ? -carried.y : 0.0f;
  const glm::quat turn = TurnOf(yaw, tilt);
  // SetRotation's own product, with the parent's rotation already in hand.
  own.SetLocalRotation(parent ? glm::inverse(carried) * turn : turn);
  Turned = true;
  TurnedFor = {view, carried, own.LocalRotation(), pitch, tilt};
}

}  // namespace quorvel
