#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/GameTypes.h"

namespace quorvel {

// The tutorial's overlays: shows and hides them, nothing more.
class UIOnboardingManager : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> PanelOnboarding;
  engine::Ref<engine::GameObject> PanelUnitSelectorsOnboarding;
  engine::Ref<engine::GameObject> PanelUnitUpgradeOnboarding;
  engine::Ref<engine::GameObject> PanelEnergyOnboarding;
  engine::Ref<engine::GameObject> PanelDrawUnitsOnboarding;
  engine::Ref<engine::GameObject> FighterSelectorOnboardingHand;
  engine::Ref<engine::Transform> FighterSelector;
  engine::Ref<engine::GameObject> GunnerSelectorOnboardingHand;
  engine::Ref<engine::Transform> GunnerSelector;
  engine::Ref<engine::GameObject> WallSelectorOnboardingHand;
  engine::Ref<engine::Transform> WallSelector;

  template <class V>
  void Fields(V& v) {
    v("PanelOnboarding", PanelOnboarding);
    v("PanelUnitSelectorsOnboarding", PanelUnitSelectorsOnboarding);
    v("PanelUnitUpgradeOnboarding", PanelUnitUpgradeOnboarding);
    v("PanelEnergyOnboarding", PanelEnergyOnboarding);
    v("PanelDrawUnitsOnboarding", PanelDrawUnitsOnboarding);
    v("FighterSelectorOnboardingHand", FighterSelectorOnboardingHand);
    v("FighterSelector", FighterSelector);
    v("GunnerSelectorOnboardingHand", GunnerSelectorOnboardingHand);
    v("GunnerSelector", GunnerSelector);
    v("WallSelectorOnboardingHand", WallSelectorOnboardingHand);
    v("WallSelector", WallSelector);
  }

  void ShowSelectorOnboarding(UnitType unitType);
  void ShowDrawingOnboarding() { Show(PanelDrawUnitsOnboarding); }
  void ShowEnergyOnboarding() { Show(PanelEnergyOnboarding); }
  void ShowUpgradeOnboarding() { Show(PanelUnitUpgradeOnboarding); }
  void HideAllOnboarding();

 private:
  // The common overlay, then the panel.
  void Show(const engine::Ref<engine::GameObject>& panel);
  static void SetChildrenActive(const engine::Ref<engine::Transform>& parent, bool active);
};

}  // namespace quorvel
