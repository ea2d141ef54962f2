/*
 * Drives a unit card of the selection panel. Init fills it from the player's template of the
 * offered unit and wires the button; a click has UnitsManager select that unit, then UIGameManager
 * has the cards redraw their frames. The frame thus follows UnitsManager's selection, not a state
 * kept in the card.
 */
#include "game/ui/UIUnitSelector.h"

#include <string>

#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "game/progression/UnitsProgressionManager.h"
#include "game/services/GameSounds.h"
#include "game/ui/OnboardingManager.h"
#include "game/ui/UIGameManager.h"
#include "game/units/Unit.h"
#include "game/units/UnitsManager.h"

namespace quorvel {

void CardTierLook::ManageColors(int currentTier) const {
  // Tiers run from 0 to 3; any other value leaves the card's look as it was.
  if (currentTier < 0 || currentTier >= 4) return;
  const auto tier = static_cast<size_t>(currentTier);
  if (Background) Background->SetSprite(TiersSprites[tier]);
  if (GlowImage) GlowImage->SetColor(UnitsProgressionManager::TiersGlowColors[tier]);
  if (BackGlowImage) BackGlowImage->SetColor(UnitsProgressionManager::TiersBackglowColors[tier]);
}

// Init adds the click handler only once SelectButton is set.
void UIUnitSelector::Start() { SelectButton = GetComponent<engine::Button>(); }

void UIUnitSelector::Init() {
  UnitsManager* units = UnitsManager::Instance.Get();
  engine::GameObject* unitTemplate = units ? units->FindUnitTemplate(OfferedType, TEAM::PLAYER) : nullptr;
  Unit* unit = unitTemplate ? unitTemplate->GetComponent<Unit>() : nullptr;
  if (!unit) return;
  unit->SetupLevelStats();
  if (EnergyText) EnergyText->SetText(std::to_string(unit->EnergyCost()));
  if (Icon) Icon->SetSprite(units->FindUnitSprite(OfferedType));
  if (SelectButton) {
    // Init runs again on each refresh, so the old handler is cleared first; otherwise one click
    // would run OnClick several times.
    SelectButton->OnClick.RemoveAllListeners();
    SelectButton->OnClick.AddListener([this] { OnClick(); });
  }
  if (UnitsProgressionManager::Instance) Look.ManageColors(UnitsProgressionManager::Instance->GetUnitTier(OfferedType));
  ShowSelection();
}

void UIUnitSelector::ShowSelection() {
  UnitsManager* units = UnitsManager::Instance.Get();
  if (!SelectedFrame || !units) return;
  engine::GameObject* selected = units->SelectedTemplate.Get();
  Unit* selectedUnit = selected ? selected->GetComponent<Unit>() : nullptr;
  // With nothing selected, selectedUnit is null and the frame goes off.
  SelectedFrame->SetActive(selectedUnit && selectedUnit->unitType() == OfferedType);
}

void UIUnitSelector::OnClick() {
  if (UnitsManager::Instance) UnitsManager::Instance->SelectUnit(OfferedType, TEAM::PLAYER);
  // Comes after SelectUnit because the cards compare themselves with SelectedTemplate; asked
  // earlier, they would frame the previous choice.
  if (UIGameManager::Instance) UIGameManager::Instance->ShowSelection();
  engine::Platform::Haptic().Medium();
  if (OnboardingManager* onboarding = OnboardingManager::Instance.Get()) {
    if (OfferedType == UnitType::FIGHTER) onboarding->FighterSelected = true;
    if (OfferedType == UnitType::GUNNER) onboarding->GunnerSelected = true;
    if (OfferedType == UnitType::WALL) onboarding->WallSelected = true;
    onboarding->FighterSelected = true;
  }
}

}  // namespace quorvel
