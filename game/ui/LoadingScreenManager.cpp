#include "game/ui/LoadingScreenManager.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace quorvel {

void LoadingScreenManager::Show() {
  if (slider) slider->SetValue(0);
  SetChildrenActive(true);
  hidden = false;
}

void LoadingScreenManager::Hide() {
  hidden = true;
  SetChildrenActive(false);
}

void LoadingScreenManager::SetChildrenActive(bool active) {
  engine::Transform& self = transform();
  for (size_t i = 0; i < self.ChildCount(); ++i) self.GetChild(i)->gameObject()->SetActive(active);
}

void LoadingScreenManager::Update() {
  if (hidden || !slider) return;
  slider->SetValue(slider->Value() + engine::Time::DeltaTime() * LOADING_SPEED);
  if (slider->Value() == 1.0f) Hide();
  if (percentageText) percentageText->SetText(std::to_string(std::lround(slider->Value() * 100.0f)) + " %");
}

}  // namespace quorvel
