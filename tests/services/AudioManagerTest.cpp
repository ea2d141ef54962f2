/*
 * Checks AudioManager on a loopback output, so that tests can ask a source whether it is playing.
 * A manager comes from the game's template or is built in code with chosen records, and its
 * sources exist as soon as it is active. The sound switch is read from the preferences in the
 * first frame, so a test that expects a sound steps one frame before it calls Play.
 */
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

// The template test compares this list with the manager's records index by index, so the order
// counts as well as the spelling.
const char* const GAME_SOUNDS[] = {"unit_drawn",  "strike",         "shot",         "unit_death",
                                   "bomb_moving", "explosion",      "win_jingle",   "loss_jingle",
                                   "claim",       "upgrade_bought", "button_click", "button_refused"};

// The game's assets on a loopback output, so that sources really play.
class Audio : public testing_support::EngineTest {
 protected:
  Audio() {
    RegisterGameTypes();
    // EXPECT rather than ASSERT: a fatal assertion returns from its function, which GoogleTest
    // does not allow in a constructor.
    EXPECT_TRUE(Runtime->Service<AudioSystem>().UseLoopback());
  }

  AudioManager& FromTemplate() {
    GameObject& g = Instantiate(Runtime->Service<AssetDatabase>().LoadTemplate("templates/AudioManager.json"));
    return *g.GetComponent<AudioManager>();
  }

  Ref<AudioClipAsset> Clip(const std::string& name) {
    return &Runtime->Service<AssetDatabase>().Load<AudioClipAsset>("sounds/" + name + ".wav");
  }

  // A manager made in code with `records` in place before it is created.
  AudioManager& WithSounds(std::vector<Sound> records) {
    GameObject& g = GameObject::Create("AudioManager");
    // While the object is inactive the new component's start-up is held back. Activation then
    // finds Sounds already filled and makes one source per record; with an active object it would
    // run on an empty list.
    g.SetActive(false);
    AudioManager& m = g.AddComponent<AudioManager>();
    m.Sounds = std::move(records);
    g.SetActive(true);
    return m;
  }

  static Sound Record(std::string name, Ref<AudioClipAsset> clip, bool loop = false) {
    // Volume, pitch and their spreads keep the record's defaults, on which the bounds of the
    // spread test are based.
    Sound s;
    s.Name = std::move(name);
    s.Clip = clip;
    s.Loop = loop;
    return s;
  }

  static int PlayingCount(const AudioManager& m) {
    return static_cast<int>(std::count_if(m.Sounds.begin(), m.Sounds.end(),
                                          [](const Sound& s) { return s.Source && s.Source->IsPlaying(); }));
  }
};

}  // namespace

TEST_F(Audio, TemplateGivesEveryGameSoundItsOwnSourceWithItsClipLoopAndTheManagersGroup) {
  AudioManager& m = FromTemplate();
  // Fatal, because the loop below indexes GAME_SOUNDS by the manager's count and a longer template
  // would read past its end.
  ASSERT_EQ(m.Sounds.size(), std::size(GAME_SOUNDS));
  EXPECT_EQ(m.gameObject()->GetComponents<AudioSource>().size(), m.Sounds.size());
  for (size_t i = 0; i < m.Sounds.size(); ++i) {
    const Sound& s = m.Sounds[i];
    EXPECT_EQ(s.Name, GAME_SOUNDS[i]);
    ASSERT_TRUE(s.Source) << s.Name;
    EXPECT_EQ(s.Source->gameObject(), m.gameObject());
    EXPECT_EQ(s.Source->Clip(), s.Clip) << s.Name;
    EXPECT_EQ(s.Source->Loop(), s.Loop) << s.Name;  // nothing the game plays loops: Play cannot be undone
    EXPECT_EQ(s.Source->OutputMixerGroup(), m.MixerGroup) << s.Name;
    for (size_t j = 0; j < i; ++j) EXPECT_NE(m.Sounds[j].Source, s.Source) << "sources are never shared";
  }
}

