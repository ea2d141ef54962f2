/*
 * Runs the scene-level navigation components inside an engine: surfaces gather ground from the
 * objects beneath them, their builds feed one shared world mesh, and the static Navigation queries
 * read it. The tests set up an arena, build it and then probe points. BuildNavMesh shows in the
 * mesh at once, while UpdateNavMesh and removed surfaces show after a frame boundary, so the order
 * of asking, stepping with Frames and probing matters.
 */
#include "NavWorld.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavGeometrySource.h"
#include "engine/nav/Navigation.h"
#include "engine/nav/NavigationSystem.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <array>
#include <chrono>
#include <cmath>
#include <thread>

using engine::GameObject;
using engine::Navigation;
using engine::NavMeshHit;
using engine::NavMeshSurface;

namespace {

// The reach of 0.3 allows for the mesh lying slightly off the floor, yet stays short enough that a
// probe well inside a hole does not snap to its rim. Probes must therefore be given at ground
// height.
bool IsWalkable(glm::vec3 p) {
  NavMeshHit hit;
  return Navigation::SamplePosition(p, hit, 0.3f, Navigation::AllAreas);
}

// A walkable patch of its own, as a collider marked walkable gives one.
class WalkablePad : public engine::Behaviour, public engine::NavGeometrySource {
 public:
  glm::vec3 Corner{0.0f};
  float Size = 8.0f;

  // The corners go in as they stand, without the object's transform, so Corner is a world
  // position. The winding 0, 1, 2 runs along z first and then x, which makes the normal point up;
  // reversed, the pad would count as a ceiling.
  void CollectNavGeometry(engine::NavGeometry& into, std::uint8_t area) const override {
    const std::array<glm::vec3, 4> corners = {Corner, Corner + glm::vec3(0, 0, Size), Corner + glm::vec3(Size, 0, Size),
                                              Corner + glm::vec3(Size, 0, 0)};
    const std::array<std::uint32_t, 6> indices = {0, 1, 2, 0, 2, 3};
    into.AddTriangles(corners, indices, area);
  }
};

class NavSurfaces : public navtest::NavWorld {};

}  // namespace

// Queries before any build must fail quietly, and after it the reach is a sphere around the point.
TEST_F(NavSurfaces, SamplingFindsTheGroundWithinTheSphereOnly) {
  NavMeshHit hit;
  EXPECT_FALSE(Navigation::SamplePosition(glm::vec3(5, 0, 5), hit, 1.0f, Navigation::AllAreas)) << "nothing built yet";
  NavMeshSurface& surface = Field();
  EXPECT_FALSE(surface.HasNavMeshData());
  ASSERT_TRUE(surface.BuildNavMesh());
  EXPECT_TRUE(surface.HasNavMeshData());

  ASSERT_TRUE(Navigation::SamplePosition(glm::vec3(5, 10, 5), hit, 11.0f, Navigation::AllAreas));
  EXPECT_TRUE(hit.Hit);
  EXPECT_NEAR(hit.Position.x, 5.0f, 0.01f);
  EXPECT_NEAR(hit.Position.y, 0.0f, 0.25f);
  EXPECT_NEAR(hit.Position.z, 5.0f, 0.01f);
  // The hit lies straight below the query, so the distance is purely the drop from y = 10 to the
  // mesh. It is measured to the mesh's own height, not to the floor at 0.
  EXPECT_NEAR(hit.Distance, 10.0f - hit.Position.y, 1e-4f);

  struct Case {
    glm::vec3 point;
    float maxDistance;
    int areaMask;
  };
  const Case misses[] = {
      {{5, 10, 5}, 9.0f, Navigation::AllAreas},  // farther than the distance
      {{5, 10, 5}, 50.0f, 1 << 3},               // ground of another area
      {{45, 0, 5}, 4.0f, Navigation::AllAreas},  // 5 beyond the edge: the sphere, not a box, decides
      {{5, std::nanf(""), 5}, 50.0f, Navigation::AllAreas},
      {{5, 10, 5}, -1.0f, Navigation::AllAreas},
  };
  // The hit still holds the earlier success when the first miss runs. Each miss must overwrite it
  // with Hit false and an infinite distance, or a caller who reads the hit alone would see stale
  // ground.
  for (const Case& c : misses) {
    EXPECT_FALSE(Navigation::SamplePosition(c.point, hit, c.maxDistance, c.areaMask))
        << c.point.x << " " << c.maxDistance;
    EXPECT_FALSE(hit.Hit);
    EXPECT_TRUE(std::isinf(hit.Distance));
  }
  EXPECT_TRUE(Navigation::SamplePosition(glm::vec3(5, 10, 5), hit, 50.0f, 1 << engine::NAV_AREA_WALKABLE));
}

