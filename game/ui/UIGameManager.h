#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"
#include "game/ui/UIUnitSelector.h"
#include "game/ui/UIUnitUpgrader.h"

namespace quorvel {

// The battle panels at the bottom of the screen: unit selection, unit upgrades and the energy bar.
class UIGameManager : public Singleton<UIGameManager> {
 public:
  engine::Ref<engine::GameObject> PanelSelectUnits;
  engine::Ref<engine::GameObject> PanelUpgradeUnits;
  engine::Ref<engine::GameObject> EnergySliderObject;
  engine::Ref<engine::Image> EnergySlider;
  engine::Ref<engine::Text> EnergyText;
  std::vector<engine::Ref<UIUnitSelector>> UnitSelectors;
  std::vector<engine::Ref<UIUnitUpgrader>> UnitUpgraders;

  template <class V>
  void Fields(V& v) {
    v("panelSelectUnits", PanelSelectUnits);
    v("panelUpgradeUnits", PanelUpgradeUnits);
    v("energySliderObject", EnergySliderObject);
    v("energySlider", EnergySlider);
    v("energyText", EnergyText);
    v("unitSelectors", UnitSelectors);
    v("unitUpgraders", UnitUpgraders);
  }

  void Awake() override { SingletonRegister(this); }
  void ShowSelectUnitsPanel() { engine::SetActive(PanelSelectUnits, true); }
  void HideSelectUnitsPanel() { engine::SetActive(PanelSelectUnits, false); }
  void ShowUpgradeUnitsPanel() { engine::SetActive(PanelUpgradeUnits, true); }
  void HideUpgradeUnitsPanel() { engine::SetActive(PanelUpgradeUnits, false); }
  void ShowEnergySlider() { engine::SetActive(EnergySliderObject, true); }
  void HideEnergySlider() { engine::SetActive(EnergySliderObject, false); }
  // Refreshes every selection card, then every upgrade card.
  void Init();
  // Marks the chosen card on every selection card; nothing else of the cards changes with a pick.
  void ShowSelection();
  // The gauge shows current / max, and the text "current/max".
  void UpdateEnergySlider(int current, int max);
};

}  // namespace quorvel
