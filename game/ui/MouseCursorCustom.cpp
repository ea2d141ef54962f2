#include "game/ui/MouseCursorCustom.h"

#include "engine/runtime/Input.h"

namespace quorvel {

void MouseCursorCustom::Start() {
  engine::Cursor::SetVisible(false);
  anim = GetComponent<engine::Animation>();
}

void MouseCursorCustom::Update() {
  const glm::vec2 mouse = engine::Input::MousePosition();
  transform().SetPosition({mouse.x, mouse.y, 0.0f});
  if (engine::Input::GetMouseButtonDown(0) && anim) {
    anim->Stop();
    anim->Sample(0.0f);
    anim->Play();
  }
}

}  // namespace quorvel
