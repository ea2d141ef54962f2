#include "game/services/OnOffButtonManager.h"

#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"

namespace quorvel {

using engine::PlayerPrefs;

namespace {

// Rounds to the nearest whole number, halves to the even neighbour.
float RoundHalfToEven(float x) {
  const float below = std::floor(x);
  const float rest = x - below;
  if (rest < 0.5f) return below;
  if (rest > 0.5f) return below + 1.0f;
  return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

}  // namespace

void OnOffButtonManager::Start() {
  animator = CustomAnimation();
  ImageCircle = gameObject()->Child(0);
  TextOn = gameObject()->Child(1);
  TextOff = gameObject()->Child(2);
  const glm::vec3 p = ImageCircle ? ImageCircle->transform().LocalPosition() : glm::vec3(0.0f);
  onPosition = p;
  offPosition = p;
  if (p.x > 0.0f) {
    offPosition.x = -p.x;
  } else {
    offPosition.x = p.x;
    onPosition.x = -p.x;
  }
  knobDestination = p;
  built = true;
  if (PlayerPrefs::GetInt(playerPrefKey, defaultValue) == 1)
    switchToON();
  else
    switchToOFF();
}

void OnOffButtonManager::OnEnable() {
  if (!built || !ImageCircle) return;
  engine::Transform& knob = ImageCircle->transform();
  if (glm::distance(knob.LocalPosition(), knobDestination) > 0.1f) knob.SetLocalPosition(knobDestination);
}

void OnOffButtonManager::OnButtonClick() {
  if (!built || !ImageCircle) return;
  const float x = RoundHalfToEven(ImageCircle->transform().LocalPosition().x);
  if (x != onPosition.x && x != offPosition.x) return;
  if (PlayerPrefs::GetInt(playerPrefKey, defaultValue) == 1)
    switchToOFF();
  else
    switchToON();
}

void OnOffButtonManager::ApplyStoredState() {
  if (PlayerPrefs::GetInt(playerPrefKey, defaultValue) == 1)
    eventActionOn.Invoke();
  else
    eventActionOff.Invoke();
}

void OnOffButtonManager::switchToON() { SetState(true); }

void OnOffButtonManager::switchToOFF() { SetState(false); }

void OnOffButtonManager::SetState(bool on) {
  if (TextOff) TextOff->SetActive(!on);
  if (TextOn) TextOn->SetActive(on);
  if (ImageCircle) {
    knobDestination = on ? onPosition : offPosition;
    StartSequence(animator.MoveObjectLerpAnimation(&ImageCircle->transform(), knobDestination, KNOB_SPEED));
  }
  PlayerPrefs::SetInt(playerPrefKey, on ? 1 : 0);
  if (auto* image = GetComponent<engine::Image>()) image->SetColor(on ? greenColor : redColor);
  if (on)
    eventActionOn.Invoke();
  else
    eventActionOff.Invoke();
}

}  // namespace quorvel
