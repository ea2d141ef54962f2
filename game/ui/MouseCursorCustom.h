#pragma once
#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace quorvel {

// Replaces the system mouse pointer with its own scene object, which follows the mouse and replays its
// animation from the first pose at each click. The object must live where world units are screen
// pixels: under a screen-space overlay canvas.
class MouseCursorCustom : public engine::Behaviour {
 public:
  // A click effect object; the pointer never uses it.
  engine::Ref<engine::GameObject> ClickEffect;
  // The animation of the pointer's own object, taken before the first frame.
  engine::Ref<engine::Animation> Anim;

  template <class V>
  void Fields(V& v) {
    v("clickEffect", ClickEffect);
  }

  // Hides the system pointer (for good: deactivating the pointer object does not bring it back).
  void Start() override;
  void Update() override;
};

}  // namespace quorvel
