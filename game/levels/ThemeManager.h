/*
 * Holds the ordered theme list that LevelDecorationManager reads through the singleton instance
 * registered in Awake.
 */
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/levels/LevelTheme.h"

namespace quorvel {

// The arena's themes, in order.
class ThemeManager : public Singleton<ThemeManager> {
 public:
  // A theme's position decides which levels show it, so reordering the list changes their look.
  std::vector<engine::Ref<LevelTheme>> Themes;

  template <class V>
  void Fields(V& v) {
    v("Themes", Themes);
  }

  void Awake() override { SingletonRegister(this); }
};

}  // namespace quorvel
