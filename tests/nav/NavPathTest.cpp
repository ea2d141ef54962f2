/*
 * Checks path queries on a small mesh: which status a pair of points gets and where the corners
 * run. SetUp builds the mesh anew for each test, so a test may replace it. Complete means the path
 * reaches its end, Partial that it stops on ground short of it, and Invalid that there is no path
 * and no corners. Agents get the same statuses through AgentPathStatus, whose kept answer must not
 * outlive the mesh.
 */
#include "engine/nav/NavMesh.h"

#include "NavTestFields.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <limits>

using engine::NavGeometry;
using engine::NavMesh;
using engine::NavObstacle;
using engine::NavPathStatus;

namespace {

const glm::vec3 OBSTACLE_CENTRE(20, 1, 30);
// Half extents, so the box covers x 16 to 24 and z 26 to 34.
const glm::vec3 OBSTACLE_HALF(4, 1, 4);

// A 40 x 60 field with a box in the middle and a 10 x 10 island to the side.
class NavPathField : public testing::Test {
 protected:
  void SetUp() override {
    NavGeometry geometry = navtest::Field(60);
    // The field ends at x 40 and the island starts at x 50, which leaves a gap no path can cross.
    navtest::AddGround(geometry, 50, 0, 60, 10);
    geometry.AddObstacle(NavObstacle::Box(OBSTACLE_CENTRE, OBSTACLE_HALF));
    ASSERT_TRUE(Mesh.Build(geometry));
  }
  NavMesh Mesh;
};

const char* Name(NavPathStatus status) {
  switch (status) {
    case NavPathStatus::Complete:
      return "Complete";
    case NavPathStatus::Partial:
      return "Partial";
    case NavPathStatus::Invalid:
      return "Invalid";
  }
  return "?";
}

}  // namespace

TEST_F(NavPathField, StatusSaysHowFarThePathGoes) {
  // Points are matched to nearby ground: an end 4 units past the edge still gives Partial, while
  // 40 units past it is Invalid. A start 30 units up is also too far.
  struct Case {
    const char* Name;
    glm::vec3 From;
    glm::vec3 To;
    NavPathStatus Expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"open ground", {5, 0, 5}, {35, 0, 5}, NavPathStatus::Complete},
      {"around the obstacle", {20, 0, 20}, {20, 0, 40}, NavPathStatus::Complete},
      {"end a little above the floor", {5, 0, 5}, {35, 1.5f, 5}, NavPathStatus::Complete},
      {"into the obstacle", {20, 0, 10}, {20, 0, 30}, NavPathStatus::Partial},
      {"to the island", {5, 0, 5}, {55, 0, 5}, NavPathStatus::Partial},
      {"end off the edge", {5, 0, 5}, {5, 0, -4}, NavPathStatus::Partial},
      {"from off the mesh", {20, 0, -20}, {20, 0, 10}, NavPathStatus::Invalid},
      {"to far off the mesh", {20, 0, 10}, {20, 0, 100}, NavPathStatus::Invalid},
      {"from high above", {5, 30, 5}, {35, 0, 5}, NavPathStatus::Invalid},
      {"nan start", {nan, 0, 5}, {35, 0, 5}, NavPathStatus::Invalid},
      {"infinite end", {5, 0, 5}, {35, std::numeric_limits<float>::infinity(), 5}, NavPathStatus::Invalid},
  };
  for (const Case& test : cases) {
    const engine::NavPath path = Mesh.CalculatePath(test.From, test.To);
    EXPECT_EQ(path.Status, test.Expected) << test.Name << ": got " << Name(path.Status);
    EXPECT_EQ(path.Corners.empty(), test.Expected == NavPathStatus::Invalid) << test.Name;
    // An agent standing at the start is told the same, and again from the answer kept.
    const engine::NavAgentId agent = Mesh.AddAgent(test.From);
    for (int ask = 0; ask < 2; ++ask)
      EXPECT_EQ(Mesh.AgentPathStatus(agent, test.To), test.Expected) << test.Name << ", asked " << ask + 1;
    Mesh.RemoveAgent(agent);
  }
}

TEST_F(NavPathField, AnAgentsKeptAnswerGoesWithTheMeshItWasFoundOn) {
  const engine::NavAgentId agent = Mesh.AddAgent(glm::vec3(35, 0, 5));
  const glm::vec3 island(55, 0, 5);
  ASSERT_EQ(Mesh.AgentPathStatus(agent, island), NavPathStatus::Partial);
  NavGeometry bridged = navtest::Field(60);
  // Starting at x 38 overlaps the field by 2 units and closes the gap, so the island becomes
  // reachable. The agent's id must stay usable across the rebuild.
  navtest::AddGround(bridged, 38, 0, 60, 10);
  ASSERT_TRUE(Mesh.Build(bridged));
  EXPECT_EQ(Mesh.AgentPathStatus(agent, island), NavPathStatus::Complete);
}

TEST_F(NavPathField, PathGoesAroundTheObstacle) {
  const engine::NavPath path = Mesh.CalculatePath(glm::vec3(20, 0, 20), glm::vec3(20, 0, 40));
  ASSERT_EQ(path.Status, NavPathStatus::Complete);
  ASSERT_GE(path.Corners.size(), 3u);
  EXPECT_NEAR(path.Corners.front().x, 20.0f, 1e-3f);
  EXPECT_NEAR(path.Corners.back().z, 40.0f, 1e-3f);
  // Every leg keeps out of the box: sample each leg finely.
  for (std::size_t i = 1; i < path.Corners.size(); ++i) {
    // A step of 0.02 puts samples 0.4 apart on a leg of 20 units, far finer than the 8-unit box.
    for (float t = 0.0f; t <= 1.0f; t += 0.02f) {
      const glm::vec3 p = glm::mix(path.Corners[i - 1], path.Corners[i], t);
      EXPECT_FALSE(navtest::InsideFootprint(p, OBSTACLE_CENTRE, OBSTACLE_HALF)) << p.x << "," << p.z;
    }
  }
}

TEST_F(NavPathField, PathIntoObstacleEndsAtItsEdge) {
  const engine::NavPath path = Mesh.CalculatePath(glm::vec3(20, 0, 10), glm::vec3(20, 0, 30));
  ASSERT_EQ(path.Status, NavPathStatus::Partial);
  const glm::vec3 end = path.Corners.back();
  EXPECT_FALSE(navtest::InsideFootprint(end, OBSTACLE_CENTRE, OBSTACLE_HALF));
  // Grown by 1, the box covers z 25 to 35; the end lies in that ring because the mesh stops a
  // little short of the obstacle.
  EXPECT_TRUE(navtest::InsideFootprint(end, OBSTACLE_CENTRE, OBSTACLE_HALF, 1.0f));
}

TEST_F(NavPathField, PathToIslandEndsOnTheNearestShore) {
  const engine::NavPath path = Mesh.CalculatePath(glm::vec3(5, 0, 5), glm::vec3(55, 0, 5));
  ASSERT_EQ(path.Status, NavPathStatus::Partial);
  // The shore is at x 40 and the walkable mesh ends a little before it, so the end falls between
  // 38 and 40.
  EXPECT_LT(path.Corners.back().x, 40.0f);
  EXPECT_GT(path.Corners.back().x, 38.0f);
}
