#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameRegistration.h"
#include "game/services/AudioManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;

namespace {

const char* const GAME_SOUNDS[] = {"unit_drawn",  "strike",         "shot",         "unit_death",
                                   "bomb_moving", "explosion",      "win_jingle",   "loss_jingle",
                                   "claim",       "upgrade_bought", "button_click", "button_refused"};

// The game's assets on a loopback output, so that sources really play.
class Audio : public testing_support::EngineTest {
 protected:
  Audio() {
    RegisterGameTypes();
    EXPECT_TRUE(engine->Service<AudioSystem>().UseLoopback());
  }

  AudioManager& FromTemplate() {
    GameObject& g = Instantiate(engine->Service<AssetDatabase>().LoadTemplate("templates/AudioManager.json"));
    return *g.GetComponent<AudioManager>();
  }

  Ref<AudioClipAsset> Clip(const std::string& name) {
    return &engine->Service<AssetDatabase>().Load<AudioClipAsset>("sounds/" + name + ".wav");
  }

  // A manager made in code with `records` in place before it is created.
  AudioManager& WithSounds(std::vector<Sound> records) {
    GameObject& g = GameObject::Create("AudioManager");
    g.SetActive(false);
    AudioManager& m = g.AddComponent<AudioManager>();
    m.sounds = std::move(records);
    g.SetActive(true);
    return m;
  }

  static Sound Record(std::string name, Ref<AudioClipAsset> clip, bool loop = false) {
    Sound s;
    s.name = std::move(name);
    s.clip = clip;
    s.loop = loop;
    return s;
  }

  static int PlayingCount(const AudioManager& m) {
    return static_cast<int>(std::count_if(m.sounds.begin(), m.sounds.end(),
                                          [](const Sound& s) { return s.source && s.source->IsPlaying(); }));
  }
};

}  // namespace

TEST_F(Audio, TemplateGivesEveryGameSoundItsOwnSourceWithItsClipLoopAndTheManagersGroup) {
  AudioManager& m = FromTemplate();
  ASSERT_EQ(m.sounds.size(), std::size(GAME_SOUNDS));
  EXPECT_EQ(m.gameObject()->GetComponents<AudioSource>().size(), m.sounds.size());
  for (size_t i = 0; i < m.sounds.size(); ++i) {
    const Sound& s = m.sounds[i];
    EXPECT_EQ(s.name, GAME_SOUNDS[i]);
    ASSERT_TRUE(s.source) << s.name;
    EXPECT_EQ(s.source->gameObject(), m.gameObject());
    EXPECT_EQ(s.source->Clip(), s.clip) << s.name;
    EXPECT_EQ(s.source->Loop(), s.loop) << s.name;  // nothing the game plays loops: Play cannot be undone
    EXPECT_EQ(s.source->OutputMixerGroup(), m.mixerGroup) << s.name;
    for (size_t j = 0; j < i; ++j) EXPECT_NE(m.sounds[j].source, s.source) << "sources are never shared";
  }
}

TEST_F(Audio, SwitchIsReadFromTheStoreBeforeTheFirstFrameAndPlayIsSilentUntilThen) {
  struct Case {
    std::optional<int> stored;
    bool on;
  };
  for (const Case c : {Case{std::nullopt, true}, Case{0, false}, Case{1, true}, Case{7, true}}) {
    if (c.stored)
      PlayerPrefs::SetInt("Sound", *c.stored);
    else
      PlayerPrefs::DeleteKey("Sound");
    AudioManager& m = WithSounds({Record("claim", Clip("claim"))});
    EXPECT_FALSE(m.isSoundActivated);
    m.Play("claim");
    EXPECT_FALSE(m.sounds[0].source->IsPlaying()) << "silent before the first frame";
    Frames(1);
    EXPECT_EQ(m.isSoundActivated, c.on) << "stored " << c.stored.value_or(-1);
    Destroy(m.gameObject());
    Frames(1);
  }
}

TEST_F(Audio, SpreadOfVolumeAndPitchStaysWithinItsBoundsOverManyPlays) {
  AudioManager& m = WithSounds({Record("tap", Clip("button_click"))});  // the defaults: 0.75 and 1, spread 0.1
  Frames(1);
  float volumeLow = 1, volumeHigh = 0, pitchLow = 3, pitchHigh = 0;
  for (int i = 0; i < 2000; ++i) {
    m.Play("tap");
    const AudioSource& s = *m.sounds[0].source;
    volumeLow = std::min(volumeLow, s.Volume());
    volumeHigh = std::max(volumeHigh, s.Volume());
    pitchLow = std::min(pitchLow, s.Pitch());
    pitchHigh = std::max(pitchHigh, s.Pitch());
  }
  EXPECT_GE(volumeLow, 0.75f * 0.95f - 1e-6f);
  EXPECT_LE(volumeHigh, 0.75f * 1.05f + 1e-6f);
  EXPECT_GE(pitchLow, 0.95f - 1e-6f);
  EXPECT_LE(pitchHigh, 1.05f + 1e-6f);
  // The spread is used: both ends are nearly reached.
  EXPECT_LT(volumeLow, 0.75f * 0.955f);
  EXPECT_GT(volumeHigh, 0.75f * 1.045f);
  EXPECT_LT(pitchLow, 0.955f);
  EXPECT_GT(pitchHigh, 1.045f);
}

TEST_F(Audio, OfTwoRecordsWithOneNameTheFirstPlaysAndARepeatRestartsItsOneSource) {
  AudioManager& m =
      WithSounds({Record("hit", Clip("strike")), Record("hit", Clip("shot")), Record("other", Clip("claim"))});
  Frames(1);
  m.Play("nothing of that name");
  m.Play("Hit");  // names are compared exactly
  EXPECT_EQ(PlayingCount(m), 0);
  for (int i = 0; i < 3; ++i) {
    m.Play("hit");
    Frames(1);
    EXPECT_TRUE(m.sounds[0].source->IsPlaying());
    EXPECT_EQ(PlayingCount(m), 1);
  }
}

TEST_F(Audio, SwitchOffSilencesPlayButNotASoundAlreadyPlaying) {
  AudioManager& m = WithSounds({Record("hum", Clip("bomb_moving"), true), Record("claim", Clip("claim"))});
  Frames(1);
  m.Play("hum");
  m.DesactivateSound();
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);
  m.Play("claim");
  Seconds(2.5);  // longer than the hum's clip: it loops on
  EXPECT_TRUE(m.sounds[0].source->IsPlaying());
  EXPECT_FALSE(m.sounds[1].source->IsPlaying());

  m.ActivateSound();
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 1);
  m.Play("claim");
  EXPECT_TRUE(m.sounds[1].source->IsPlaying());
}

TEST_F(Audio, ADuplicateManagerLeavesTheFirstWithOneSourcePerRecord) {
  AudioManager& first = WithSounds({Record("hum", Clip("bomb_moving"), true)});
  Frames(1);
  first.Play("hum");
  const Ref<AudioSource> hum = first.sounds[0].source;
  AudioManager& second = WithSounds({Record("hum", Clip("bomb_moving"), true)});
  EXPECT_EQ(AudioManager::instance.Get(), &first);
  EXPECT_EQ(first.gameObject()->GetComponents<AudioSource>().size(), 1u);
  EXPECT_EQ(first.sounds[0].source, hum) << "the playing loop stays within reach";
  Ref<GameObject> duplicate(second.gameObject());
  Frames(1);
  EXPECT_FALSE(duplicate);
  EXPECT_TRUE(hum->IsPlaying());
}
