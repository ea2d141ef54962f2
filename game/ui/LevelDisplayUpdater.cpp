/*
 * Refreshes the panel from the stored level; a missing theme or widget is skipped, leaving the
 * rest to update.
 */
#include "game/ui/LevelDisplayUpdater.h"

#include <string>

#include "game/i18n/GameTexts.h"
#include "game/levels/LevelDecorationManager.h"
#include "game/levels/LevelManager.h"

namespace quorvel {

void LevelDisplayUpdater::UpdateLevelDisplay() {
  const int level = LevelManager::StoredLevel();
  if (LevelTheme* theme = LevelDecorationManager::GetTheme(level); theme && CurrentTierImage)
    CurrentTierImage->SetSprite(theme->UISprite);
  if (LevelTheme* next = LevelDecorationManager::GetNextTheme(level); next && NextTierImage)
    NextTierImage->SetSprite(next->UISprite);
  if (CurrentLevelText) CurrentLevelText->SetText(GameTexts::Format("TextLevel", std::to_string(level)));
  const int r = level % 9;
  // The test keeps r = 0 from wrapping to a huge index when cast. Level 5 gives index 4, so the
  // bar shows 0.462.
  const size_t index = r > 1 ? static_cast<size_t>(r - 1) : 0;
  if (ProgressBar) ProgressBar->SetValue(SliderSteps[index]);
}

}  // namespace quorvel
