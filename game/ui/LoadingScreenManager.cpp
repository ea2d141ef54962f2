#include "game/ui/LoadingScreenManager.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"

namespace quorvel {

void LoadingScreenManager::Show() {
  if (slider) slider->SetValue(0);
  engine::SetChildrenActive(transform(), true);
  hidden = false;
}

void LoadingScreenManager::Hide() {
  hidden = true;
  engine::SetChildrenActive(transform(), false);
}

void LoadingScreenManager::Update() {
  if (hidden || !slider) return;
  slider->SetValue(slider->Value() + engine::Time::DeltaTime() * LoadingSpeed);
  if (slider->Value() == 1.0f) Hide();
  if (PercentageText) PercentageText->SetText(std::to_string(std::lround(slider->Value() * 100.0f)) + " %");
}

}  // namespace quorvel
