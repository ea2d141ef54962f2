#include "game/ui/UIManager.h"

#include "engine/anim/Animation.h"
#include "engine/input/Input.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/CanvasGroup.h"
#include "game/progression/InventoryManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/UIGameManager.h"

namespace quorvel {

void UIManager::Awake() { SingletonRegister(this); }

void UIManager::Start() { FadeOutBlackScreen(); }

void UIManager::Update() {
  // A development shortcut on keyboards.
  if (engine::Input::GetKeyDown(engine::Key::G) && InventoryManager::instance)
    InventoryManager::instance->GainResource(5000, ResourceType::GOLD);
}

void UIManager::UpdateUiResource(ResourceType resourceType, int ammount) {
  if (resourceType == ResourceType::GEMS && textGems) textGems->SetText(std::to_string(ammount));
  if (resourceType == ResourceType::GOLD && textGolds) textGolds->SetText(FormatGoldString(ammount));
  if (UIGameManager::instance) UIGameManager::instance->Init();
}

std::string UIManager::FormatGoldString(int gold) {
  if (gold >= 1000000) return FormatGoldString(gold, 1000000, "M");
  if (gold >= 10000) return FormatGoldString(gold, 1000, "K");
  return std::to_string(gold);
}

std::string UIManager::FormatGoldString(int realGold, int divider, const std::string& letter) {
  if (realGold <= 1000) return std::to_string(realGold);
  const int whole = realGold / divider;
  const int tenth = (realGold % divider) / (divider / 10);
  std::string text = std::to_string(whole);
  if (tenth != 0) text += "." + std::to_string(tenth);
  return text + letter;
}

void UIManager::DisplayMessage(const std::string& message) {
  if (!textMessage) return;
  textMessage->SetText(message);
  textMessage->gameObject()->SetActive(true);
}

void UIManager::OnButtonSettingsClick() {
  if (panelSettings) panelSettings->SetActive(true);
  if (!buttonSetting) return;
  engine::Transform& t = buttonSetting->transform();
  StartSequence(animator.MoveObjectLerpAnimation(t, {t.LocalPosition().x, 642, 0}, 8));
}

void UIManager::OnButtonCloseSettings() {
  if (panelSettings) panelSettings->SetActive(false);
  if (!buttonSetting) return;
  engine::Transform& t = buttonSetting->transform();
  StartSequence(animator.MoveObjectLerpAnimation(t, {t.LocalPosition().x, 532, 0}, 8));
}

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
