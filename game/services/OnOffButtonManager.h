#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/ActionEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/CustomAnimation.h"

namespace quorvel {

// A sliding on/off switch of the settings panel. Its state is the value stored under its key (1 on,
// anything else off); setting it moves the knob right (on) or left (off), shows the matching label,
// tints the track green or red, stores the value and fires the matching event. The switch's object
// carries the track image and the button; its first three children are the knob, the on label and
// the off label.
class OnOffButtonManager : public engine::Behaviour {
 public:
  std::string PlayerPrefKey;
  int DefaultValue = 0;  // the state when the key is absent
  engine::ActionEvent EventActionOn;
  engine::ActionEvent EventActionOff;

  engine::Ref<engine::GameObject> ImageCircle;
  engine::Ref<engine::GameObject> TextOn;
  engine::Ref<engine::GameObject> TextOff;
  glm::vec3 OnPosition{0.0f};
  glm::vec3 OffPosition{0.0f};
  CustomAnimation Animator;
  engine::Color GreenColor{0.4196079f, 0.8784314f, 0.345098f, 1.0f};
  engine::Color RedColor{0.8584906f, 0.1822268f, 0.2690522f, 1.0f};

  static constexpr float KnobSpeed = 12.0f;  // fraction of the remaining way per second

  template <class V>
  void Fields(V& v) {
    v("playerPrefKey", PlayerPrefKey);
    v("defaultValue", DefaultValue);
    v("eventActionOn", EventActionOn);
    v("eventActionOff", EventActionOff);
  }

  // Builds the switch from its children and applies the stored state, firing its event once.
  void Start() override;
  // A knob stopped part-way (its panel closed while it slid) is put at the end it was sliding to.
  void OnEnable() override;
  // Toggles the stored state, unless the knob is still on its way.
  void OnButtonClick();
  // Fires the event of the stored state (on when it is 1) and nothing else: no knob, label, tint or
  // store. The game calls it at launch for the switches whose choice must hold before their panel is
  // ever opened (sound, vibration); the switch's own start-up still runs when the panel first opens.
  void ApplyStoredState();

 private:
  void switchToON();
  void switchToOFF();
  void SetState(bool on);

  glm::vec3 KnobDestination{0.0f};
  bool Built = false;
};

}  // namespace quorvel
