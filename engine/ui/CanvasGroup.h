#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

// Opacity and input of a whole branch of the user interface.
class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;          // 0..1
  bool interactable = true;    // controls below accept input
  bool blocksRaycasts = true;  // graphics below catch pointers

  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
  }
};

}  // namespace engine
