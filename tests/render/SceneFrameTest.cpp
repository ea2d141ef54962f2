// The 3D part of the frame description, built from small scenes without a GPU.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "tests/render/FakeRenderResources.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// GameObject::Create and Build act on the engine that the base fixture has running, so a test sets
// up a scene in order and then reads one frame. Nothing moves in between unless the test steps
// frames itself.
class SceneFrame : public testing_support::EngineTest {
 protected:
  // The size is set before a camera exists, and the grass path is registered so that a material
  // naming it has an image to find.
  SceneFrame() {
    Screen::SetSize(540, 960);
    resources.Images["textures/grass.png"] = {64, 64};
  }

  // The position comes first because LookAt turns the camera from where it stands. The background
  // differs from the black used without a main camera, so the two cases cannot be mistaken for
  // each other.
  Camera& AddCamera() {
    GameObject& g = GameObject::Create("Main Camera");
    g.transform().SetPosition({0, 10, -10});
    g.transform().LookAt({0, 0, 0});
    Camera& camera = g.AddComponent<Camera>();
    camera.BackgroundColor = {0.2f, 0.3f, 0.4f, 1.0f};
    return camera;
  }

  // A null material leaves the renderer's own list untouched, which is the case of a shape without
  // a material. Callers pass the address of a local Material, so it has to live until the frame
  // has been built.
  MeshRenderer& AddMesh(const std::string& shape, glm::vec3 at, Material* material = nullptr) {
    GameObject& g = GameObject::Create(shape);
    g.transform().SetPosition(at);
    MeshRenderer& r = g.AddComponent<MeshRenderer>();
    r.Mesh = shape;
    if (material) r.Materials = {Ref<Material>(material)};
    return r;
  }

  // A reference is returned, so a loop directly over Build().Meshes does not walk a destroyed
  // temporary. Tests that compare two moments copy what they need first.
  const RenderFrame& Build() { return Runtime->Service<RenderSystem>().BuildFrame(resources); }

  test::FakeRenderResources resources;
};

TEST_F(SceneFrame, MainCameraSeesEveryEnabledMeshRendererWithItsMaterial) {
  Camera& camera = AddCamera();
  Material grass;
  grass.Tint = {0.2f, 0.6f, 0.2f, 1.0f};
  grass.Texture = "textures/grass.png";
  grass.Emission = 0.5f;
  Material glass;
  glass.Tint = {1, 1, 1, 0.9f};
  glass.Transparent = true;
  glass.Unlit = true;
  MeshRenderer& ground = AddMesh("Plane", {0, 0, 0}, &grass);
  ground.CastShadows = false;
  AddMesh("Sphere", {1, 2, 3}, &glass);
  AddMesh("Cube", {0, 1, 0});
  AddMesh("Cube", {5, 0, 0}).SetEnabled(false);
  AddMesh("Cube", {6, 0, 0}).gameObject()->SetActive(false);
  // No frame is stepped after Destroy, so the object has to be left out at once, not after a later
  // cleanup.
  Destroy(AddMesh("Cube", {7, 0, 0}).gameObject());
  AddMesh("Teapot", {8, 0, 0});

  const RenderFrame& frame = Build();
  EXPECT_EQ(frame.Camera.View, camera.ViewMatrix());
  EXPECT_EQ(frame.Camera.Projection, camera.ProjectionMatrix());
  EXPECT_EQ(frame.Camera.ClearColour, glm::vec4(0.2f, 0.3f, 0.4f, 1.0f));
  EXPECT_EQ(frame.Camera.ViewportSize, glm::ivec2(540, 960));
  // An assertion, because the indexing below would read past the end of a shorter list. Of the
  // seven renderers made, the first three remain, in the order they were added.
  ASSERT_EQ(frame.Meshes.size(), 3u) << "disabled, inactive, destroyed and unknown shapes are left out";

  const MeshInstance& plane = frame.Meshes[0];
  EXPECT_EQ(plane.Mesh, resources.ShapeMesh("Plane"));
  EXPECT_EQ(plane.Material.BaseColour, glm::vec4(0.2f, 0.6f, 0.2f, 1.0f));
  EXPECT_EQ(plane.Material.Texture, resources.Texture("textures/grass.png"));
  // Emission is a strength times the tint: 0.5 * (0.2, 0.6, 0.2) gives (0.1, 0.3, 0.1). Halving a
  // float is exact, so plain equality holds here.
  EXPECT_EQ(plane.Material.Emission, glm::vec3(0.1f, 0.3f, 0.1f));
  EXPECT_FALSE(plane.Material.CastsShadow);

  const MeshInstance& sphere = frame.Meshes[1];
  EXPECT_EQ(sphere.Mesh, resources.ShapeMesh("Sphere"));
  EXPECT_EQ(glm::vec3(sphere.Model[3]), glm::vec3(1, 2, 3));
  EXPECT_TRUE(sphere.Material.Transparent);
  EXPECT_TRUE(sphere.Material.Unlit);
  EXPECT_FALSE(sphere.Material.Texture);

  EXPECT_EQ(frame.Meshes[2].Material.BaseColour, SceneFrameBuilder::NoMaterialColour);
  EXPECT_TRUE(frame.Meshes[2].Material.CastsShadow);
}

