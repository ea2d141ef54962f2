/*
 * Tests the bomb's rules with a small scene built by hand: who is in range, which way it moves,
 * what it shows and when it ends the level. Tests put units in range by calling TriggerIn
 * themselves, then step frames and read position, tints, materials, pulses and reports. The lines
 * lie at z = -10 and z = 10, so progress is (z + 10) / 20. Reinit is the way back to the starting
 * state, and tests that run several cases call it before each one.
 */
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/AnalyticsReport.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PublisherKit.h"
#include "engine/platform/headless/RecordingHapticBackend.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/bomb/Bomb.h"
#include "game/core/GameManager.h"
#include "game/ui/UILevelProgress.h"
#include "game/units/UnitsManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestUnit.h"

using namespace engine;
using namespace quorvel;
using namespace testing_support;

namespace {

// In units per second: 60 frames carry the bomb two units, so 30 frames carry it one.
constexpr float SPEED = 2.0f;

// A bomb at the origin between the player's line at z = -10 and the computer's at z = 10, with its
// body, circle and halo, and a game manager to end the level.
class BombFixture : public testing_support::EngineTest {
 protected:
  BombFixture() {
    game = &GameObject::Create("Game", nullptr).AddComponent<GameManager>();
    registry = &GameObject::Create("Registry", nullptr).AddComponent<UnitsManager>();
    GameObject& field = GameObject::Create("Field", nullptr);
    GameObject& playerLine = GameObject::Create("PlayerLine", &field.transform());
    playerLine.transform().SetPosition({0, 0, -10});
    GameObject& enemyLine = GameObject::Create("EnemyLine", &field.transform());
    enemyLine.transform().SetPosition({0, 0, 10});
    GameObject& object = GameObject::Create("Bomb", &field.transform());
    bomb = &object.AddComponent<Bomb>();
    GameObject& body = GameObject::Create("Body", &object.transform());
    renderer = &body.AddComponent<MeshRenderer>();
    circle = &GameObject::Create("Circle", &object.transform()).AddComponent<Image>();
    halo = &GameObject::Create("Halo", &object.transform()).AddComponent<Image>();
    // The loop goes through the addresses of the three pointer members, so each one is set to its
    // own new material.
    for (Material** m : {&playerMaterial, &enemyMaterial, &neutralMaterial}) {
      materials.push_back(std::make_unique<Material>());
      *m = materials.back().get();
    }
    SetField(*bomb, "MoveSpeed", SPEED);
    SetField(*bomb, "PlayerFinishLine", Ref<Transform>(&playerLine.transform()));
    SetField(*bomb, "EnemyFinishLine", Ref<Transform>(&enemyLine.transform()));
    SetField(*bomb, "BombObject", Ref<GameObject>(&body));
    SetField(*bomb, "Circle", Ref<Image>(circle));
    SetField(*bomb, "Halo", Ref<Image>(halo));
    SetField(*bomb, "PlayerMaterial", Ref<Material>(playerMaterial));
    SetField(*bomb, "EnemyMaterial", Ref<Material>(enemyMaterial));
    SetField(*bomb, "NeutralMaterial", Ref<Material>(neutralMaterial));
    SetField(*registry, "Bomb", Ref<Bomb>(bomb));
    // The first frame runs only after the fields are set, so the bomb has its lines, images and
    // materials when it is first updated.
    Frames(1);
  }

  float Z() const { return bomb->transform().Position().z; }
  // Answers null unless the renderer holds exactly one material, so a body still carrying a
  // two-material list never passes for one that took a side's material.
  Material* Body() const { return renderer->Materials.size() == 1 ? renderer->Materials[0].Get() : nullptr; }
  // Counts over the whole recording, so a test that expects one new pulse has to compare with a
  // count taken earlier.
  size_t MediumPulses() const {
    size_t n = 0;
    for (HapticPulse p : Runtime->Service<PlatformServices>().Recorder()->Pulses()) n += p == HapticPulse::Medium;
    return n;
  }
  // Puts `count` fresh units of a side in the bomb's range.
  void InRange(TEAM team, int count) {
    // Units go into the registry as well as the range, because the end of the level is checked by
    // the registry becoming empty.
    for (int i = 0; i < count; ++i) {
      TestUnit& u = MakeUnit(team);
      registry->AddUnit(&u);
      bomb->TriggerIn(&u);
    }
  }

  GameManager* game;
  UnitsManager* registry;
  Bomb* bomb;
  MeshRenderer* renderer;
  Image *circle, *halo;
  // Owns the materials that the raw pointers below and the bomb's fields refer to. Each is held by
  // unique_ptr, so its address stays the same while the vector grows.
  std::vector<std::unique_ptr<Material>> materials;
  Material *playerMaterial, *enemyMaterial, *neutralMaterial;
};

}  // namespace

