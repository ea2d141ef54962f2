#include "game/ui/UIOnboardingManager.h"

namespace quorvel {

using engine::SetActive;

void UIOnboardingManager::SetChildrenActive(const engine::Ref<engine::Transform>& parent, bool active) {
  if (parent) engine::SetChildrenActive(*parent, active);
}

void UIOnboardingManager::Show(const engine::Ref<engine::GameObject>& panel) {
  SetActive(PanelOnboarding, true);
  SetActive(panel, true);
}

void UIOnboardingManager::ShowSelectorOnboarding(UnitType unitType) {
  Show(PanelUnitSelectorsOnboarding);
  switch (unitType) {
    case UnitType::FIGHTER:
      SetActive(FighterSelectorOnboardingHand, true);
      SetChildrenActive(FighterSelector, true);
      break;
    case UnitType::GUNNER:
      SetActive(GunnerSelectorOnboardingHand, true);
      SetChildrenActive(GunnerSelector, true);
      break;
    case UnitType::WALL:
      SetActive(WallSelectorOnboardingHand, true);
      SetChildrenActive(WallSelector, true);
      break;
    case UnitType::HEALER:
      break;
  }
}

void UIOnboardingManager::HideAllOnboarding() {
  for (const auto* panel : {&PanelDrawUnitsOnboarding, &PanelEnergyOnboarding, &PanelUnitSelectorsOnboarding,
                            &PanelUnitUpgradeOnboarding, &PanelOnboarding})
    SetActive(*panel, false);
  SetActive(FighterSelectorOnboardingHand, false);
  SetChildrenActive(FighterSelector, false);
  SetActive(GunnerSelectorOnboardingHand, false);
  SetChildrenActive(GunnerSelector, false);
  SetActive(WallSelectorOnboardingHand, false);
  SetChildrenActive(WallSelector, false);
}

}  // namespace quorvel
