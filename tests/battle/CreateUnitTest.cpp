/*
 * Tests how a unit comes into play from a template: payment, copying, placement on the navigation
 * mesh and the effect on enemy targets. The fixture builds the mesh first, then the managers and a
 * template, and the tests call the spawner through one helper. Player units draw on the shared
 * energy pool, so tests set it before creating them. The last test calls the mesh lookup directly,
 * without a spawner.
 */
#include <memory>
#include <optional>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Renderer.h"
#include "game/units/EnergyManager.h"
#include "game/units/NavMeshUtils.h"
#include "game/units/UnitsManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Spawner.h"
#include "tests/support/TestUnit.h"

using namespace engine;
using namespace quorvel;
using namespace testing_support;

namespace {

// Kept between the 30 and 100 used as energy below, so one case falls short, one pays exactly and
// one has change.
constexpr int COST = 40;

// A 40 by 40 navigation mesh around the origin, the registry, the energy pool, a holder for the
// units and a template of cost 40, turned a quarter about y, with two tier objects.
class Creation : public testing_support::EngineTest {
 protected:
  Creation() {
    RegisterTestUnit();
    GameObject& ground = GameObject::Create("Ground", nullptr);
    // The plane is 10 across, so a scale of 4 puts the edges of the mesh at 20 on either side of
    // the origin.
    ground.transform().SetLocalScale({4, 1, 4});
    ground.AddComponent<MeshRenderer>().Mesh = "Plane";
    EXPECT_TRUE(ground.AddComponent<NavMeshSurface>().BuildNavMesh());
    registry = &GameObject::Create("Registry", nullptr).AddComponent<UnitsManager>();
    energy = &GameObject::Create("Energy", nullptr).AddComponent<EnergyManager>();
    holder = &GameObject::Create("Units", nullptr).transform();
    spawner = &GameObject::Create("Spawner", nullptr).AddComponent<Spawner>();
    SetField(*spawner, "UnitsHolder", Ref<Transform>(holder));

    // The test owns the template; the spawner gets a plain pointer to it and copies it, so it has
    // to outlive the calls.
    unitTemplate = std::make_unique<GameObject>("Template");
    unitTemplate->transform().SetLocalEulerAngles({0, 90, 0});
    auto& unit = unitTemplate->AddComponent<TestUnit>();
    SetField(unit, "EnergyCost", COST);
    std::vector<Ref<GameObject>> tiers;
    for (const char* name : {"Tier0", "Tier1"})
      tiers.push_back(&unitTemplate->AddChild(std::make_unique<GameObject>(name)));
    SetField(unit, "TierObjects", tiers);
    Frames(1);
  }

  // The cast holds because the template carries a TestUnit, and a refused creation stays null
  // through it. Leaving `level` out lets the spawner choose the level.
  TestUnit* Create(TEAM team, glm::vec3 at = {0, 0, 0}, std::optional<int> level = std::nullopt) {
    return static_cast<TestUnit*>(spawner->CreateUnit(at, team, unitTemplate.get(), level));
  }

  UnitsManager* registry;
  EnergyManager* energy;
  Transform* holder;
  Spawner* spawner;
  std::unique_ptr<GameObject> unitTemplate;
};

}  // namespace

TEST_F(Creation, APlayerUnitIsPaidForAndRefusedWithoutEnoughEnergy) {
  struct Case {
    int energy;
    bool created;
    int left;
  };
  for (const Case& c : {Case{30, false, 30}, Case{COST, true, 0}, Case{100, true, 100 - COST}}) {
    energy->CurrentEnergy = c.energy;
    // Units from earlier cases stay registered, so each case compares with the count just before
    // it.
    const size_t before = registry->PlayerUnits().size();
    TestUnit* unit = Create(TEAM::PLAYER);
    EXPECT_EQ(unit != nullptr, c.created) << c.energy;
    EXPECT_EQ(energy->CurrentEnergy, c.left) << c.energy;
    EXPECT_EQ(registry->PlayerUnits().size(), before + (c.created ? 1 : 0));
  }
  // Three attempts, of which 40 and 100 energy succeeded and 30 did not, leave two children.
  EXPECT_EQ(holder->ChildCount(), 2u) << "nothing is copied for a refused unit";
}

TEST_F(Creation, AComputerUnitIsNeitherCheckedNorCharged) {
  energy->CurrentEnergy = 0;
  TestUnit* unit = Create(TEAM::AI);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(energy->CurrentEnergy, 0);
  EXPECT_EQ(unit->Team, TEAM::AI);
  EXPECT_TRUE(registry->ContainsUnit(unit));
  EXPECT_TRUE(registry->PlayerUnits().empty());
}

