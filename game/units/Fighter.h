#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sequence/Sequence.h"
#include "game/units/Unit.h"

namespace quorvel {

// The hand-to-hand kind. With no target it walks to the bomb and holds beside it; with one it
// closes in, stops at attack range, faces it and strikes once per attack delay, each strike landing
// 0.3 seconds and one frame after the decision. At the bomb it defends: it takes only enemies that
// are at the bomb too or already coming for it.
class Fighter : public Unit {
 public:
  // Slash effects, one under each tier object; the one whose object is active plays.
  std::vector<engine::Ref<engine::ParticleSystem>> SlashFxs;

  template <class V>
  void Fields(V& v) {
    Unit::Fields(v);
    v("SlashFxs", SlashFxs);
  }

  void Update() override;

 protected:
  void SpecificInit() override;
  void FightBehaviour() override;
  void Attack() override;

 private:
  engine::Sequence DoAttack();
};

}  // namespace quorvel
