#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

namespace quorvel {

// The start-up screen: a bar that fills in two seconds of game time, then hides its children.
class LoadingScreenManager : public Singleton<LoadingScreenManager> {
 public:
  engine::Ref<engine::Slider> ProgressBar;
  engine::Ref<engine::Text> PercentageText;
  const float LoadingSpeed = 0.5f;

  template <class V>
  void Fields(V& v) {
    v("slider", ProgressBar);
    v("percentageText", PercentageText);
  }

  void Awake() override { SingletonRegister(this); }
  void Start() override { Show(); }
  void Update() override;
  void Show();
  void Hide();
  bool Hidden() const { return IsHidden; }

 private:
  bool IsHidden = false;
};

}  // namespace quorvel