TEST_F(BombFixture, StartsAtOneHalfWithTheGameManagersColours) {
  EXPECT_FLOAT_EQ(bomb->CurrentProgress(), 0.5f);
  EXPECT_FLOAT_EQ(bomb->MoveSpeed(), SPEED);
  EXPECT_FALSE(bomb->ReachedFinishLine());
  // The circle takes its colour from the game manager, the halo from the bomb's own field.
  EXPECT_EQ(circle->Tint, game->NEUTRAL_COLOR());
  EXPECT_EQ(halo->Tint, bomb->HaloNeutralColor);
}

// Moving and leading are separate rules. The bomb moves only when one side is alone in range,
// while the winning team is the side with more units: 1 against 3 stands still in neutral colours,
// yet the computer is winning. Equal numbers, or nobody, give no winner.
TEST_F(BombFixture, WhoStandsInRangeDecidesDirectionColoursAndBody) {
  struct Row {
    int player, ai;
    float direction;
    Color circle;
    Color halo;
    Material* body;  // null: the body keeps what it had
    std::optional<TEAM> winning;
  };
  const GameManager& g = *game;
  const Row rows[] = {
      {1, 0, -1, g.PLAYER_COLOR(), bomb->HaloPlayerColor, playerMaterial, TEAM::PLAYER},
      {0, 2, 1, g.ENEMY_COLOR(), bomb->HaloEnemyColor, enemyMaterial, TEAM::AI},
      {1, 3, 0, g.NEUTRAL_COLOR(), bomb->HaloNeutralColor, neutralMaterial, TEAM::AI},
      {2, 2, 0, g.NEUTRAL_COLOR(), bomb->HaloNeutralColor, neutralMaterial, std::nullopt},
      {4, 1, 0, g.NEUTRAL_COLOR(), bomb->HaloNeutralColor, neutralMaterial, TEAM::PLAYER},
      {0, 0, 0, g.NEUTRAL_COLOR(), bomb->HaloNeutralColor, nullptr, std::nullopt},
  };
  for (const Row& row : rows) {
    // The last row's units must go and the bomb must return to the origin, or the distance and the
    // counts would carry over into this row.
    registry->RemoveAllUnits();
    bomb->Reinit();
    // This has to follow Reinit, which puts the neutral material on the body.
    renderer->SetMaterials({playerMaterial, enemyMaterial});  // so that "unchanged" shows
    InRange(TEAM::PLAYER, row.player);
    InRange(TEAM::AI, row.ai);
    EXPECT_EQ(bomb->GetCurrentlyWinningTeam(), row.winning) << row.player << " against " << row.ai;
    Frames(30);
    EXPECT_NEAR(Z(), row.direction * SPEED * 30 * testing_support::FRAME, 1e-4) << row.player << " against " << row.ai;
    EXPECT_EQ(circle->Tint, row.circle) << row.player << " against " << row.ai;
    EXPECT_EQ(halo->Tint, row.halo) << row.player << " against " << row.ai;
    if (row.body) {
      EXPECT_EQ(Body(), row.body) << row.player << " against " << row.ai;
    } else {
      EXPECT_EQ(renderer->Materials.size(), 2u) << "nobody in range leaves the body as it was";
    }
    // One player unit for 30 frames takes the bomb to z = -1, which is progress 0.45.
    EXPECT_NEAR(bomb->CurrentProgress(), (Z() + 10) / 20, 1e-6);
  }
}

TEST_F(BombFixture, RangeRefusesTheDeadAndDuplicatesAndForgetsUnitsThatLeave) {
  TestUnit& u = MakeUnit(TEAM::PLAYER);
  TestUnit& dead = MakeUnit(TEAM::AI);
  dead.Die();
  bomb->TriggerIn(&u);
  bomb->TriggerIn(&u);
  bomb->TriggerIn(&dead);
  bomb->TriggerIn(nullptr);
  ASSERT_EQ(bomb->UnitsInRange().size(), 1u);
  EXPECT_TRUE(bomb->IsUnitNearBomb(&u));
  EXPECT_FALSE(bomb->IsUnitNearBomb(&dead));
  bomb->TriggerOut(nullptr);
  // One exit is enough although the unit was reported twice, so entries are not counted per unit.
  bomb->TriggerOut(&u);
  EXPECT_TRUE(bomb->UnitsInRange().empty());
  EXPECT_FALSE(bomb->GetCurrentlyWinningTeam());
}

