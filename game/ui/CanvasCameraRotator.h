#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Camera.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace quorvel {

// Keeps a canvas that floats in the world (health bars, energy labels) turned to the camera's pitch.
class CanvasCameraRotator : public engine::Behaviour {
 public:
  template <class V>
  void Fields(V&) {}

  void Start() override;
  void Update() override;
  void LookAtScreen();

 private:
  engine::Ref<engine::Canvas> WorldCanvas;
  engine::Ref<engine::Camera> MainCamera;
  bool Initialized = false;
  // The rotations of the last turn: the camera's, the parent's, and the one it gave the canvas;
  // and the camera's pitch with the tilt about x made of it, which a camera that has not turned
  // does not need worked out again.
  struct Turn {
    glm::quat View{1, 0, 0, 0};
    glm::quat Carried{1, 0, 0, 0};
    glm::quat Local{1, 0, 0, 0};
    float Pitch = 0.0f;
    glm::quat Tilt{1, 0, 0, 0};
  };
  Turn TurnedFor;
  bool Turned = false;
};

}  // namespace quorvel