// Building ground that has no walkable part is a success with an empty result, not a failure.
TEST_F(NavSurfaces, GroundWithNothingWalkableBuildsAnEmptyMesh) {
  const glm::quat upsideDown = glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0));
  // A quarter turn about x lays the plane's normal along z, so its face is vertical.
  const glm::quat upright = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0));
  // Round 0 adds no ground, and the other rounds add a plane that faces down, stands upright or is
  // mirrored in height.
  for (int which = 0; which < 4; ++which) {
    NavMeshSurface& surface = EmptySurface("Arena" + std::to_string(which));
    GameObject& arena = *surface.gameObject();
    if (which == 1) AddPlane(arena, glm::vec3(0), 40, 70, upsideDown);
    if (which == 2) AddPlane(arena, glm::vec3(0), 40, 70, upright);  // a wall, no floor
    if (which == 3) {
      GameObject& ground = AddPlane(arena, glm::vec3(0), 40, 70);
      // A negative y scale turns the up side down, so this plane must not count as floor. Compare
      // the plane mirrored in x in the next test, which still faces up.
      ground.transform().SetLocalScale(glm::vec3(4, -1, 7));  // mirrored through the floor
    }
    ASSERT_TRUE(surface.BuildNavMesh()) << which;
    EXPECT_TRUE(surface.HasNavMeshData()) << which;
    // The surface reports that it has data, because it was built, while the shared mesh has none.
    // The two HasData answers mean different things.
    EXPECT_FALSE(engine::Engine::Current().Service<engine::NavigationSystem>().Mesh().HasData()) << which;
    NavMeshHit hit;
    EXPECT_FALSE(Navigation::SamplePosition(glm::vec3(0, 1, 0), hit, 50.0f, Navigation::AllAreas)) << which;

    // An agent can exist without ground: it is off the mesh, refuses destinations and reports its
    // path as invalid.
    engine::NavMeshAgent& agent = Agent(glm::vec3(0));
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination(glm::vec3(5, 0, 5)));
    engine::NavMeshPath path;
    EXPECT_FALSE(agent.CalculatePath(glm::vec3(5, 0, 5), path));
    EXPECT_EQ(path.Status, engine::NavMeshPathStatus::PathInvalid);
    // Steps the engine with the agent still alive and no mesh under it, which must be harmless.
    Frames(2);
    engine::Destroy(agent.gameObject());
    // The surfaces share one world mesh, so this round's arena has to go before the next round
    // builds and probes at the same place.
    engine::Destroy(&arena);
    Frames(1);
  }
}

