/*
 * Turns three screen points into rays from a camera that looks straight down, casts them at a flat
 * ground mesh, and projects each hit back to the screen. The camera's two conversions are thus
 * checked against each other as well as against the physics world.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

using ScreenRay = testing_support::EngineTest;

TEST_F(ScreenRay, AFingerOnTheScreenPicksTheGroundUnderIt) {
  Screen::SetSize(540, 960);
  GameObject& cameraObject = GameObject::Create("Main Camera", nullptr);
  Camera& camera = cameraObject.AddComponent<Camera>();
  cameraObject.transform().SetPosition({0, 20, 0});
  // The view runs along the y axis, so the up vector has to be another one: here +z.
  cameraObject.transform().LookAt({0, 0, 0}, {0, 0, 1});
  GameObject& ground = GameObject::Create("Ground", nullptr);
  ground.transform().SetLocalScale({4, 1, 4});
  ground.AddComponent<MeshCollider>().Mesh = "Plane";
  Frames(1);
  ASSERT_EQ(Camera::Main(), &camera);

  struct Case {
    glm::vec2 screen;
  };
  for (Case c : {Case{{270, 480}}, Case{{100, 200}}, Case{{500, 900}}}) {
    const Ray ray = camera.ScreenPointToRay(c.screen);
    RaycastHit hit;
    // A miss ends the test here, since the checks below read the hit.
    ASSERT_TRUE(Physics::Raycast(ray, hit)) << c.screen.x;
    EXPECT_NEAR(hit.Point.y, 0.0f, 1e-3f);
    EXPECT_EQ(hit.HitObject.Get(), &ground);
    // The ground point projects back onto the finger.
    const glm::vec3 back = camera.WorldToScreenPoint(hit.Point);
    EXPECT_NEAR(back.x, c.screen.x, 0.05f);
    EXPECT_NEAR(back.y, c.screen.y, 0.05f);
  }
  // This is half of 540 by 960, so the ray follows the view axis from (0, 20, 0) to the origin.
  const Ray centre = camera.ScreenPointToRay({270, 480});
  EXPECT_NEAR(centre.Direction.y, -1.0f, 1e-4f);
}
