#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/GameTypes.h"

namespace quorvel {

// The tier look shared by the selection and upgrade cards: background sprite and the two glows.
struct CardTierLook {
  engine::Ref<engine::Image> GlowImage;
  engine::Ref<engine::Image> BackGlowImage;
  engine::Ref<engine::Image> Background;
  std::array<engine::Ref<engine::Sprite>, 4> TiersSprites;

  template <class V>
  void Fields(V& v) {
    v("GlowImage", GlowImage);
    v("BackGlowImage", BackGlowImage);
    v("Background", Background);
    v("TiersSprites", TiersSprites);
  }
  void ManageColors(int currentTier) const;
};

// The card of one unit type in the selection panel: picture, energy cost, tier look; tapping it
// chooses that type for drawing.
class UIUnitSelector : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> SelectButton;
  engine::Ref<engine::Image> Icon;
  engine::Ref<engine::Text> EnergyText;
  UnitType OfferedType = UnitType::FIGHTER;
  CardTierLook Look;
  engine::Ref<engine::GameObject> SelectedFrame;

  template <class V>
  void Fields(V& v) {
    v("button", SelectButton);
    v("image", Icon);
    v("energyText", EnergyText);
    v("unitType", OfferedType);
    Look.Fields(v);
    v("SelectedFrame", SelectedFrame);
  }

  void Start() override;
  void Init();
  // Shows the selected frame when this card's type is the one chosen for drawing, hides it otherwise.
  void ShowSelection();

 private:
  void OnClick();
};

}  // namespace quorvel