TEST_F(BombFixture, AUnitThatDiesInRangeLeavesItAtOnce) {
  InRange(TEAM::PLAYER, 1);
  InRange(TEAM::AI, 1);
  Unit* enemy = registry->AIUnits().front().Get();
  // At one against one nobody leads. The death alone must make it one to nil, since no frame runs
  // before the checks.
  enemy->Die();
  EXPECT_FALSE(bomb->IsUnitNearBomb(enemy));
  EXPECT_EQ(bomb->GetCurrentlyWinningTeam(), TEAM::PLAYER);
}

TEST_F(BombFixture, EachLineEndsTheLevelOnceUntilReinit) {
  struct Line {
    float z;
    float progress;
    TEAM pusher;  // who keeps pushing past the line
  };
  for (const Line& line : {Line{-10, 0, TEAM::PLAYER}, Line{10, 1, TEAM::AI}}) {
    bomb->Reinit();
    // Both passes add to the same recording, so each takes its own starting count.
    const size_t pulses = MediumPulses();
    // The bomb is set right on the line with units still pushing outwards. If it moved before
    // testing the line, the position check below would find it beyond.
    bomb->transform().SetPosition({0, 0, line.z});
    InRange(line.pusher, 2);
    Frames(1);
    EXPECT_TRUE(bomb->ReachedFinishLine()) << line.z;
    EXPECT_TRUE(game->LevelEnd());
    EXPECT_FLOAT_EQ(bomb->CurrentProgress(), line.progress);
    EXPECT_FLOAT_EQ(Z(), line.z) << "the frame that reaches a line does not move the bomb";
    EXPECT_TRUE(bomb->UnitsInRange().empty());
    EXPECT_TRUE(registry->PlayerUnits().empty() && registry->AIUnits().empty()) << "the level end removes every unit";
    EXPECT_EQ(MediumPulses(), pulses + 1);

    InRange(line.pusher, 1);  // a unit that walks in later changes nothing
    Frames(60);
    EXPECT_FLOAT_EQ(Z(), line.z);
    EXPECT_FLOAT_EQ(bomb->CurrentProgress(), line.progress);
    EXPECT_EQ(MediumPulses(), pulses + 1) << "the level ends once per run";
  }
  // Counted after both passes, so one win and one loss show that each line sent its own report and
  // none was sent twice.
  size_t won = 0, lost = 0;
  for (const AnalyticsReport& r : Platform::Publisher().Reports()) {
    won += r.Event == AnalyticsEvent::LevelCompleted;
    lost += r.Event == AnalyticsEvent::LevelFailed;
  }
  EXPECT_EQ(won, 1u) << "the player's line wins";
  EXPECT_EQ(lost, 1u) << "the computer's line loses";
  bomb->Reinit();
  EXPECT_FALSE(bomb->ReachedFinishLine());
  EXPECT_EQ(bomb->transform().Position(), glm::vec3(0));
  EXPECT_TRUE(bomb->UnitsInRange().empty());
  EXPECT_EQ(Body(), neutralMaterial);
}

TEST_F(BombFixture, ProgressGoesToTheBarEveryFrameAndHidingTakesTheBodyAway) {
  GameObject& bar = GameObject::Create("Bar", nullptr);
  auto& progress = bar.AddComponent<UILevelProgress>();
  // No field of the bomb is pointed at the bar; the bar only has to exist in the scene.
  progress.EnemyProgress = &GameObject::Create("Enemy", &bar.transform()).AddComponent<Image>();
  Frames(1);
  InRange(TEAM::AI, 1);
  Frames(60);  // two units of distance towards the computer's line
  // From the origin to z = 2 gives (2 + 10) / 20 = 0.6.
  EXPECT_NEAR(progress.EnemyProgress->FillAmount(), 0.6f, 1e-4);
  bomb->HideBomb();
  EXPECT_FALSE(renderer->gameObject()->activeSelf());
  bomb->Reinit();
  EXPECT_TRUE(renderer->gameObject()->activeSelf());
}

TEST_F(BombFixture, ABodyGivenLaterTakesTheSideMaterialOnItsOwnRenderer) {
  InRange(TEAM::PLAYER, 1);
  Frames(2);
  ASSERT_EQ(Body(), playerMaterial);
  GameObject& other = GameObject::Create("OtherBody", &bomb->transform());
  MeshRenderer& otherRenderer = other.AddComponent<MeshRenderer>();
  // The body is swapped before Reinit, so both the neutral material and the computer's must go to
  // the new renderer. A renderer remembered from the first body would change the old one instead.
  SetField(*bomb, "BombObject", Ref<GameObject>(&other));
  registry->RemoveAllUnits();
  bomb->Reinit();
  InRange(TEAM::AI, 1);
  Frames(2);
  ASSERT_EQ(otherRenderer.Materials.size(), 1u);
  EXPECT_EQ(otherRenderer.Materials[0].Get(), enemyMaterial);
  EXPECT_EQ(Body(), playerMaterial) << "the body left behind keeps what it had";
}
