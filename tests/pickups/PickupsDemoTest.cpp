/*
 * Checks the pick-up demo in two ways: in process, by stepping the loaded scene and reading the
 * holders' stacks, and from outside, by running the game binary and comparing its printed scene
 * listing and exit code. The first follows the ingots from the row onto the player and on to the
 * depot. The second sees them leave the list of root objects once they have been stacked.
 */
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "game/core/GameRegistration.h"
#include "game/pickups/Player.h"
#include "game/pickups/Stackable.h"
#include "game/pickups/StackableHolder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RunCommand.h"

using namespace engine;
using namespace quorvel;

namespace {

// An entry whose object no longer exists is listed as "(gone)", so a comparison fails with
// readable text.
std::vector<std::string> Names(const StackableHolder& holder) {
  std::vector<std::string> out;
  for (const auto& s : holder.currentStackables()) out.push_back(s ? s->gameObject()->Name : "(gone)");
  return out;
}

// The demo scene of the game's assets: a player walks along a row of five ingots, stacking them, to
// a depot that takes them over one at a time.
class PickupsDemo : public testing_support::EngineTest {
 protected:
  PickupsDemo() {
    // The scene file names the game's component types, so they are registered before it is loaded.
    RegisterGameTypes();
    scene = &SceneManager::LoadSceneFile("scenes/Pickups.json");
  }
  StackableHolder& HolderOf(const char* name) { return *scene->Find(name)->GetComponent<StackableHolder>(); }
  Scene* scene;
};

// Runs the game's command line and answers what it printed (stdout and stderr) and its exit code.
std::pair<std::string, int> RunQuorvel(const std::string& arguments) {
  // Each run gets its own data directory, so nothing saved by one run reaches the next. It has to
  // exist until the command has returned.
  const testing_support::TempDir data;
  return testing_support::RunCommand(std::string(QUORVEL_BINARY) + " --headless --data-dir " + data.Path().string() +
                                     " " + arguments + " 2>&1");
}

}  // namespace

TEST_F(PickupsDemo, ThePlayerStacksTheRowOfIngotsAndTheDepotTakesThemOverTopFirst) {
  GameObject& player = *scene->Find("Player");
  EXPECT_EQ(Player::Instance.Get(), player.GetComponent<Player>());

  // Stops at x 7.5, short of the walk's end at 10, to see the full stack before the depot takes
  // any of it. The limit of 600 frames ends the loop if the player never gets there.
  for (int frame = 0; frame < 600 && player.transform().Position().x < 7.5f; ++frame) Frames(1);
  EXPECT_EQ(Names(HolderOf("Player")), (std::vector<std::string>{"Ingot1", "Ingot2", "Ingot3", "Ingot4", "Ingot5"}));
  EXPECT_TRUE(Names(HolderOf("Depot")).empty());

  // Leaves time for the rest of the walk, five hand-overs and the last ingot's flight to its
  // place.
  Frames(120);
  EXPECT_EQ(player.transform().Position(), glm::vec3(10, 0, 0)) << "the walk ends at the depot";
  EXPECT_TRUE(Names(HolderOf("Player")).empty());
  const std::vector<std::string> depot = Names(HolderOf("Depot"));
  ASSERT_EQ(depot, (std::vector<std::string>{"Ingot5", "Ingot4", "Ingot3", "Ingot2", "Ingot1"}));
  for (size_t i = 0; i < depot.size(); ++i) {
    // Finding the ingot by this path also shows that it hangs under the depot's anchor. The fifth
    // one, at index 4, rests at 0.3 * 4 = 1.2.
    Transform& ingot = scene->Find("Depot/Stack/" + depot[i])->transform();
    EXPECT_EQ(ingot.LocalPosition(), glm::vec3(0, 0.3f * static_cast<float>(i), 0)) << depot[i];
    EXPECT_EQ(ingot.GetComponent<Stackable>()->currentHolder(), nullptr) << depot[i];
  }
}

// A scene outside the build list is printed with index -1, a listed one with its own index. After
// 300 frames the ingots are children of the depot's stack, so only Player and Depot remain as
// roots. A scene that cannot be opened gives exit code 2.
TEST(PickupsCommandLine, SceneFlagStartsFromTheDemoOutsideTheBuildListOrAListedScene) {
  struct Case {
    const char* arguments;
    std::string output;
    int code;
  } cases[] = {
      {"--frames 0 --scene Pickups",
       "scene -1 \"Pickups\" (active)\n  Player\n  Ingot1\n  Ingot2\n  Ingot3\n  Ingot4\n  Ingot5\n  Depot\n", 0},
      {"--frames 300 --scene Pickups", "scene -1 \"Pickups\" (active)\n  Player\n  Depot\n", 0},
      {"--frames 1 --scene ShopScene", "scene 1 \"ShopScene\" (active)\n  Shop\n", 0},
      {"--frames 1 --scene Nowhere",
       "quorvel: refused content: scenes/Nowhere.json: cannot be opened: No such file or directory\n", 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.arguments);
    const auto [output, code] = RunQuorvel(k.arguments);
    EXPECT_EQ(output, k.output);
    EXPECT_EQ(code, k.code);
  }
}
