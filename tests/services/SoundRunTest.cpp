#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/headless/InputScript.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameRegistration.h"
#include "game/services/AudioManager.h"
#include "tests/audio/CapturedMix.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;
using audiotest::PeakBetween;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// A switch of the settings panel as the HUD scene lays it out: track image, button, knob and labels.
std::string SwitchObject(const std::string& name, const std::string& key, float y, const std::string& on,
                         const std::string& off) {
  const std::string self = "Canvas/Settings/" + name;
  return R"({"name": ")" + name + R"(", "rect": {"sizeDelta": [160, 80]}, "position": [0, )" + std::to_string(y) +
         R"(, 0], "components": [
      {"type": "Image"},
      {"type": "Button", "onClick": [{"target": ")" +
         self + R"(", "component": "OnOffButtonManager", "method": "OnButtonClick"}]},
      {"type": "OnOffButtonManager", "playerPrefKey": ")" +
         key + R"(", "defaultValue": 1,
       "eventActionOn": [{"target": "HUD", "component": "UIManager", "method": ")" +
         on + R"("}],
       "eventActionOff": [{"target": "HUD", "component": "UIManager", "method": ")" +
         off + R"("}]}],
    "children": [{"name": "Knob", "rect": {"sizeDelta": [60, 60]}, "position": [-40, 0, 0]},
                 {"name": "On", "rect": {}}, {"name": "Off", "rect": {}}]})";
}

std::string PlayButton(const std::string& name, float y, const std::string& sound) {
  return R"({"name": ")" + name + R"(", "rect": {"sizeDelta": [200, 100]}, "position": [0, )" + std::to_string(y) +
         R"(, 0], "components": [{"type": "Image"}, {"type": "Button", "onClick": [
      {"target": "AudioManager", "component": "AudioManager", "method": "Play", "argument": ")" +
         sound + R"("}]}]})";
}

// The game's sounds and audio manager beside a HUD scene whose buttons play sounds and whose settings
// panel holds the sound and vibration switches, on a 540x960 screen (canvas scale 0.5: a canvas point
// (x, y) is at screen pixel (270 + x / 2, 480 + y / 2)).
class SoundRun : public testing_support::EngineTest {
 protected:
  SoundRun() {
    RegisterGameTypes();
    EXPECT_TRUE(Runtime->Service<AudioSystem>().UseLoopback());
    const std::filesystem::path assets = QUORVEL_ASSETS_DIR;
    std::filesystem::copy(assets / "sounds", dir / "sounds");
    std::filesystem::create_directories(dir / "templates");
    std::filesystem::copy(assets / "templates/AudioManager.json", dir / "templates/AudioManager.json");
    std::filesystem::copy(assets / "audio", dir / "audio");
    Runtime->Service<AssetDatabase>().SetRoot(dir.Path());
    WriteFile(dir / "scenes/Hud.json",
              R"({"type": "Scene", "objects": [
      {"name": "HUD", "components": [{"type": "UIManager"}]},
      {"instance": "@templates/AudioManager.json", "name": "AudioManager"},
      {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
        )" + PlayButton("ClaimButton", 400, "claim") +
                  ",\n" + PlayButton("WinButton", 200, "win_jingle") + R"(,
        {"name": "Settings", "rect": {}, "children": [
          )" + SwitchObject("SoundSwitch", "Sound", -400, "SetSoundOn", "SetSoundOff") +
                  ",\n" + SwitchObject("VibrationSwitch", "Vibration", -600, "SetHapticOn", "SetHapticOff") + "]}]}]}");
    SceneManager::SetBuildList({"scenes/Hud.json"});
  }
  ~SoundRun() override { Haptics::SetEnabled(true); }

  // Loads the scene and plays `seconds` of frames fed by the input script.
  void Run(const std::string& script, double seconds) {
    SceneManager::LoadScene(0);
    std::string error;
    auto input = InputScript::Parse(script, "test", error);
    ASSERT_TRUE(input) << error;
    while (Runtime->GetClock().Time < seconds - 1e-9) {
      input->Feed(Runtime->GetInput(), Runtime->GetClock().Time + testing_support::FRAME);
      Frames(1);
    }
  }
  float Peak(double from, double to) { return PeakBetween(Runtime->Service<AudioSystem>().Captured(), from, to); }

  TempDir dir;
};

// Taps (down and up in one frame) at the claim button, the win button, then the sound switch, then the
// claim button again.
constexpr const char* TAPS = R"(
0.5 down 0 270 680
0.5 up 0 270 680
1.5 down 0 270 580
1.5 up 0 270 580
3.5 down 0 270 280
3.5 up 0 270 280
4.0 down 0 270 680
4.0 up 0 270 680
)";

// Above this a window is not silent; the sounds fade out, so their tails are quiet.
constexpr float HEARD = 1e-3f;

}  // namespace

TEST_F(SoundRun, WithSoundOnTheTappedSoundsPlayInOrderUntilTheSwitchTurnsThemOff) {
  PlayerPrefs::SetInt("Vibration", 0);
  Run(TAPS, 5.0);
  EXPECT_FALSE(Haptics::IsEnabled()) << "the vibration switch's start-up turned the haptics off";
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);

  EXPECT_EQ(Peak(0.0, 0.45), 0.0f) << "silence before the first tap";
  EXPECT_GT(Peak(0.5, 0.6), HEARD) << "the claim sound starts with its tap";
  EXPECT_GT(Peak(1.0, 1.1), HEARD);
  EXPECT_EQ(Peak(1.25, 1.45), 0.0f) << "the claim sound (0.66 s) is over before the next tap";
  EXPECT_GT(Peak(1.5, 1.6), HEARD) << "then the win jingle";
  EXPECT_GT(Peak(2.9, 3.0), HEARD) << "which lasts 1.56 s";
  EXPECT_EQ(Peak(3.15, 5.0), 0.0f) << "after the switch went off, the last tap plays nothing";
}

TEST_F(SoundRun, WithSoundOffNothingPlays) {
  PlayerPrefs::SetInt("Sound", 0);
  Run(TAPS, 3.4);  // the taps on the two play buttons only
  ASSERT_TRUE(AudioManager::Instance);
  EXPECT_FALSE(AudioManager::Instance->IsSoundActivated);
  EXPECT_TRUE(Haptics::IsEnabled());
  EXPECT_EQ(Peak(0.0, 3.4), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);
}
