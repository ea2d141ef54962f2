#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleSystem.h"
#include "game/units/Gunner.h"
#include "tests/support/BattleFixture.h"

using namespace quorvel;
using engine::GameObject;
using Battle = testing_support::BattleWithoutArena;

namespace {

// A projectile that has gone: back in the object pool (inactive) or destroyed.
bool OutOfTheWorld(const engine::Ref<engine::GameObject>& projectile) {
  return !projectile || !projectile->activeInHierarchy();
}

class GunnerTest : public Battle {
 protected:
  // A player gunner at z = -20 facing +z, aiming at computer walls that are ready already.
  Gunner& Shooter(float attackRange = 15, std::optional<int> level = std::nullopt) {
    Gunner& g = Spawn<Gunner>("PlayerGunner", TEAM::PLAYER, {0, 0, -20}, level);
    g.AttackRange = attackRange;
    return g;
  }
  Unit& ReadyWall(glm::vec3 position) {
    Unit& wall = Enemy("Wall", position);
    UntilReady();
    return wall;
  }
};

}  // namespace

TEST_F(GunnerTest, AShotAtATargetWithinThreeQuartersOfAUnitLandsAtTheEndOfItsFrame) {
  Unit& wall = ReadyWall({0, 0, -19});  // the muzzle, ahead and right of the gunner, is within 0.75
  const int full = wall.Health();
  Gunner& gunner = Shooter();
  Frames(1);  // it chooses the wall
  ASSERT_EQ(gunner.CurrentTarget(), &wall);
  EXPECT_EQ(wall.Health(), full);
  Frames(1);  // it fires: the projectile is made, destroyed and its damage dealt in this frame
  EXPECT_EQ(wall.Health(), full - gunner.Damage);
  EXPECT_TRUE(gunner.Projectiles().empty());
}

TEST_F(GunnerTest, AShotAtATargetAUnitAwayFliesAFrameAndLandsAtTheEndOfTheNext) {
  Gunner& gunner = Shooter();
  // The wall a unit ahead of the muzzle, over the ground: one frame's half unit brings the shot within
  // three quarters, and it lands a frame after that.
  const glm::vec3 muzzle = gunner.CurrentProjectileSpawn()->Position();
  Unit& wall = Enemy("Wall", {muzzle.x, 0, muzzle.z + 1.0f});
  const int full = wall.Health();
  for (int i = 0; i < 120 && !gunner.CurrentTarget(); ++i) Frames(1);  // until the wall is ready and chosen
  ASSERT_EQ(gunner.CurrentTarget(), &wall);
  Frames(1);  // it fires: the projectile moves half a unit by the end of this frame
  ASSERT_EQ(gunner.Projectiles().size(), 1u);
  EXPECT_EQ(wall.Health(), full);
  Frames(1);
  EXPECT_TRUE(gunner.Projectiles().empty());
  EXPECT_EQ(wall.Health(), full - gunner.Damage);
}

TEST_F(GunnerTest, AProjectileCoversHalfAUnitAFrameAndHitsOnArrival) {
  Unit& wall = ReadyWall({0, 0, -10});
  const int full = wall.Health();
  Gunner& gunner = Shooter();
  Frames(2);
  gunner.AttackDelay = 5;  // one shot
  ASSERT_EQ(gunner.Projectiles().size(), 1u);
  engine::Ref<engine::GameObject> projectile = gunner.Projectiles()[0];
  glm::vec3 last = projectile->transform().Position();
  for (int frame = 0; frame < 10; ++frame) {
    Frames(1);
    ASSERT_TRUE(projectile) << "arrived after " << frame << " frames";
    const glm::vec3 now = projectile->transform().Position();
    EXPECT_NEAR(glm::distance(last, now), 0.5f, 1e-4f) << frame;
    EXPECT_GT(now.z, last.z);
    last = now;
  }
  // It flies at the wall's height plus one unit, where shots aim.
  EXPECT_NEAR(last.y, 1.0f, std::abs(gunner.CurrentProjectileSpawn()->Position().y - 1.0f) + 0.01f);
  EXPECT_EQ(wall.Health(), full);
  Seconds(0.3);
  EXPECT_TRUE(OutOfTheWorld(projectile));
  EXPECT_TRUE(gunner.Projectiles().empty());
  EXPECT_EQ(wall.Health(), full - gunner.Damage);
}

TEST_F(GunnerTest, ProjectilesInFlightGoWithTheirTargetAndDealNothing) {
  Unit& target = ReadyWall({0, 0, -10});
  Unit& next = ReadyWall({0, 0, -9});  // where stray projectiles would land at once
  const int nextHealth = next.Health();
  Gunner& gunner = Shooter();
  gunner.AttackDelay = 0.05f;
  Frames(1);
  ASSERT_EQ(gunner.CurrentTarget(), &target);
  Frames(5);
  ASSERT_EQ(gunner.Projectiles().size(), 2u);
  const std::vector<engine::Ref<engine::GameObject>> inFlight = gunner.Projectiles();
  target.Die();
  EXPECT_TRUE(gunner.Projectiles().empty());
  for (const auto& p : inFlight) EXPECT_TRUE(OutOfTheWorld(p));
  Seconds(0.15);  // too soon for a new shot to arrive from 11 units away
  EXPECT_EQ(gunner.CurrentTarget(), &next);
  EXPECT_EQ(next.Health(), nextHealth);
}

