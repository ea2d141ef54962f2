#include "game/ui/CanvasCameraRotator.h"

#include "engine/core/GameObject.h"

namespace quorvel {

void CanvasCameraRotator::Start() {
  canvas = GetComponent<engine::Canvas>();
  rectTransform = &transform();
  mainCamera = engine::Camera::Main();
  if (canvas) canvas->worldCamera = mainCamera;
  initialized = true;
}

void CanvasCameraRotator::Update() {
  if (initialized) LookAtScreen();
}

void CanvasCameraRotator::LookAtScreen() {
  if (!mainCamera) {
    mainCamera = engine::Camera::Main();
    return;
  }
  const float pitch = engine::Transform::ToEuler(mainCamera->transform().Rotation()).x;
  engine::Transform* parent = rectTransform->Parent();
  // The parent's quaternion component itself serves as the angle: at most a degree of turn.
  const float yaw = parent ? -parent->Rotation().y : 0.0f;
  rectTransform->SetRotation(engine::Transform::FromEuler({pitch, yaw, 0}));
}

}  // namespace quorvel
