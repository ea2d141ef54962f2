#include <gtest/gtest.h>

#include "tests/support/BattleFixture.h"

using namespace quorvel;
using Battle = testing_support::BattleWithoutArena;

namespace {

class Targeting : public Battle {
 protected:
  // A player gunner with a known detection range; gunners accept every enemy, so distance and
  // readiness alone decide.
  Unit& Chooser(glm::vec3 position = {0, 0, -20}, float detectionRange = 10) {
    Unit& u = Player("Gunner", position);
    u.DetectionRange = detectionRange;
    u.AttackRange = 0;  // it chases rather than shoots: these tests watch the choice alone
    return u;
  }
};

}  // namespace

TEST_F(Targeting, TheClosestReadyEnemyWithinRangeIsChosenAndTiesGoToTheEarlierOne) {
  struct Case {
    const char* name;
    float first, second;  // distances of two computer walls from the chooser, in creation order
    int chosen;           // 0 none, 1 the first, 2 the second
  };
  const Case cases[] = {
      {"closer second", 6, 4, 2},
      {"closer first", 4, 6, 1},
      {"tie keeps list order", 5, 5, 1},
      {"first beyond range", 12, 9.5f, 2},
      {"exactly at range is not chosen", 10, 10, 0},
      {"just inside range", 10, 9.999f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Units->RemoveAllUnits();
    Frames(1);
    Unit& a = Enemy("Wall", {c.first, 0, -20});
    Unit& b = Enemy("Wall", {0, 0, -20 + c.second});
    UntilReady();
    Unit& chooser = Chooser();
    Frames(1);
    Unit* expected = c.chosen == 0 ? nullptr : c.chosen == 1 ? &a : &b;
    EXPECT_EQ(chooser.CurrentTarget(), expected);
  }
}

TEST_F(Targeting, AComputerUnitIsIdleAndUntargetableForItsFirstSecondAndAQuarter) {
  Unit& enemy = Enemy("Fighter", {0, 0, -15});
  Unit& chooser = Chooser({0, 0, -20}, 20);
  Unit& victim = Player("Wall", {0, 0, -14});  // within the fighter's reach
  const int health = victim.Health();
  Frames(1);
  EXPECT_TRUE(chooser.Initialized());  // a player unit acts in its first frame
  EXPECT_FALSE(enemy.Initialized());
  EXPECT_EQ(chooser.CurrentTarget(), nullptr);
  Seconds(1.2);
  EXPECT_FALSE(enemy.Initialized());
  EXPECT_EQ(chooser.CurrentTarget(), nullptr);
  EXPECT_EQ(enemy.CurrentTarget(), nullptr);
  EXPECT_EQ(victim.Health(), health);
  Seconds(0.1);
  EXPECT_TRUE(enemy.Initialized());
  Frames(1);
  EXPECT_EQ(chooser.CurrentTarget(), &enemy);
  EXPECT_NE(enemy.CurrentTarget(), nullptr);
}

TEST_F(Targeting, ATargetIsKeptWhenACloserEnemyWalksUpAndWhenItWalksOutOfRange) {
  Unit& far = Enemy("Wall", {0, 0, -12});
  Unit& near = Enemy("Wall", {0, 0, 0});
  UntilReady();
  Unit& chooser = Chooser();
  Frames(1);
  ASSERT_EQ(chooser.CurrentTarget(), &far);
  near.transform().SetPosition({0, 0, -19});
  Frames(2);
  EXPECT_EQ(chooser.CurrentTarget(), &far);
  far.transform().SetPosition({0, 0, 10});
  Frames(2);
  EXPECT_EQ(chooser.CurrentTarget(), &far);
}

TEST_F(Targeting, ATargetBeyondDetectionRangeIsKeptButNotFollowed) {
  Ground();
  for (const char* kind : {"Fighter", "Gunner"}) {
    SCOPED_TRACE(kind);
    Units->RemoveAllUnits();
    Frames(1);
    Unit& chaser = Player(kind, {0, 0, -30});
    chaser.AttackRange = 2;  // it closes in on anything farther
    const float seen = chaser.DetectionRange - 1;
    Unit& target = Enemy("Wall", {0, 0, -30 + seen});
    UntilReady();
    Frames(3);  // it chooses the wall and sets off towards it
    ASSERT_EQ(chaser.CurrentTarget(), &target);
    ASSERT_FLOAT_EQ(Velocity(chaser), 3);
    const float goal = target.transform().Position().z;
    const int health = target.Health();
    target.transform().SetPosition({0, 0, goal + chaser.DetectionRange + 10});
    // It keeps the target and its last walk, to where the target was, and no further.
    Seconds(seen / chaser.GetComponent<engine::NavMeshAgent>()->Speed + 2);
    EXPECT_EQ(chaser.CurrentTarget(), &target);
    EXPECT_LT(chaser.transform().Position().z, goal + 0.5f);
    EXPECT_FLOAT_EQ(Velocity(chaser), 3) << "its last animation value stays";
    EXPECT_EQ(target.Health(), health) << "nothing reaches a target out of sight";
  }
}

TEST_F(Targeting, ATargetIsDroppedOnEachOfTheThreeEvents) {
  enum class Event { TargetRemoved, TargetKilledByTheUnit, NewEnemyCreated };
  for (Event event : {Event::TargetRemoved, Event::TargetKilledByTheUnit, Event::NewEnemyCreated}) {
    SCOPED_TRACE(static_cast<int>(event));
    Units->RemoveAllUnits();
    Frames(1);
    Unit& target = Enemy("Wall", {0, 0, -14});
    Unit& other = Enemy("Wall", {0, 0, -12});
    UntilReady();
    Unit& chooser = Chooser({0, 0, -20});
    chooser.AttackRange = 1;  // it closes in on its target
    // A unit of the same side aiming at another enemy keeps its target through the first two.
    Unit& bystander = Chooser({0, 0, -11});
    Frames(2);
    ASSERT_EQ(chooser.CurrentTarget(), &target);
    ASSERT_EQ(bystander.CurrentTarget(), &other);
    ASSERT_FLOAT_EQ(Velocity(chooser), 3);
    AnimatorOf(chooser).SetTrigger("Attack");  // as a strike would have left it
    switch (event) {
      case Event::TargetRemoved:
        Units->RemoveUnit(&target);
        break;
      case Event::TargetKilledByTheUnit:
        target.TakeDamage(&chooser, target.Health());
        break;
      case Event::NewEnemyCreated:
        Enemy("Wall", {0, 0, 10});
        break;
    }
    EXPECT_EQ(chooser.CurrentTarget(), nullptr);
    EXPECT_EQ(bystander.CurrentTarget() == nullptr, event == Event::NewEnemyCreated);
    // Losing its target stops it at once; a new enemy only makes it choose again.
    EXPECT_FLOAT_EQ(Velocity(chooser), event == Event::NewEnemyCreated ? 3 : 0);
    EXPECT_EQ(AnimatorOf(chooser).GetTrigger("Attack"), event == Event::NewEnemyCreated);
    Frames(1);
    // It chooses again on its next frame.
    EXPECT_EQ(chooser.CurrentTarget(), event == Event::NewEnemyCreated ? &target : &other);
  }
}

TEST_F(Targeting, AnEnemyWhoseObjectGoesWithoutLeavingItsListIsNoLongerChosen) {
  Unit& gone = Enemy("Wall", {0, 0, -16});
  Unit& stays = Enemy("Wall", {0, 0, -13});
  UntilReady();
  Unit& chooser = Chooser();
  Frames(1);
  ASSERT_EQ(chooser.CurrentTarget(), &gone);
  // Its scene object is destroyed directly, as an unloaded scene would take it: it never leaves
  // the computer's list.
  engine::Destroy(gone.gameObject());
  Frames(2);  // freed at the end of the first; the chooser looks again in the second
  EXPECT_EQ(chooser.CurrentTarget(), &stays);
}
