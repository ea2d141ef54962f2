/*
 * Drives item pick-up through real physics frames: scenes are put together from JSON text, a
 * Collector is attached to a player after loading, and the trigger calls of the next frame do the
 * collecting. Results are read from the inventory, the stored preferences, the audio source and
 * whether the item still exists. Load has to come before Collecting and Object, which look names
 * up in the scene loaded last.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefStore.h"
#include "game/pickups/AbstractPlayerTrigger.h"
#include "game/progression/InventoryManager.h"
#include "game/services/AudioManager.h"
#include "tests/pickups/PickupScene.h"

using namespace engine;
using namespace quorvel;

namespace {

// Collects what its trigger calls report, as a player's subclass would.
class Collector : public AbstractPlayerTrigger {
 public:
  int touches = 0;
  void OnTriggerEnter(Collider& other) override {
    ++touches;
    // The count is taken before the base call, which does the collecting, so touches also includes
    // contacts that take nothing.
    BaseTriggerEnter(other);
  }
};

// Players with a capsule at the origin, an inventory and an audio manager with the "claim" sound on
// a loopback output, so that a played sound really plays.
class Collectibles : public testing_support::PickupScene {
 protected:
  Collectibles() {
    EXPECT_TRUE(Runtime->Service<AudioSystem>().UseLoopback());
    // The base fixture has made Dir the asset root, so the clip that AUDIO names must lie beneath
    // it.
    std::filesystem::create_directories(Dir / "sounds");
    std::filesystem::copy(std::filesystem::path(QUORVEL_ASSETS_DIR) / "sounds/claim.wav", Dir / "sounds/claim.wav");
    // The preferences live in this fixture's own temporary directory: each test starts with none,
    // but they outlast the Load calls within a test.
    Runtime->Service<PreferenceService>().Use(PrefStore::Open(prefs.Path()));
  }

  static std::string Player(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "CapsuleCollider", "center": [0, 1, 0]}]})";
  }
  // Empty fields leave out the Collectible component and give a bare trigger. Otherwise the text
  // is spliced in after the type, so it must be comma-separated JSON members without a comma at
  // either end.
  static std::string Coin(const std::string& fields,
                          const std::string& collider = R"("type": "BoxCollider", "isTrigger": true)") {
    return R"({"name": "Coin", "position": [0, 0.5, 0], "components": [{)" + collider + "}" +
           (fields.empty() ? "" : R"(, {"type": "Collectible", )" + fields + "}") + "]}";
  }
  static constexpr const char* INVENTORY = R"({"name": "Inventory", "components": [{"type": "InventoryManager"}]})";
  static constexpr const char* AUDIO = R"({"name": "Audio", "components": [{"type": "AudioManager",
      "sounds": [{"name": "claim", "clip": "@sounds/claim.wav"}]}]})";

  Collector& Collecting(const std::string& player) { return Object(player).AddComponent<Collector>(); }
  // Needs a scene with AUDIO; its only sound, "claim", is the first entry read here.
  bool SoundPlaying() { return AudioManager::Instance->Sounds.front().Source->IsPlaying(); }
  int Amount(ResourceType t) { return InventoryManager::Instance->GetResourceAmmount(t); }

  testing_support::TempDir prefs;
};

}  // namespace

TEST_F(Collectibles, TouchingAnItemAddsItsValuePlaysItsSoundAndDestroysIt) {
  struct Case {
    const char* name;
    std::string fields;
    ResourceType type;
    int gained;
    bool sound;
  } cases[] = {
      {"gold with a sound", R"("value": 10, "resourceType": "GOLD", "soundName": "claim")", ResourceType::GOLD, 10,
       true},
      {"gems without a sound", R"("value": 3, "resourceType": "GEMS")", ResourceType::GEMS, 3, false},
      {"a sound the audio manager lacks", R"("value": 7, "resourceType": "ENERGY", "soundName": "ding")",
       ResourceType::ENERGY, 7, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Load({INVENTORY, AUDIO, Player("P"), Coin(k.fields)});
    // Gains are measured from the stored amount, because the store is not reset between cases: a
    // second GOLD case would start from 10, not 0.
    const int before = PlayerPrefs::GetInt(InventoryManager::Instance->GetResourcePPrefKey(k.type), 0);
    Collector& collector = Collecting("P");
    // A Ref rather than a plain reference, since the item is destroyed during the frame and the
    // Ref then tests false.
    const Ref<GameObject> coin = &Object("Coin");
    Frames(1);
    EXPECT_EQ(collector.touches, 1);
    EXPECT_EQ(Amount(k.type), before + k.gained);
    EXPECT_EQ(PlayerPrefs::GetInt(InventoryManager::Instance->GetResourcePPrefKey(k.type), 0), before + k.gained)
        << "stored at once";
    // "ding" is not among the audio manager's sounds, so the third case still gains 7 but stays
    // silent.
    EXPECT_EQ(SoundPlaying(), k.sound);
    EXPECT_FALSE(coin);
  }
}

// Both players stand at the origin and overlap the coin in the same step. The second trigger call
// still arrives, yet the total is 5, not 10.
TEST_F(Collectibles, AnItemTouchedByTwoCollectorsInOneStepCountsOnce) {
  Load({INVENTORY, Player("P1"), Player("P2"), Coin(R"("value": 5, "resourceType": "GOLD")")});
  Collector& first = Collecting("P1");
  Collector& second = Collecting("P2");
  Frames(1);
  EXPECT_EQ(first.touches + second.touches, 2) << "both heard the item";
  EXPECT_EQ(Amount(ResourceType::GOLD), 5);
}

TEST_F(Collectibles, WithoutAnInventoryOrACollectibleNothingIsTaken) {
  Load({AUDIO, Player("P"), Coin(R"("value": 5, "resourceType": "GOLD", "soundName": "claim")")});
  Collector& collector = Collecting("P");
  // The second frame would show a repeated enter or a late pick-up.
  Frames(2);
  EXPECT_EQ(collector.touches, 1);
  EXPECT_TRUE(Named.at("Coin")) << "the item waits for an inventory to take it";
  EXPECT_FALSE(SoundPlaying());

  Load({INVENTORY, Player("P"), Coin("")});  // a plain trigger
  Collector& again = Collecting("P");
  Frames(2);
  EXPECT_EQ(again.touches, 1);
  EXPECT_TRUE(Named.at("Coin"));
  EXPECT_EQ(Amount(ResourceType::GOLD), 0);
}
