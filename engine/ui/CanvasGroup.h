#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

// Opacity and input of a whole branch of the user interface.
class CanvasGroup : public Behaviour {
 public:
  float Alpha = 1.0f;          // 0..1
  bool Interactable = true;    // controls below accept input
  bool BlocksRaycasts = true;  // graphics below catch pointers

  template <class V>
  void Fields(V& v) {
    v("alpha", Alpha);
    v("interactable", Interactable);
    v("blocksRaycasts", BlocksRaycasts);
  }
};

}  // namespace engine
