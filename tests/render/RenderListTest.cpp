// What the render system draws: the enabled renderers and lights, each once, in the order they were
// enabled, however they come and go.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class RenderList : public testing_support::EngineTest {
 protected:
  // Each renderer gets an object of its own, so destroying or deactivating one object takes away
  // just one renderer.
  MeshRenderer& AddMesh() { return GameObject::Create("Mesh").AddComponent<MeshRenderer>(); }
  std::vector<MeshRenderer*> Drawn() {
    const auto listed = Runtime->Service<RenderSystem>().MeshRenderers();
    return {listed.begin(), listed.end()};
  }
};

TEST_F(RenderList, RenderersComeAndGoKeepingTheOrderTheyWereEnabledIn) {
  MeshRenderer& a = AddMesh();
  MeshRenderer& b = AddMesh();
  MeshRenderer& c = AddMesh();
  MeshRenderer& d = AddMesh();
  EXPECT_EQ(Drawn(), (std::vector<MeshRenderer*>{&a, &b, &c, &d}));

  b.SetEnabled(false);
  // Repeated on purpose: disabling twice must not remove another entry, and enabling twice below
  // must not list b twice.
  b.SetEnabled(false);
  Destroy(c.gameObject());
  // The list is read only after a frame, so the test does not fix the moment at which a destroyed
  // renderer leaves it.
  Frames(1);
  EXPECT_EQ(Drawn(), (std::vector<MeshRenderer*>{&a, &d}));

  b.SetEnabled(true);
  b.SetEnabled(true);
  a.gameObject()->SetActive(false);
  MeshRenderer& e = AddMesh();
  // No frame has passed: a is gone and b is back already, behind d, since enabling again puts a
  // renderer at the end.
  EXPECT_EQ(Drawn(), (std::vector<MeshRenderer*>{&d, &b, &e}));
  Frames(1);
  a.gameObject()->SetActive(true);
  EXPECT_EQ(Drawn(), (std::vector<MeshRenderer*>{&d, &b, &e, &a}));
}

TEST_F(RenderList, LightsAreListedWhileEnabled) {
  Light& sun = GameObject::Create("Sun").AddComponent<Light>();
  Light& lamp = GameObject::Create("Lamp").AddComponent<Light>();
  // Disabled after both were added, so the sun must leave the list without taking the lamp along.
  sun.SetEnabled(false);
  const auto lights = Runtime->Service<RenderSystem>().Lights();
  EXPECT_EQ(std::vector<Light*>(lights.begin(), lights.end()), std::vector<Light*>{&lamp});
}

}  // namespace
