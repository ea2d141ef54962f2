/*
 * The integer stored under the key is the switch's one source of truth: start-up and clicks read
 * it, then go through SetState, which stores the new value, moves the knob and fires the event.
 * Start has to run first, since it finds the children and works out the knob's two ends; until
 * then clicks and re-enabling do nothing. KnobDestination outlives a slide, so one that was cut
 * short can be completed at the next enable.
 */
#include "game/services/OnOffButtonManager.h"

#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"

namespace quorvel {

using engine::PlayerPrefs;

namespace {

// Rounds to the nearest whole number, halves to the even neighbour.
float RoundHalfToEven(float x) {
  // Floor keeps the rest in 0..1 below zero too: -2.5 gives -3 and a rest of 0.5, and as -3 is odd
  // the result is -2.
  const float below = std::floor(x);
  const float rest = x - below;
  if (rest < 0.5f) return below;
  if (rest > 0.5f) return below + 1.0f;
  return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

}  // namespace

void OnOffButtonManager::Start() {
  Animator = CustomAnimation();
  ImageCircle = gameObject()->Child(0);
  TextOn = gameObject()->Child(1);
  TextOff = gameObject()->Child(2);
  const glm::vec3 p = ImageCircle ? ImageCircle->transform().LocalPosition() : glm::vec3(0.0f);
  OnPosition = p;
  OffPosition = p;
  // The knob may be laid out at either end, and its mirror image about x = 0 becomes the other:
  // laid out at 40, off is -40; laid out at -40, on is 40.
  if (p.x > 0.0f) {
    OffPosition.x = -p.x;
  } else {
    OffPosition.x = p.x;
    OnPosition.x = -p.x;
  }
  KnobDestination = p;
  Built = true;
  if (PlayerPrefs::GetInt(PlayerPrefKey, DefaultValue) == 1)
    switchToON();
  else
    switchToOFF();
}

void OnOffButtonManager::OnEnable() {
  if (!Built || !ImageCircle) return;
  engine::Transform& knob = ImageCircle->transform();
  if (glm::distance(knob.LocalPosition(), KnobDestination) > 0.1f) knob.SetLocalPosition(KnobDestination);
}

void OnOffButtonManager::OnButtonClick() {
  if (!Built || !ImageCircle) return;
  const float x = RoundHalfToEven(ImageCircle->transform().LocalPosition().x);
  // A slide may stop up to 0.1 short, so 39.93 has to round to 40 to count as arrived; this needs
  // ends that lie at whole x.
  if (x != OnPosition.x && x != OffPosition.x) return;
  if (PlayerPrefs::GetInt(PlayerPrefKey, DefaultValue) == 1)
    switchToOFF();
  else
    switchToON();
}

void OnOffButtonManager::ApplyStoredState() {
  if (PlayerPrefs::GetInt(PlayerPrefKey, DefaultValue) == 1)
    EventActionOn.Invoke();
  else
    EventActionOff.Invoke();
}

void OnOffButtonManager::switchToON() { SetState(true); }

void OnOffButtonManager::switchToOFF() { SetState(false); }

void OnOffButtonManager::SetState(bool on) {
  if (TextOff) TextOff->SetActive(!on);
  if (TextOn) TextOn->SetActive(on);
  if (ImageCircle) {
    KnobDestination = on ? OnPosition : OffPosition;
    StartSequence(Animator.MoveObjectLerpAnimation(&ImageCircle->transform(), KnobDestination, KnobSpeed));
  }
  // Stored before the event fires, so a listener that reads the key finds the new state.
  PlayerPrefs::SetInt(PlayerPrefKey, on ? 1 : 0);
  if (auto* image = GetComponent<engine::Image>()) image->SetColor(on ? GreenColor : RedColor);
  if (on)
    EventActionOn.Invoke();
  else
    EventActionOff.Invoke();
}

}  // namespace quorvel
