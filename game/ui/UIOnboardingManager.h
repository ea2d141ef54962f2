#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameTypes.h"
#include "game/ui/UIUnitUpgrader.h"

namespace quorvel {

// A pointing hand of the upgrade hint and the upgrade card it lies on.
struct UpgradeCardHand {
  engine::Ref<UIUnitUpgrader> Card;
  engine::Ref<engine::GameObject> Hand;

  template <class V>
  void Fields(V& v) {
    v("card", Card);
    v("hand", Hand);
  }
};

// The tutorial's overlays. The flows show and hide the panels (their objects' own activity); what
// the player sees of them follows the moment of the game, so that at most one hint is readable at a
// time and none is left over where it no longer fits:
//   - while a level runs, the first of the shown level hints in the order of the first-level flow
//     (choose a card, draw, energy);
//   - between levels, with the upgrade panel up, the upgrade hint, its hand on the first card that
//     can be bought (no hand when none can);
//   - otherwise none.
// A hint left shown by its flow is only hidden (its canvas group at opacity 0) and comes back when
// its moment does; whatever belongs to a hint (its hands, the card highlights) lies inside its panel
// so it is seen with it. The common overlay stands behind the hint seen, and only then.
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
  std::vector<UpgradeCardHand> UpgradeCardHands;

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
    v("UpgradeCardHands", UpgradeCardHands);
  }

  void ShowSelectorOnboarding(UnitType unitType);
  void ShowDrawingOnboarding() { Show(PanelDrawUnitsOnboarding); }
  void ShowEnergyOnboarding() { Show(PanelEnergyOnboarding); }
  void ShowUpgradeOnboarding() { Show(PanelUnitUpgradeOnboarding); }
  void HideAllOnboarding();

  // The hint the player sees now, or none; see the class comment.
  engine::GameObject* SeenHint() const;
  // Lays out what is seen after every update of the frame, so it is right when the frame is drawn.
  void LateUpdate() override;

 private:
  // The common overlay, then the panel.
  void Show(const engine::Ref<engine::GameObject>& panel);
  static void SetChildrenActive(const engine::Ref<engine::Transform>& parent, bool active);
  // Seen or not, without touching the object's own activity, which belongs to the flows.
  void SetSeen(engine::GameObject* g, bool seen);

  // Each panel's canvas group as last looked up, good while the panel's tree has not changed:
  // five are set every frame.
  struct PanelGroup {
    engine::Ref<engine::GameObject> Panel;
    std::uint64_t Stamp = 0;
    engine::Ref<engine::CanvasGroup> Group;
  };
  std::vector<PanelGroup> PanelGroups;
};

}  // namespace quorvel
