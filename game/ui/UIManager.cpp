#include "game/ui/UIManager.h"

#include "engine/anim/Animation.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/CanvasGroup.h"
#include "game/services/AudioManager.h"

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

void UIManager::SetSoundOn() {
  if (AudioManager::instance) AudioManager::instance->ActivateSound();
}

void UIManager::SetSoundOff() {
  if (AudioManager::instance) AudioManager::instance->DesactivateSound();
}

void UIManager::SetHapticOn() { engine::Haptics::SetEnabled(true); }

void UIManager::SetHapticOff() { engine::Haptics::SetEnabled(false); }

}  // namespace quorvel