TEST_F(SceneFrame, WithoutAMainCameraTheFrameClearsToBlackAndHoldsNoWorld) {
  AddMesh("Cube", {0, 0, 0});
  Camera& camera = AddCamera();
  // The camera stays enabled with its own background, so a black clear colour shows that IsMain
  // alone decides.
  camera.IsMain = false;
  const RenderFrame& frame = Build();
  EXPECT_TRUE(frame.Meshes.empty());
  EXPECT_EQ(frame.Camera.ClearColour, glm::vec4(0, 0, 0, 1));
}

TEST_F(SceneFrame, FirstEnabledLightShinesAlongItsForwardElseTheDefaultSun) {
  AddCamera();
  EXPECT_EQ(Build().Light.Direction, DirectionalLight{}.Direction);

  GameObject& sun = GameObject::Create("Sun");
  // A quarter turn about x points forward straight down, so y is about -1; the trigonometry leaves
  // a rounding error, hence the tolerance below.
  sun.transform().SetEulerAngles({90, 0, 0});
  Light& light = sun.AddComponent<Light>();
  light.Tint = {1.0f, 0.9f, 0.8f, 1.0f};
  light.Intensity = 1.5f;
  light.Shadows = false;
  const RenderFrame& lit = Build();
  EXPECT_NEAR(lit.Light.Direction.y, -1.0f, 1e-5f);
  EXPECT_EQ(lit.Light.Colour, glm::vec3(1.0f, 0.9f, 0.8f));
  EXPECT_EQ(lit.Light.Intensity, 1.5f);
  EXPECT_FALSE(lit.Shadows.Enabled);

  light.SetEnabled(false);
  EXPECT_EQ(Build().Light.Direction, DirectionalLight{}.Direction);
}