TEST_F(Audio, SwitchIsReadFromTheStoreBeforeTheFirstFrameAndPlayIsSilentUntilThen) {
  struct Case {
    std::optional<int> stored;
    bool on;
  };
  // An absent key means on and 0 means off; the 7 shows that a stored value other than 1 also
  // counts as on.
  for (const Case c : {Case{std::nullopt, true}, Case{0, false}, Case{1, true}, Case{7, true}}) {
    if (c.stored)
      PlayerPrefs::SetInt("Sound", *c.stored);
    else
      PlayerPrefs::DeleteKey("Sound");
    AudioManager& m = WithSounds({Record("claim", Clip("claim"))});
    EXPECT_FALSE(m.IsSoundActivated);
    m.Play("claim");
    EXPECT_FALSE(m.Sounds[0].Source->IsPlaying()) << "silent before the first frame";
    Frames(1);
    EXPECT_EQ(m.IsSoundActivated, c.on) << "stored " << c.stored.value_or(-1);
    // The old manager has to be gone before the next round, or the new one would be a duplicate
    // beside a living first.
    Destroy(m.gameObject());
    Frames(1);
  }
}

TEST_F(Audio, SpreadOfVolumeAndPitchStaysWithinItsBoundsOverManyPlays) {
  AudioManager& m = WithSounds({Record("tap", Clip("button_click"))});  // the defaults: 0.75 and 1, spread 0.1
  Frames(1);
  float volumeLow = 1, volumeHigh = 0, pitchLow = 3, pitchHigh = 0;
  // If the draw is uniform, each end zone checked below is a twentieth of the range, so 2000 plays
  // practically cannot miss it.
  for (int i = 0; i < 2000; ++i) {
    m.Play("tap");
    const AudioSource& s = *m.Sounds[0].Source;
    volumeLow = std::min(volumeLow, s.Volume());
    volumeHigh = std::max(volumeHigh, s.Volume());
    pitchLow = std::min(pitchLow, s.Pitch());
    pitchHigh = std::max(pitchHigh, s.Pitch());
  }
  // A spread of 0.1 is the full width, half to each side: volume runs from 0.75 * 0.95 = 0.7125 to
  // 0.75 * 1.05 = 0.7875. The 1e-6 allows for float rounding.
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
    EXPECT_TRUE(m.Sounds[0].Source->IsPlaying());
    // A count of one also shows that the second "hit" record stays silent.
    EXPECT_EQ(PlayingCount(m), 1);
  }
}

TEST_F(Audio, SwitchOffSilencesPlayButNotASoundAlreadyPlaying) {
  AudioManager& m = WithSounds({Record("hum", Clip("bomb_moving"), true), Record("claim", Clip("claim"))});
  Frames(1);
  m.Play("hum");
  m.DesactivateSound();
  // The fallback -1 is neither switch value, so an absent key cannot pass for a stored 0.
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);
  m.Play("claim");
  Seconds(2.5);  // longer than the hum's clip: it loops on
  EXPECT_TRUE(m.Sounds[0].Source->IsPlaying());
  EXPECT_FALSE(m.Sounds[1].Source->IsPlaying());

  m.ActivateSound();
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 1);
  m.Play("claim");
  EXPECT_TRUE(m.Sounds[1].Source->IsPlaying());
}

TEST_F(Audio, ADuplicateManagerLeavesTheFirstWithOneSourcePerRecord) {
  AudioManager& first = WithSounds({Record("hum", Clip("bomb_moving"), true)});
  Frames(1);
  first.Play("hum");
  const Ref<AudioSource> hum = first.Sounds[0].Source;
  AudioManager& second = WithSounds({Record("hum", Clip("bomb_moving"), true)});
  EXPECT_EQ(AudioManager::Instance.Get(), &first);
  EXPECT_EQ(first.gameObject()->GetComponents<AudioSource>().size(), 1u);
  EXPECT_EQ(first.Sounds[0].Source, hum) << "the playing loop stays within reach";
  // The reference `second` dangles once the duplicate is destroyed; a Ref can still be tested and
  // then reads as empty.
  Ref<GameObject> duplicate(second.gameObject());
  Frames(1);
  EXPECT_FALSE(duplicate);
  EXPECT_TRUE(hum->IsPlaying());
}
