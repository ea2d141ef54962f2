/*
 * Separates what the tutorial has switched on from what the player sees. The Show calls and
 * HideAllOnboarding set the panels' activity; LateUpdate then asks SeenHint for the one hint that
 * fits the moment, sets the panels' opacity to match and moves the common overlay to that hint.
 * LateUpdate leaves the panels' activity alone, so a hint at opacity 0 can still be chosen later.
 */
#include "game/ui/UIOnboardingManager.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameManager.h"
#include "game/ui/UIGameManager.h"
#include "game/ui/UIUnitUpgrader.h"

namespace quorvel {

using engine::SetActive;

namespace {

bool Active(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }

}  // namespace

void UIOnboardingManager::SetSeen(engine::GameObject* g, bool seen) {
  if (!g) return;
  auto it =
      std::find_if(PanelGroups.begin(), PanelGroups.end(), [&](const PanelGroup& p) { return p.Panel.Get() == g; });
  // A new panel or a changed stamp forces a fresh lookup. A panel without a canvas group is
  // remembered too, with a null Group, and its opacity is left alone.
  if (it == PanelGroups.end() || it->Stamp != g->StructureStamp()) {
    if (it == PanelGroups.end())
      it = PanelGroups.insert(PanelGroups.end(), PanelGroup{engine::Ref<engine::GameObject>(g), 0, {}});
    it->Stamp = g->StructureStamp();
    it->Group = engine::Ref<engine::CanvasGroup>(g->GetComponent<engine::CanvasGroup>());
  }
  if (engine::CanvasGroup* group = it->Group.Get()) group->Alpha = seen ? 1.0f : 0.0f;
}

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
    // The healer has no hand or highlight of its own here; the selector panel is still shown.
    case UnitType::HEALER:
      break;
  }
}

void UIOnboardingManager::HideAllOnboarding() {
  for (const auto* panel : {&PanelDrawUnitsOnboarding, &PanelEnergyOnboarding, &PanelUnitSelectorsOnboarding,
                            &PanelUnitUpgradeOnboarding, &PanelOnboarding})
    SetActive(*panel, false);
  // Undoes each case of ShowSelectorOnboarding, so a unit given a hand there needs its lines here
  // as well.
  SetActive(FighterSelectorOnboardingHand, false);
  SetChildrenActive(FighterSelector, false);
  SetActive(GunnerSelectorOnboardingHand, false);
  SetChildrenActive(GunnerSelector, false);
  SetActive(WallSelectorOnboardingHand, false);
  SetChildrenActive(WallSelector, false);
}

engine::GameObject* UIOnboardingManager::SeenHint() const {
  const GameManager* game = GameManager::Instance.Get();
  if (game && game->LevelRunning()) {
    // The first active panel wins: with draw and energy both on, draw is returned and energy
    // waits.
    for (const auto* panel : {&PanelUnitSelectorsOnboarding, &PanelDrawUnitsOnboarding, &PanelEnergyOnboarding})
      if (Active(*panel)) return panel->Get();
    // Returning here keeps the upgrade hint out of a running level even if its panels are active.
    return nullptr;
  }
  const UIGameManager* panels = UIGameManager::Instance.Get();
  if (panels && Active(panels->PanelUpgradeUnits) && Active(PanelUnitUpgradeOnboarding))
    return PanelUnitUpgradeOnboarding.Get();
  return nullptr;
}

void UIOnboardingManager::LateUpdate() {
  engine::GameObject* seen = SeenHint();
  for (const auto* panel :
       {&PanelUnitSelectorsOnboarding, &PanelDrawUnitsOnboarding, &PanelEnergyOnboarding, &PanelUnitUpgradeOnboarding})
    SetSeen(panel->Get(), panel->Get() == seen);
  if (PanelOnboarding) {
    SetSeen(PanelOnboarding.Get(), seen != nullptr);
    // Behind the hint it goes with.
    if (seen) PanelOnboarding->transform().SetPosition(seen->transform().Position());
  }
  // Lets one hand through at most: if only the second and third cards can be bought, the second
  // hand goes on and the others off.
  bool pointed = false;
  for (const UpgradeCardHand& h : UpgradeCardHands) {
    const bool here = !pointed && h.Card && h.Card->UpgradeButton && h.Card->UpgradeButton->IsInteractable();
    SetActive(h.Hand, here);
    pointed = pointed || here;
  }
}

}  // namespace quorvel