TEST_F(SceneFrame, LiveParticlesBecomeRoundBillboards) {
  AddCamera();
  GameObject& g = GameObject::Create("fx");
  ParticleSystem& fx = g.AddComponent<ParticleSystem>();
  fx.BurstCount = 5;
  // With no steady emission the burst alone makes particles, so the count is exactly 5 after one
  // frame.
  fx.EmissionRate = 0.0f;
  fx.StartSize = 0.4f;
  fx.StartColor = {1, 0.5f, 0, 1};
  fx.Play();
  Frames(1);
  ASSERT_EQ(fx.particleCount(), 5);
  const RenderFrame& frame = Build();
  ASSERT_EQ(frame.Billboards.size(), 5u);
  EXPECT_EQ(frame.Billboards[0].Size, glm::vec2(0.4f));
  EXPECT_EQ(frame.Billboards[0].Colour, glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(frame.Billboards[0].Texture, test::FakeRenderResources::PARTICLE);
  EXPECT_EQ(frame.Billboards[0].Position, fx.Particles()[0].Position);
}

// A humanoid of the sample model on a unit controller, walking when its velocity is set.
class ModelFrame : public SceneFrame {
 protected:
  ModelFrame() {
    AddCamera();
    GameObject& g = GameObject::Create("Unit");
    animator = &g.AddComponent<Animator>();
    animator->Controller = &Runtime->Service<AssetDatabase>().Load<AnimatorController>("animators/unit.controller");
    model = &g.AddComponent<ModelRenderer>();
    model->Model = "@models/humanoid.json";
    model->TeamColor = {0, 0, 1, 1};
    model->Clips = {{"Walk", "@models/walk.json"}};
    Frames(1);
  }

  // The matrices are copied out, so a pose taken earlier stays as it was when later frames are
  // built.
  std::vector<glm::mat4> PartMatrices() {
    std::vector<glm::mat4> out;
    for (const MeshInstance& m : Build().Meshes) out.push_back(m.Model);
    return out;
  }

  Animator* animator;
  ModelRenderer* model;
};

TEST_F(ModelFrame, ModelDrawsEveryPartTintedByItsTeam) {
  const RenderFrame& frame = Build();
  ASSERT_EQ(frame.Meshes.size(), 10u) << "the sample humanoid has ten parts";
  // The hips are a team part with no colour of their own: pure team colour.
  EXPECT_EQ(frame.Meshes[0].Material.BaseColour, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(frame.Meshes[0].Mesh, BuiltInMesh(PrimitiveKind::Box));
  model->CastShadows = false;
  for (const MeshInstance& m : Build().Meshes) EXPECT_FALSE(m.Material.CastsShadow);
}

TEST_F(ModelFrame, AnimatorStatePlaysItsClipFromTheStartAndOtherStatesRest) {
  const std::vector<glm::mat4> rest = PartMatrices();
  EXPECT_TRUE(model->PlayingClip().empty()) << "Idle has no clip";

  animator->SetFloat("Velocity", 3.0f);
  Frames(1);
  EXPECT_EQ(model->PlayingClip(), "@models/walk.json");
  EXPECT_EQ(model->ClipTime(), 0.0f) << "the state was entered in this frame";
  Seconds(0.2);
  EXPECT_NEAR(model->ClipTime(), 0.2f, 1e-4f);
  const std::vector<glm::mat4> walking = PartMatrices();
  // Vectors of different length are unequal too, so the sizes are checked first; after that the
  // inequality below can mean nothing but a changed pose.
  ASSERT_EQ(walking.size(), rest.size());
  EXPECT_NE(walking, rest);

  animator->SetFloat("Velocity", 0.0f);
  Frames(1);
  EXPECT_TRUE(model->PlayingClip().empty());
  EXPECT_EQ(PartMatrices(), rest);

  // Entering the state again starts its clip over.
  animator->SetFloat("Velocity", 3.0f);
  Frames(1);
  EXPECT_EQ(model->ClipTime(), 0.0f);
}

TEST_F(ModelFrame, AttackEnteredAgainStartsItsClipOver) {
  model->Clips["Attack"] = "@models/walk.json";
  animator->SetTrigger("Attack");
  Frames(1);
  ASSERT_EQ(animator->CurrentStateName(), "Attack");
  Seconds(0.3);
  EXPECT_GT(model->ClipTime(), 0.25f);
  // The state name is Attack before and after this trigger, so a restart cannot be noticed by
  // comparing names. The clip time must fall from about 0.3 back to 0.
  animator->SetTrigger("Attack");
  Frames(1);
  ASSERT_EQ(animator->CurrentStateName(), "Attack");
  EXPECT_EQ(model->ClipTime(), 0.0f);
}

TEST_F(ModelFrame, UnreadableModelOrClipIsReportedOnceWithItsPathAndNeverDrawnWrong) {
  testing_support::TempDir dir;
  // The part has a name but no primitive, so the file is readable JSON and still fails as a model;
  // the log must name the missing field.
  testing_support::WriteFile(dir / "models/broken.json", R"({"name": "broken", "parts": [{"name": "a"}]})");
  testing_support::WriteFile(dir / "models/man.json", R"({"name": "man", "parts": [
      {"name": "body", "primitive": "box", "material": "team"}]})");
  Runtime->Service<AssetDatabase>().SetRoot(dir.Path());

  testing::internal::CaptureStderr();
  model->Model = "models/broken.json";
  EXPECT_TRUE(Build().Meshes.empty());
  model->Model = "models/missing.json";
  EXPECT_TRUE(Build().Meshes.empty());
  // A second build with the same missing file gives the chance for a second report, which the last
  // check of this test rules out.
  Build();
  model->Model = "models/man.json";
  model->Clips["Walk"] = "models/nowhere.json";
  animator->SetFloat("Velocity", 3.0f);
  Frames(1);
  EXPECT_EQ(Build().Meshes.size(), 1u) << "a clip that does not load leaves the model at rest";
  Build();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("models/broken.json"), std::string::npos) << err;
  EXPECT_NE(err.find("primitive"), std::string::npos) << err;
  EXPECT_NE(err.find("models/missing.json: cannot be opened"), std::string::npos) << err;
  EXPECT_NE(err.find("models/nowhere.json"), std::string::npos) << err;
  // The first and last occurrence coincide when the path occurs once. Both would also be npos if
  // it were absent, which the check for the same path above excludes.
  EXPECT_EQ(err.find("models/missing.json"), err.rfind("models/missing.json")) << "reported once: " << err;
}

}  // namespace
