/*
 * Moves the pointer object to the mouse's pixel position each frame.
 */
#include "game/ui/MouseCursorCustom.h"

#include "engine/runtime/Input.h"

namespace quorvel {

void MouseCursorCustom::Start() {
  engine::Cursor::SetVisible(false);
  Anim = GetComponent<engine::Animation>();
}

void MouseCursorCustom::Update() {
  const glm::vec2 mouse = engine::Input::MousePosition();
  transform().SetPosition({mouse.x, mouse.y, 0.0f});
  if (engine::Input::GetMouseButtonDown(0) && Anim) {
    // Rewinding before Play lets a quick second click restart an animation still running.
    Anim->Stop();
    Anim->Sample(0.0f);
    Anim->Play();
  }
}

}  // namespace quorvel