TEST_F(GunnerTest, ADestroyedGunnerTakesItsProjectilesWithIt) {
  ReadyWall({0, 0, -10});
  Gunner& gunner = Shooter();
  Frames(2);
  ASSERT_EQ(gunner.Projectiles().size(), 1u);
  engine::Ref<engine::GameObject> projectile = gunner.Projectiles()[0];
  engine::Destroy(gunner.gameObject());
  Frames(1);
  EXPECT_TRUE(OutOfTheWorld(projectile));
}

TEST_F(GunnerTest, TheNextShotFliesOnTheObjectOfOneThatHasArrived) {
  ReadyWall({0, 0, -10});
  Gunner& gunner = Shooter();
  gunner.AttackDelay = 0.6f;  // a shot arrives (about 0.3 s of flight) before the next is fired
  Frames(2);
  ASSERT_EQ(gunner.Projectiles().size(), 1u);
  const engine::Ref<engine::GameObject> first = gunner.Projectiles()[0];
  for (int frame = 0; frame < 60 && !gunner.Projectiles().empty(); ++frame) Frames(1);
  ASSERT_TRUE(gunner.Projectiles().empty());
  EXPECT_TRUE(OutOfTheWorld(first));
  for (int frame = 0; frame < 60 && gunner.Projectiles().empty(); ++frame) Frames(1);
  ASSERT_EQ(gunner.Projectiles().size(), 1u);
  EXPECT_EQ(gunner.Projectiles()[0], first);
  EXPECT_TRUE(first->activeInHierarchy());
}

TEST_F(GunnerTest, ItFiresFromTheMuzzleOfItsTier) {
  ReadyWall({0, 0, -10});
  Gunner& gunner = Shooter(15, 8);  // level 8: tier 2, the third muzzle
  engine::GameObject& muzzle = *gunner.gameObject()->FindChild("Tier2/Muzzle");
  EXPECT_EQ(gunner.CurrentProjectileSpawn(), &muzzle.transform());
  Frames(2);
  ASSERT_EQ(gunner.Projectiles().size(), 1u);
  EXPECT_TRUE(muzzle.GetComponent<engine::ParticleSystem>()->isPlaying());
  // It left from the muzzle: one frame's flight from there at most, towards the wall.
  const glm::vec3 from = muzzle.transform().Position();
  EXPECT_LE(glm::distance(gunner.Projectiles()[0]->transform().Position(), from), 1.0f + 1e-4f);
}

TEST_F(GunnerTest, TheSpawnAreaBlocksTheLineOfFireAndTheGunnerClosesIn) {
  struct Case {
    const char* name;
    glm::vec3 centre, size;
    const char* layer;
    bool shoots;
  };
  const Case cases[] = {
      {"nothing between", {20, 0, 0}, {1, 1, 1}, "SpawnArea", true},
      {"a spawn-area block between", {0, 1, -15}, {4, 3, 1}, "SpawnArea", false},
      {"a block of another layer", {0, 1, -15}, {4, 3, 1}, "Default", true},
      {"spawn-area ground under both", {0, -0.5f, -15}, {20, 1, 20}, "SpawnArea", true},
      {"a low spawn-area kerb under the line of fire", {0, 0.3f, -15}, {4, 0.6f, 1}, "SpawnArea", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Units->RemoveAllUnits();
    engine::GameObject& block = GameObject::Create("Block");
    block.transform().SetPosition(c.centre);
    block.SetLayer(engine::LayerMask::NameToLayer(c.layer));
    block.AddComponent<engine::BoxCollider>().Size = c.size;
    Unit& wall = ReadyWall({0, 0, -10});
    Gunner& gunner = Shooter();
    Frames(2);
    ASSERT_EQ(gunner.CurrentTarget(), &wall);
    EXPECT_EQ(gunner.Projectiles().size(), c.shoots ? 1u : 0u);
    EXPECT_FLOAT_EQ(Velocity(gunner), c.shoots ? 0 : 3);
    engine::Destroy(&block);
    Frames(1);
  }
}

TEST_F(GunnerTest, AProjectileLandsOnTheTargetOfTheMomentItArrives) {
  Gunner& gunner = Spawn<Gunner>("EnemyGunner", TEAM::AI, {0, 0, 20}, 1);
  UntilReady();
  gunner.AttackRange = 15;
  Unit& first = Player("Wall", {0, 0, 10});
  Frames(2);  // it chooses the wall, then fires
  ASSERT_EQ(gunner.CurrentTarget(), &first);
  ASSERT_EQ(gunner.Projectiles().size(), 1u);
  gunner.AttackDelay = 5;  // no second shot
  // A new player unit, closer, while the projectile flies: the gunner chooses again and the
  // projectile turns to the new target.
  Unit& second = Player("Wall", {6, 0, 20});
  Frames(1);
  ASSERT_EQ(gunner.CurrentTarget(), &second);
  const int firstHealth = first.Health(), secondHealth = second.Health();
  Seconds(1);
  EXPECT_TRUE(gunner.Projectiles().empty());
  EXPECT_EQ(first.Health(), firstHealth) << "the damage does not go to the target it was fired at";
  EXPECT_EQ(second.Health(), secondHealth - gunner.Damage);
}
