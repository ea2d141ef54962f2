/*
 * Game time advances the bar while the screen is shown; Show empties it to start again, and Hide's
 * flag stops further updates.
 */
#include "game/ui/LoadingScreenManager.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"

namespace quorvel {

void LoadingScreenManager::Show() {
  if (ProgressBar) ProgressBar->SetValue(0);
  engine::SetChildrenActive(transform(), true);
  IsHidden = false;
}

void LoadingScreenManager::Hide() {
  IsHidden = true;
  engine::SetChildrenActive(transform(), false);
}

void LoadingScreenManager::Update() {
  if (IsHidden || !ProgressBar) return;
  ProgressBar->SetValue(ProgressBar->Value() + engine::Time::DeltaTime() * LoadingSpeed);
  // The exact test needs a slider that stops at 1, since an overshoot such as 1.003 would not
  // match.
  if (ProgressBar->Value() == 1.0f) Hide();
  if (PercentageText) PercentageText->SetText(std::to_string(std::lround(ProgressBar->Value() * 100.0f)) + " %");
}

}  // namespace quorvel
