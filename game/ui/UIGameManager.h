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
  engine::Ref<engine::GameObject> panelSelectUnits;
  engine::Ref<engine::GameObject> panelUpgradeUnits;
  engine::Ref<engine::GameObject> energySliderObject;
  engine::Ref<engine::Image> energySlider;
  engine::Ref<engine::Text> energyText;
  std::vector<engine::Ref<UIUnitSelector>> unitSelectors;
  std::vector<engine::Ref<UIUnitUpgrader>> unitUpgraders;

  template <class V>
  void Fields(V& v) {
    v("panelSelectUnits", panelSelectUnits);
    v("panelUpgradeUnits", panelUpgradeUnits);
    v("energySliderObject", energySliderObject);
    v("energySlider", energySlider);
    v("energyText", energyText);
    v("unitSelectors", unitSelectors);
    v("unitUpgraders", unitUpgraders);
  }

  void Awake() override { SingletonRegister(this); }
  void ShowSelectUnitsPanel() { engine::SetActive(panelSelectUnits, true); }
  void HideSelectUnitsPanel() { engine::SetActive(panelSelectUnits, false); }
  void ShowUpgradeUnitsPanel() { engine::SetActive(panelUpgradeUnits, true); }
  void HideUpgradeUnitsPanel() { engine::SetActive(panelUpgradeUnits, false); }
  void ShowEnergySlider() { engine::SetActive(energySliderObject, true); }
  void HideEnergySlider() { engine::SetActive(energySliderObject, false); }
  // Refreshes every selection card, then every upgrade card.
  void Init();
  // The gauge shows current / max, and the text "current/max".
  void UpdateEnergySlider(int current, int max);
};

}  // namespace quorvel
