#include "game/ui/UIManager.h"

#include "engine/anim/Animation.h"
#include "engine/ui/CanvasGroup.h"

namespace quorvel {

void UIManager::Awake() { SingletonRegister(this); }

void UIManager::Start() { FadeOutBlackScreen(); }

void UIManager::ShowBlackScreen() {
  if (!blackScreenFading) return;
  if (auto* group = blackScreenFading->GetComponent<engine::CanvasGroup>()) group->alpha = 1.0f;
}

void UIManager::FadeOutBlackScreen() {
  if (!blackScreenFading) return;
  if (auto* animation = blackScreenFading->GetComponent<engine::Animation>()) {
    animation->Rewind();
    animation->Play();
  }
}

}  // namespace quorvel
