/*
 * Checks colliders that arrive as data: template and scene JSON is read from a temporary project
 * folder, and the objects it yields are probed with raycasts, the trigger journal and InWorld().
 * The fixture fills that folder before each test body runs, so layer names and
 * "templates/unit.json" resolve. Loaded objects carry no journal of their own, so a test attaches
 * one to those it wants to hear from, then runs a frame before it reads the calls.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "tests/physics/ColliderScene.h"

using namespace engine;
using testing_support::TempDir;
using testing_support::WriteFile;
using Journal = std::vector<std::string>;

namespace {

constexpr glm::vec3 DOWN{0, -1, 0};

class ColliderContent : public testing_support::ColliderScene {
 protected:
  ColliderContent() {
    Runtime->Service<AssetDatabase>().SetRoot(dir.Path());
    std::filesystem::copy_file(std::filesystem::path(QUORVEL_ASSETS_DIR) / "layers.json", dir / "layers.json");
    // The centre is half the height, so the capsule spans y = 0 to 1.8 above the object's
    // position: units stand on their origin, and a ray from above meets them at 1.8.
    WriteFile(dir / "templates/unit.json", R"({"type": "Template", "root": {"name": "Unit", "layer": "Unit",
      "components": [{"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}]}})");
  }
  Scene& LoadScene(const std::string& text) { return testing_support::LoadSceneText(dir.Path(), text); }
  // The error a scene gives, or "" when it loads.
  std::string SceneError(const std::string& text) { return testing_support::SceneTextError(dir.Path(), text); }
  // As a member it is built before the constructor body, which already needs its path. Each test
  // gets a fresh folder because gtest builds a new fixture per test.
  TempDir dir;
};

}  // namespace

TEST_F(ColliderContent, InstantiatedTemplateBringsItsOwnCollider) {
  GameObject& unitTemplate = Runtime->Service<AssetDatabase>().LoadTemplate("templates/unit.json");
  Zone("Bomb", {0, 0, 0}, 1.5f);
  // At z = 1 the unit is inside the zone of radius 1.5, but its own radius of 0.4 ends at z = 0.6.
  // That leaves the vertical ray through the origin free for the check on the template below.
  GameObject& a = Instantiate(unitTemplate, {0, 0, 1}, glm::quat(1, 0, 0, 0));
  GameObject& b = Instantiate(unitTemplate, {8, 0, 0}, glm::quat(1, 0, 0, 0));
  a.AddComponent<testing_support::TriggerJournal>(&TriggerCalls);

  RaycastHit hit;
  const LayerMask units = LayerMask::GetMask("Unit");
  ASSERT_TRUE(Physics::Raycast({8, 10, 0}, DOWN, hit, INFINITY, units));
  EXPECT_EQ(hit.HitObject.Get(), &b);
  EXPECT_NEAR(hit.Point.y, 1.8f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 10, 1}, DOWN, hit, INFINITY, units));
  EXPECT_EQ(hit.HitObject.Get(), &a);
  // The template itself is in no scene and in no query.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, DOWN, hit, INFINITY, units));

  Frames(1);
  EXPECT_EQ(TakeJournal(), (Journal{"Bomb.Enter.Unit", "Unit.Enter.Bomb"}));
}

TEST_F(ColliderContent, SceneFileSetsGroundZonesAndUnits) {
  // The ground's MeshCollider names no mesh and takes the one of the MeshRenderer beside it.
  Scene& s = LoadScene(R"({"type": "Scene", "objects": [
    {"name": "Ground", "layer": "SpawnArea", "scale": [3, 1, 3],
     "components": [{"type": "MeshRenderer", "mesh": "Plane"}, {"type": "MeshCollider"}]},
    {"name": "Wall", "layer": "SpawnArea", "position": [0, 1, 5],
     "components": [{"type": "BoxCollider", "size": [10, 2, 1]}]},
    {"name": "Bomb", "position": [0, 0, -5],
     "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 1.5}],
     "children": [{"name": "Killer", "components": [{"type": "BoxCollider", "isTrigger": true, "enabled": false}]}]},
    {"name": "Runner", "instance": "@templates/unit.json", "position": [0, 0, -4]}]})");
  // Only the bomb gets a journal, so each pair shows up once below, from the bomb's side.
  s.Find("Bomb")->AddComponent<testing_support::TriggerJournal>(&TriggerCalls);

  RaycastHit hit;
  const LayerMask spawnArea = LayerMask::GetMask("SpawnArea");
  ASSERT_TRUE(Physics::Raycast({12, 10, 12}, DOWN, hit, INFINITY, spawnArea));  // the ground is 30 x 30
  EXPECT_EQ(hit.HitObject.Get(), s.Find("Ground"));
  // A gunner's line of fire is blocked by the wall.
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 10.0f, spawnArea));
  EXPECT_EQ(hit.HitObject.Get(), s.Find("Wall"));
  // The wall is centred at z = 5 and is 1 deep, so its near face is at 4.5.
  EXPECT_NEAR(hit.Distance, 4.5f, 1e-4f);
  // The drawing ray ignores the bomb's zone and meets the unit standing in it.
  ASSERT_TRUE(Physics::Raycast({0, 10, -4}, DOWN, hit));
  EXPECT_EQ(hit.HitObject.Get(), s.Find("Runner"));

  Frames(1);
  // The range reaches down into the ground too.
  EXPECT_EQ(TakeJournal(), (Journal{"Bomb.Enter.Ground", "Bomb.Enter.Runner"}));
  // The disabled collider sits inside the bomb's zone, so had it been in the world the journal
  // above would name it too.
  EXPECT_FALSE(s.Find("Bomb/Killer")->GetComponent<Collider>()->InWorld());
}

TEST_F(ColliderContent, BadColliderContentIsRefusedOrKeptOutOfTheWorld) {
  EXPECT_NE(SceneError(R"({"type": "Scene", "objects": [{"name": "G",
    "components": [{"type": "MeshCollider", "mesh": "Plane", "isTrigger": true}]}]})")
                .find("G:MeshCollider.isTrigger: unknown field"),
            std::string::npos);
  // Only the path to the field is matched, which leaves the wording of the type error free to
  // change.
  EXPECT_NE(SceneError(R"({"type": "Scene", "objects": [{"name": "Z",
    "components": [{"type": "SphereCollider", "radius": "large"}]}]})")
                .find("Z:SphereCollider.radius"),
            std::string::npos);

  // Content that loads but gives no usable shape: reported on stderr, the collider stays out.
  Scene& s = LoadScene(R"({"type": "Scene", "objects": [
    {"name": "NoMesh", "components": [{"type": "MeshCollider"}]},
    {"name": "Teapot", "components": [{"type": "MeshCollider", "mesh": "Teapot"}]},
    {"name": "Flat", "components": [{"type": "BoxCollider", "size": [1, 0, 1]}]},
    {"name": "Fine", "components": [{"type": "SphereCollider"}]}]})");
  Frames(1);
  EXPECT_FALSE(s.Find("NoMesh")->GetComponent<Collider>()->InWorld());
  EXPECT_FALSE(s.Find("Teapot")->GetComponent<Collider>()->InWorld());
  EXPECT_FALSE(s.Find("Flat")->GetComponent<Collider>()->InWorld());
  // The control: this frame does bring usable colliders into the world, so the three above are out
  // because of their shapes.
  EXPECT_TRUE(s.Find("Fine")->GetComponent<Collider>()->InWorld());
}
