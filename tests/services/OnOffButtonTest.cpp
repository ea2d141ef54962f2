/*
 * Builds a settings panel with one switch and counts the on and off events it fires. In its first
 * frame the switch takes its state from the stored preference or the default, then sets labels and
 * tint, fires the matching event and slides the knob. A click is ignored until the knob is at an
 * end, so most tests step 40 frames before they click.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/services/OnOffButtonManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;

namespace {

constexpr const char* KEY = "TestSwitch";

// A settings panel holding one switch: the switch's object with its image, then the knob, the on
// label and the off label as its children.
class Switch : public testing_support::EngineTest {
 protected:
  OnOffButtonManager& Make(glm::vec3 knob, int defaultValue, std::optional<int> stored = std::nullopt) {
    if (stored) PlayerPrefs::SetInt(KEY, *stored);
    panel = &GameObject::Create("Settings");
    GameObject& s = GameObject::Create("Switch", &panel->transform());
    // The switch stays inactive until its image, children, key, default and listeners are in
    // place, so its start-up finds them complete.
    s.SetActive(false);
    image = &s.AddComponent<Image>();
    GameObject::Create("Knob", &s.transform()).transform().SetLocalPosition(knob);
    GameObject::Create("On", &s.transform());
    GameObject::Create("Off", &s.transform());
    OnOffButtonManager& b = s.AddComponent<OnOffButtonManager>();
    b.PlayerPrefKey = KEY;
    b.DefaultValue = defaultValue;
    b.EventActionOn.AddListener([this] { ++ons; });
    b.EventActionOff.AddListener([this] { ++offs; });
    s.SetActive(true);
    return b;
  }
  static float KnobX(const OnOffButtonManager& b) { return b.ImageCircle->transform().LocalPosition().x; }
  static int Stored() { return PlayerPrefs::GetInt(KEY, -1); }

  GameObject* panel = nullptr;
  Image* image = nullptr;
  int ons = 0, offs = 0;
};

}  // namespace

TEST_F(Switch, StartUpAppliesTheStoredStateAndFiresItsEventOnce) {
  struct Case {
    std::optional<int> stored;
    int defaultValue;
    bool on;
  };
  // Only a stored 1 means on. The 5 counts as off although the default is 1, and is rewritten as
  // 0.
  const Case cases[] = {{std::nullopt, 1, true}, {std::nullopt, 0, false}, {1, 0, true}, {0, 1, false}, {5, 1, false}};
  for (const Case& c : cases) {
    // Make writes the key only when given a value, so the state stored in the previous round would
    // otherwise hide the default.
    PlayerPrefs::DeleteKey(KEY);
    ons = offs = 0;
    OnOffButtonManager& b = Make({-40, 0, 0}, c.defaultValue, c.stored);
    EXPECT_EQ(ons + offs, 0) << "nothing before the first frame";
    Frames(40);
    const std::string what =
        "stored " + std::to_string(c.stored.value_or(-1)) + ", default " + std::to_string(c.defaultValue);
    EXPECT_EQ(ons, c.on ? 1 : 0) << what;
    EXPECT_EQ(offs, c.on ? 0 : 1) << what;
    EXPECT_EQ(Stored(), c.on ? 1 : 0) << what;
    EXPECT_EQ(b.TextOn->activeSelf(), c.on) << what;
    EXPECT_EQ(b.TextOff->activeSelf(), !c.on) << what;
    EXPECT_EQ(image->Tint, c.on ? b.GreenColor : b.RedColor) << what;
    EXPECT_NEAR(KnobX(b), c.on ? 40.0f : -40.0f, 0.1f) << what;
    Destroy(panel);
    Frames(1);
  }
}

TEST_F(Switch, KnobDesignedAtMinusOrPlusFortyGivesOnAtFortyAndOffAtMinusForty) {
  for (const float designed : {-40.0f, 40.0f}) {
    OnOffButtonManager& b = Make({designed, 7, 2}, 1);
    Frames(1);
    // The ends take their x from the size of the designed x, whatever its sign, and keep y and z:
    // -40 and 40 both give on at (40, 7, 2).
    EXPECT_EQ(b.OnPosition, glm::vec3(40, 7, 2)) << designed;
    EXPECT_EQ(b.OffPosition, glm::vec3(-40, 7, 2)) << designed;
    EXPECT_EQ(image->Tint, (Color{0.4196079f, 0.8784314f, 0.345098f, 1.0f}));
    Destroy(panel);
    Frames(1);
  }
}

TEST_F(Switch, ClickIsIgnoredUntilTheKnobRoundsToAnEndPosition) {
  OnOffButtonManager& b = Make({-40, 0, 0}, 1);
  Frames(10);  // on its way from -40 to +40
  b.OnButtonClick();
  EXPECT_EQ(Stored(), 1) << "ignored while the knob slides";
  Frames(30);
  EXPECT_NEAR(KnobX(b), 40.0f, 0.1f);

  // Halves round to the even neighbour before the exact comparison with the two ends.
  struct Case {
    float x;
    bool accepted;
  };
  // For example 39.5 and 40.5 both round to 40 and are accepted, while 38.5 gives 38, 41.5 gives
  // 42 and -40.6 gives -41, none of them an end.
  for (const Case c : {Case{39.5f, true}, Case{40.5f, true}, Case{40.49f, true}, Case{-39.5f, true}, Case{38.5f, false},
                       Case{41.5f, false}, Case{10.0f, false}, Case{-40.6f, false}}) {
    // A click toggles from the stored value, so writing 1 anew makes a stored 0 the sign of an
    // accepted click in each round.
    PlayerPrefs::SetInt(KEY, 1);
    b.ImageCircle->transform().SetLocalPosition({c.x, 0, 0});
    b.OnButtonClick();
    EXPECT_EQ(Stored(), c.accepted ? 0 : 1) << "knob at " << c.x;
    Frames(60);  // any slide started comes to rest
  }
}

TEST_F(Switch, TogglingOffAndOnFiresEachEventOnceAndLeavesOneStored) {
  OnOffButtonManager& b = Make({-40, 0, 0}, 1);
  Frames(40);
  // Start-up has already fired the on event once; from here on only clicks are counted.
  ons = offs = 0;
  b.OnButtonClick();
  EXPECT_EQ(offs, 1);
  EXPECT_EQ(Stored(), 0);
  Frames(40);
  EXPECT_NEAR(KnobX(b), -40.0f, 0.1f);
  b.OnButtonClick();
  Frames(40);
  EXPECT_EQ(ons, 1);
  EXPECT_EQ(offs, 1);
  EXPECT_EQ(Stored(), 1);
  EXPECT_NEAR(KnobX(b), 40.0f, 0.1f);
}

TEST_F(Switch, PanelClosedMidSlideLeavesTheSwitchUsableWhenItOpensAgain) {
  OnOffButtonManager& b = Make({-40, 0, 0}, 1);
  Frames(5);
  ASSERT_TRUE(b.Animator.IsSequenceRunning);
  panel->SetActive(false);
  EXPECT_FALSE(b.Animator.IsSequenceRunning) << "the stopped slide lets go of the busy flag";
  EXPECT_GT(std::abs(KnobX(b)), 1.0f) << "stopped part-way";
  Frames(3);
  panel->SetActive(true);
  // No frame runs between reopening and this check, so activation itself puts the knob at its end.
  // That is also what lets the click below be accepted at once.
  EXPECT_FLOAT_EQ(KnobX(b), 40.0f) << "the knob shows the state it was sliding to";
  b.OnButtonClick();
  EXPECT_EQ(Stored(), 0);
  Frames(40);
  EXPECT_NEAR(KnobX(b), -40.0f, 0.1f) << "the next slide runs";
  EXPECT_FALSE(b.Animator.IsSequenceRunning);
}
