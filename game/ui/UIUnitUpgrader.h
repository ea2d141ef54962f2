#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameTypes.h"
#include "game/ui/UIUnitSelector.h"

namespace quorvel {

class UnitLevel;

// The card of one unit type in the upgrade panel: level, steps within the tier, the price of the
// next level; tapping it buys that level with gold.
class UIUnitUpgrader : public engine::Behaviour {
 public:
  const engine::Color CompletedStepColor{0.3254f, 0.847f, 0.0078f, 1.0f};
  const engine::Color UncompletedStepColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Ref<engine::Image> UnitImage;
  std::vector<engine::Ref<engine::Image>> TierSteps;
  engine::Ref<engine::Text> LevelText;
  engine::Ref<engine::Button> UpgradeButton;
  engine::Ref<engine::Text> UpgradePriceText;
  CardTierLook Look;
  UnitType UpgradedType = UnitType::FIGHTER;

  template <class V>
  void Fields(V& v) {
    v("UnitImage", UnitImage);
    v("TierSteps", TierSteps);
    v("LevelText", LevelText);
    v("UpgradeButton", UpgradeButton);
    v("UpgradePriceText", UpgradePriceText);
    Look.Fields(v);
    v("unitType", UpgradedType);
  }

  void Init();

 private:
  // Buys the level after `currentLevel` at the price the card showed.
  void OnClick(engine::Ref<UnitLevel> stats, int currentLevel);
};

}  // namespace quorvel