TEST_F(Creation, TheCopySitsUnderTheHolderWithTheTemplatesTurnAndIsInitialisedAtItsLevel) {
  energy->CurrentEnergy = 100;
  TestUnit* drawn = Create(TEAM::PLAYER, {3, 0, 4});
  TestUnit* levelled = Create(TEAM::AI, {-3, 0, 4}, 4);
  ASSERT_TRUE(drawn && levelled);
  EXPECT_EQ(drawn->transform().Parent(), holder);
  const glm::quat turn = unitTemplate->transform().Rotation();
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(drawn->transform().Rotation(), turn)), 1.0f, 1e-5f);
  EXPECT_EQ(drawn->SpecificInits, 1);
  // Level 4 is the second tier; without a level the player's level (1 with no progression) shows
  // the first.
  EXPECT_TRUE(drawn->gameObject()->FindChild("Tier0")->activeSelf());
  EXPECT_FALSE(drawn->gameObject()->FindChild("Tier1")->activeSelf());
  EXPECT_FALSE(levelled->gameObject()->FindChild("Tier0")->activeSelf());
  EXPECT_TRUE(levelled->gameObject()->FindChild("Tier1")->activeSelf());
  // A missing template gives null instead of a unit.
  EXPECT_EQ(spawner->CreateUnit({0, 0, 0}, TEAM::AI, nullptr), nullptr);
}

TEST_F(Creation, PointsWithinFiftyOfTheMeshAreSnappedOntoItAndFartherOnesKept) {
  struct Case {
    glm::vec3 requested;
    bool snapped;
  };
  // The mesh ends at z = 20 and lies at about y = 0. So z = 60 is 40 away and is snapped, z = 75
  // is 55 away and is kept; likewise 20 above is snapped and 60 above is kept.
  for (const Case& c :
       {Case{{5, 20, 5}, true}, Case{{5, 0, 60}, true}, Case{{5, 0, 75}, false}, Case{{5, 60, 5}, false}}) {
    TestUnit* unit = Create(TEAM::AI, c.requested);
    ASSERT_NE(unit, nullptr);
    const glm::vec3 at = unit->transform().Position();
    if (c.snapped) {
      EXPECT_NEAR(at.y, 0, 0.5f) << c.requested.y << " " << c.requested.z;
      EXPECT_LE(at.z, 20.0f) << c.requested.z;
      EXPECT_NEAR(at.x, 5, 0.5f);
    } else {
      // Compared exactly, because a point out of reach must be used as given.
      EXPECT_EQ(at, c.requested);
    }
  }
}

TEST_F(Creation, ANewUnitMakesEveryEnemyDropItsTarget) {
  // Pays for the two player units made below, at 40 each.
  energy->CurrentEnergy = 100;
  TestUnit* a1 = Create(TEAM::AI);
  TestUnit* a2 = Create(TEAM::AI);
  TestUnit* p1 = Create(TEAM::PLAYER);
  a1->Aim(p1);
  a2->Aim(p1);
  p1->Aim(a1);
  // The targets are set before this creation, so any that are missing afterwards were dropped by
  // it.
  Create(TEAM::PLAYER);
  EXPECT_EQ(a1->CurrentTarget(), nullptr);
  EXPECT_EQ(a2->CurrentTarget(), nullptr);
  EXPECT_EQ(p1->CurrentTarget(), a1) << "a unit of its own side leaves its target alone";
  // The last creation cleared this target; it is set again to show that a new computer unit leaves
  // it alone.
  a1->Aim(p1);
  Create(TEAM::AI);
  EXPECT_EQ(p1->CurrentTarget(), nullptr);
  EXPECT_EQ(a1->CurrentTarget(), p1);
}

TEST_F(Creation, NavMeshUtilsAnswersTheMeshPointOrItsFallback) {
  struct Case {
    glm::vec3 answer, expected;
  };
  // The type of the second argument picks the overload: an int is an area mask searched within 1,
  // a float is the search distance. With a distance of 2 the point 3 above the mesh is missed and
  // the fallback returned, with 4 it is found. Without a fallback the point itself comes back.
  const glm::vec3 above{5, 0.6f, 5}, high{5, 3, 5}, fallback{1, 2, 3};
  const glm::vec3 onMesh{5, 0, 5};
  for (const Case& c : {
           Case{NavMeshUtils::FindClosestNavMeshPoint(above, -1), onMesh},  // every area, within 1
           Case{NavMeshUtils::FindClosestNavMeshPoint(high, -1), high},     // 3 above: farther than 1
           Case{NavMeshUtils::FindClosestNavMeshPoint(above, 0), above},    // no area at all
           Case{NavMeshUtils::FindClosestNavMeshPoint(high, 2.0f, fallback), fallback},
           Case{NavMeshUtils::FindClosestNavMeshPoint(high, 4.0f, fallback), onMesh},
           Case{NavMeshUtils::FindClosestNavMeshPoint(high, 2.0f), high},
       }) {
    EXPECT_NEAR(c.answer.x, c.expected.x, 0.05f);
    // Looser than x and z, yet still tight enough to tell the mesh at 0 from the point at 0.6.
    EXPECT_NEAR(c.answer.y, c.expected.y, 0.25f);
    EXPECT_NEAR(c.answer.z, c.expected.z, 0.05f);
  }
}