TEST_F(NavSurfaces, PlacedAndMirroredPlanesStayWalkable) {
  NavMeshSurface& surface = EmptySurface();
  GameObject& arena = *surface.gameObject();
  arena.transform().SetPosition(glm::vec3(100, 5, 0));
  // A quarter turn about y swaps the sides: the 30 now runs along x, from 85 to 115, and the 10
  // along z, from -5 to 5. So x = 112 is ground and z = 12 is not, the reverse of the unturned
  // plane.
  AddPlane(arena, glm::vec3(100, 5, 0), 10, 30, glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
  GameObject& mirrored = AddPlane(arena, glm::vec3(100, 5, 40), 10, 10);
  // Mirroring one horizontal axis reverses the winding of the triangles while the plane still
  // faces up. The gathering has to make up for that, or this ground would be taken as facing down.
  mirrored.transform().SetLocalScale(glm::vec3(-1, 1, 1));
  ASSERT_TRUE(surface.BuildNavMesh());
  EXPECT_TRUE(IsWalkable(glm::vec3(112, 5, 0))) << "turned a quarter: 30 along x";
  EXPECT_FALSE(IsWalkable(glm::vec3(100, 5, 12)));
  EXPECT_TRUE(IsWalkable(glm::vec3(100, 5, 40)));
}

// Each source is switched off in a different way, and the probes show which ones still give
// ground.
TEST_F(NavSurfaces, OnlyActiveObjectsAndEnabledComponentsGiveGround) {
  NavMeshSurface& surface = EmptySurface();
  GameObject& arena = *surface.gameObject();
  // The planes are 10 wide and 20 apart, so each probe below can be answered by its own plane
  // alone and not by a neighbour's edge.
  AddPlane(arena, glm::vec3(0, 0, 0), 10, 10);
  AddPlane(arena, glm::vec3(20, 0, 0), 10, 10).SetActive(false);
  AddPlane(arena, glm::vec3(40, 0, 0), 10, 10).GetComponent<engine::MeshRenderer>()->SetEnabled(false);
  GameObject& odd = AddPlane(arena, glm::vec3(60, 0, 0), 10, 10);
  odd.GetComponent<engine::MeshRenderer>()->Mesh = "Teapot";  // reported and left out
  GameObject& padObject = GameObject::Create("Pad", &arena.transform());
  // With the default size of 8 this pad covers x 0 to 8 and z 20 to 28; the probe at (4, 0, 24) is
  // its middle. The disabled pad covers x 20 to 28 and is probed at (24, 0, 24).
  padObject.AddComponent<WalkablePad>().Corner = glm::vec3(0, 0, 20);
  GameObject& offPadObject = GameObject::Create("OffPad", &arena.transform());
  WalkablePad& offPad = offPadObject.AddComponent<WalkablePad>();
  offPad.Corner = glm::vec3(20, 0, 20);
  offPad.SetEnabled(false);
  // Ground outside the surface's object tree is not the surface's.
  AddPlane(GameObject::Create("Elsewhere"), glm::vec3(0, 0, -20), 10, 10);

  ASSERT_TRUE(surface.BuildNavMesh());
  EXPECT_TRUE(IsWalkable(glm::vec3(0, 0, 0)));
  EXPECT_FALSE(IsWalkable(glm::vec3(20, 0, 0)));
  EXPECT_FALSE(IsWalkable(glm::vec3(40, 0, 0)));
  EXPECT_FALSE(IsWalkable(glm::vec3(60, 0, 0)));
  EXPECT_TRUE(IsWalkable(glm::vec3(4, 0, 24)));
  EXPECT_FALSE(IsWalkable(glm::vec3(24, 0, 24)));
  EXPECT_FALSE(IsWalkable(glm::vec3(0, 0, -20)));
}

TEST_F(NavSurfaces, UpdateCarvesALayoutAndIsDoneAtTheNextFrameBoundary) {
  NavMeshSurface& surface = Field();
  ASSERT_TRUE(surface.BuildNavMesh());
  // The box is 6 wide around x = 0, so it ends at x = 3. The probe at 3.2 is outside the box but
  // inside the grown hole, and 4.5 is clear of both.
  const auto layout = Layout({{glm::vec3(0, 1, 0), glm::vec3(6, 2, 6)}});
  EXPECT_TRUE(IsWalkable(glm::vec3(0, 0, 0))) << "a template carves nothing";

  GameObject& placed = engine::Instantiate(*layout);
  EXPECT_TRUE(IsWalkable(glm::vec3(0, 0, 0))) << "obstacles wait for the next build";
  const auto operation = surface.UpdateNavMesh();
  ASSERT_TRUE(operation);
  // The operation stays unfinished and the old mesh keeps answering until a frame boundary, so
  // code running within one frame sees one consistent mesh.
  EXPECT_FALSE(operation->IsDone());
  EXPECT_TRUE(IsWalkable(glm::vec3(0, 0, 0)));
  Frames(1);
  EXPECT_TRUE(operation->IsDone());
  EXPECT_FALSE(IsWalkable(glm::vec3(0, 0, 0)));
  EXPECT_FALSE(IsWalkable(glm::vec3(3.2f, 0, 0))) << "the hole is grown by the agent radius";
  EXPECT_TRUE(IsWalkable(glm::vec3(4.5f, 0, 0)));

  // A carving switched off, or a layout destroyed, stays in the mesh until the next update.
  placed.Child(0)->GetComponent<engine::NavMeshObstacle>()->Carve = false;
  // Clearing Carve does not touch the mesh by itself. This update gathers the obstacles again, now
  // without the box, and the hole closes at the next boundary.
  const auto uncarved = surface.UpdateNavMesh();
  Frames(1);
  EXPECT_TRUE(uncarved->IsDone());
  EXPECT_TRUE(IsWalkable(glm::vec3(0, 0, 0)));
}

TEST_F(NavSurfaces, LayoutReplacedWithinOneFrameLeavesOnlyTheNewHole) {
  NavMeshSurface& surface = Field();
  const auto first = Layout({{glm::vec3(-10, 1, 0), glm::vec3(4, 2, 4)}});
  const auto second = Layout({{glm::vec3(10, 1, 0), glm::vec3(4, 2, 4)}});
  GameObject& old = engine::Instantiate(*first);
  ASSERT_TRUE(surface.BuildNavMesh());
  EXPECT_FALSE(IsWalkable(glm::vec3(-10, 0, 0)));

  // A replay: the old layout is destroyed, a new one placed and the mesh updated, all at once.
  engine::Destroy(&old);
  engine::Instantiate(*second);
  // No frame has passed since Destroy, yet this update must already leave the old layout out.
  // Otherwise a replay would start with the holes of both layouts.
  const auto operation = surface.UpdateNavMesh();
  Frames(1);
  ASSERT_TRUE(operation->IsDone());
  EXPECT_TRUE(IsWalkable(glm::vec3(-10, 0, 0)));
  EXPECT_FALSE(IsWalkable(glm::vec3(10, 0, 0)));
}

// Each surface contributes its own ground to one mesh, so building or removing one must leave the
// other's part in place.
TEST_F(NavSurfaces, SurfacesShareTheWorldMeshAndTakeTheirGroundAway) {
  NavMeshSurface& left = EmptySurface("Left");
  AddPlane(*left.gameObject(), glm::vec3(-20, 0, 0), 10, 10);
  NavMeshSurface& right = EmptySurface("Right");
  AddPlane(*right.gameObject(), glm::vec3(20, 0, 0), 10, 10);
  ASSERT_TRUE(left.BuildNavMesh());
  ASSERT_TRUE(right.BuildNavMesh());
  EXPECT_TRUE(IsWalkable(glm::vec3(-20, 0, 0)));
  EXPECT_TRUE(IsWalkable(glm::vec3(20, 0, 0)));

  // A surface keeps the ground it gathered until it is built again.
  left.gameObject()->Child(0)->SetActive(false);
  // Building the right surface refreshes its own ground only. The left one's contribution is the
  // one it gathered earlier, so its plane stays walkable although the object is now inactive.
  ASSERT_TRUE(right.BuildNavMesh());
  EXPECT_TRUE(IsWalkable(glm::vec3(-20, 0, 0)));

  left.SetEnabled(false);
  EXPECT_FALSE(left.HasNavMeshData());
  // The disabled surface denies having data at once; its ground is probed after a frame has
  // passed.
  Frames(1);
  EXPECT_FALSE(IsWalkable(glm::vec3(-20, 0, 0)));
  EXPECT_TRUE(IsWalkable(glm::vec3(20, 0, 0)));
  EXPECT_FALSE(left.BuildNavMesh()) << "a disabled surface builds nothing";
  // An update on a disabled surface returns a finished operation rather than none, so a caller
  // that waits for IsDone does not wait forever.
  EXPECT_TRUE(left.UpdateNavMesh()->IsDone());
  EXPECT_FALSE(left.HasNavMeshData());

  engine::Destroy(right.gameObject());
  // Destroying the surface's object must take its ground away too, with no build asked for.
  Frames(2);
  EXPECT_FALSE(IsWalkable(glm::vec3(20, 0, 0)));
}

// Loads the components from a scene written as JSON and then builds from it, so both the field
// names and their effect on the mesh are checked.
TEST_F(NavSurfaces, NavigationComponentsLoadFromContent) {
  testing_support::TempDir dir;
  // The asset root has to point at the temporary folder before the scene loads, because the build
  // list names the scene by a path relative to it.
  Runtime->Service<engine::AssetDatabase>().SetRoot(dir.Path());
  testing_support::WriteFile(dir / "scenes/arena.json", R"({"type": "Scene", "objects": [
      {"name": "Arena", "components": [{"type": "NavMeshSurface", "agentRadius": 0.75, "defaultArea": 2}],
       "children": [{"name": "Ground", "scale": [4, 1, 7], "components": [{"type": "MeshRenderer", "mesh": "Plane"}]}]},
      {"name": "Rock", "position": [0, 1, 0], "components": [{"type": "NavMeshObstacle", "size": [2, 2, 4], "center": [0, 0, 1], "carve": true}]},
      {"name": "Unit", "position": [0, 0, -20], "components": [{"type": "NavMeshAgent", "speed": 5, "radius": 0.4,
        "stoppingDistance": 1.5, "angularSpeed": 90, "acceleration": 20, "height": 1.8}]}]})");
  engine::SceneManager::SetBuildList({"scenes/arena.json"});
  engine::Scene& scene = engine::SceneManager::LoadScene(0);

  auto* surface = scene.Find("Arena")->GetComponent<NavMeshSurface>();
  ASSERT_TRUE(surface);
  EXPECT_EQ(surface->AgentRadius, 0.75f);
  EXPECT_EQ(surface->DefaultArea, 2);
  auto* rock = scene.Find("Rock")->GetComponent<engine::NavMeshObstacle>();
  ASSERT_TRUE(rock);
  EXPECT_EQ(rock->Size, glm::vec3(2, 2, 4));
  // The world centre adds the object's position (0, 1, 0) to the local center (0, 0, 1), giving
  // (0, 1, 1).
  EXPECT_EQ(rock->WorldBox().Centre, glm::vec3(0, 1, 1));
  auto* agent = scene.Find("Unit")->GetComponent<engine::NavMeshAgent>();
  ASSERT_TRUE(agent);
  EXPECT_EQ(agent->Speed, 5.0f);
  EXPECT_EQ(agent->StoppingDistance, 1.5f);

  ASSERT_TRUE(surface->BuildNavMesh());
  NavMeshHit hit;
  // The surface gives its ground area 2, so the mask with bit 2 finds it and the mask with bit 0
  // does not.
  EXPECT_FALSE(Navigation::SamplePosition(glm::vec3(10, 0, 10), hit, 1.0f, 1 << 0));
  EXPECT_TRUE(Navigation::SamplePosition(glm::vec3(10, 0, 10), hit, 1.0f, 1 << 2));
  EXPECT_FALSE(IsWalkable(glm::vec3(0, 0, 1)));
  // The rock is 4 long around z = 1 and so ends at z = 3; grown by the agent radius of 0.75 the
  // hole ends near 3.75, which leaves z = 4 walkable.
  EXPECT_TRUE(IsWalkable(glm::vec3(0, 0, 4)));
  // The agent was loaded before any mesh existed, so it gets a frame in which to find the new
  // ground.
  Frames(1);
  EXPECT_TRUE(agent->isOnNavMesh()) << "the build put ground under it";
}

TEST_F(NavSurfaces, UpdateInARealTimeEngineArrivesAtALaterFrameBoundary) {
  // The old engine has to be gone first. A plain assignment would construct the new one while the
  // old still lived.
  Runtime.reset();
  Runtime = std::make_unique<engine::Engine>(engine::EngineOptions{.Deterministic = false});
  NavMeshSurface& surface = Field();
  ASSERT_TRUE(surface.BuildNavMesh());
  engine::Instantiate(*Layout({{glm::vec3(0, 1, 0), glm::vec3(6, 2, 6)}}));
  const auto operation = surface.UpdateNavMesh();
  int frames = 0;
  // With a real worker the number of frames is not known, so the loop polls. The cap makes a stuck
  // build fail the test after at least five seconds instead of hanging it.
  for (; frames < 5000 && !operation->IsDone(); ++frames) {
    // This probe runs between the check of IsDone and the next frame, so no boundary can swap the
    // mesh in between.
    EXPECT_TRUE(IsWalkable(glm::vec3(0, 0, 0))) << "the old mesh serves until the swap";
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(operation->IsDone()) << "still building after " << frames << " frames";
  EXPECT_FALSE(IsWalkable(glm::vec3(0, 0, 0)));
}
