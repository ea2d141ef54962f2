/*
 * Reads models made of named parts from JSON and checks what comes out: mesh instances for a good
 * document, a ContentError for a bad one. AppendInstances combines a world matrix, a pose and a
 * team colour into one instance per part and adds them to the caller's vector, which is how many
 * units share one frame. The refusal tests compare the error's File, Field and Reason. The last
 * test draws such a frame with the fixture's renderer and reads its counters.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/geometry/MeshBuilder.h"
#include "engine/render/Model.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/Refusal.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

using testing_support::RefusalOf;

// Turns a refusal into a test failure and hands back an empty model, so the calling test carries
// on with no parts. Exceptions other than ContentError pass through.
Model LoadModel(const std::string& json) {
  try {
    return Model::Parse(json, "test.json");
  } catch (const ContentError& e) {
    ADD_FAILURE() << e.what();
    return Model{};
  }
}

// The fourth column of the matrix is its translation: where the mesh's own origin lands, whatever
// the rotation and scale.
glm::vec3 Centre(const MeshInstance& instance) { return glm::vec3(instance.Model[3]); }

TEST(Model, SampleHumanoidLoadsAndTheWalkMovesEveryKeyedPart) {
  const AssetDatabase assets;
  const Model model = Model::Load(assets, "models/humanoid.json");
  const AnimationClip walk = AnimationClip::Load(assets, "models/walk.json");
  EXPECT_EQ(model.Parts().size(), 10u);
  const ClipBinding binding = model.Bind(walk);
  EXPECT_EQ(binding.Unbound, 0);

  // ApplyClip writes into a pose it is given, so the pose starts out as the model's rest pose with
  // an entry for the parts already in place.
  std::vector<PartTransform> pose = model.RestPose();
  model.ApplyClip(binding, walk.Sample(0.0f), pose);
  std::vector<MeshInstance> stepping;
  model.AppendInstances(glm::mat4(1.0f), pose, {1, 0, 0, 1}, stepping);
  std::vector<MeshInstance> rest;
  // With {} for a pose the parts stand at rest, which gives the positions the stepping ones are
  // compared with.
  model.AppendInstances(glm::mat4(1.0f), {}, {1, 0, 0, 1}, rest);
  ASSERT_EQ(stepping.size(), 10u);
  // A part's index is also its place in the instances, as both vectors were filled from empty with
  // one instance per part. The world matrix is the identity, so z = 0 is the model's own origin
  // and feet on either side of it give a negative product.
  const int footLeft = model.FindPart("foot_left");
  const int footRight = model.FindPart("foot_right");
  // Mid-stride one foot is ahead of the body and the other behind it.
  EXPECT_LT(Centre(stepping[footLeft]).z * Centre(stepping[footRight]).z, 0.0f);
  // Being on opposite sides is not enough: the foot must also have moved away from rest.
  EXPECT_GT(glm::distance(Centre(stepping[footLeft]), Centre(rest[footLeft])), 0.1f);
  // Every foot stays near the ground.
  for (int foot : {footLeft, footRight}) EXPECT_NEAR(Centre(rest[foot]).y, 0.04f, 0.02f);
}

TEST(Model, ChildrenFollowTheirParentsPivotButNotItsScale) {
  const Model model = LoadModel(R"({"parts": [
      {"name": "body", "primitive": "box", "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [4, 4, 4],
       "colour": [1, 1, 1, 1]},
      {"name": "arm", "parent": "body", "primitive": "cylinder", "position": [1, 0, 0], "offset": [0, -0.5, 0],
       "colour": [1, 1, 1, 1]}]})");
  std::vector<MeshInstance> out;
  model.AppendInstances(glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)), {}, glm::vec4(1.0f), out);
  ASSERT_EQ(out.size(), 2u);
  // A quarter turn about Y takes the arm's +X to -Z; the body's scale of 4 does not reach it.
  const glm::vec3 arm = Centre(out[1]);
  // The arm's (1, 0, 0) turns into (0, 0, -1), the body adds (0, 1, 0), the offset (0, -0.5, 0)
  // and the world (10, 0, 0): (10, 0.5, -1). Were the body's scale passed on, the arm would be at
  // z = -4.
  EXPECT_NEAR(arm.x, 10.0f, 1e-5f);
  EXPECT_NEAR(arm.y, 0.5f, 1e-5f);
  EXPECT_NEAR(arm.z, -1.0f, 1e-5f);
  // The length of the second column is the scale along y; it would be 4 if the arm took the body's
  // scale.
  EXPECT_NEAR(glm::length(glm::vec3(out[1].Model[1])), 1.0f, 1e-5f);
  EXPECT_EQ(out[1].Mesh, BuiltInMesh(PrimitiveKind::Cylinder));
}

TEST(Model, TeamPartsAreTintedByTheTeamColour) {
  const Model model = LoadModel(R"({"parts": [
      {"name": "shirt", "primitive": "box", "material": "team"},
      {"name": "stripe", "primitive": "box", "material": "team", "colour": [0.5, 0.5, 0.5, 1]},
      {"name": "skin", "primitive": "sphere", "colour": [0.9, 0.7, 0.5, 1]}]})");
  std::vector<MeshInstance> out;
  model.AppendInstances(glm::mat4(1.0f), {}, {0.2f, 0.4f, 1.0f, 1.0f}, out);
  // A team part without a colour of its own takes the team colour unchanged.
  EXPECT_EQ(out[0].Material.BaseColour, glm::vec4(0.2f, 0.4f, 1.0f, 1.0f));
  // The part's colour multiplies the team's channel by channel: 0.5 * 0.2 = 0.1, 0.5 * 0.4 = 0.2,
  // 0.5 * 1 = 0.5. Halving a float is exact, so comparing with == holds.
  EXPECT_EQ(out[1].Material.BaseColour, glm::vec4(0.1f, 0.2f, 0.5f, 1.0f));
  EXPECT_EQ(out[2].Material.BaseColour, glm::vec4(0.9f, 0.7f, 0.5f, 1.0f));
}

// A document that must be refused and the path of the field the error must name; the path is empty
// when the fault is in the document as a whole, as with a bare array or text that breaks off.
struct BadModel {
  const char* Json;
  const char* Field;
};

TEST(Model, MalformedModelIsRefusedWithPathAndField) {
  // Each case breaks one rule. A bad component is named by its index, but a colour of three
  // numbers is blamed as a whole. A parent must stand earlier in the list, so naming a later part
  // is refused though it exists, and of two equal names the second is at fault. Unknown keys are
  // refused, not ignored. Only a part with the team material may leave out its colour.
  const BadModel cases[] = {
      {R"({"parts": [{"name": "a", "primitive": "box", "colour": [1, 1, 1, 1]},
                     {"name": "b", "primitive": "pyramid", "colour": [1, 1, 1, 1]}]})",
       "parts[1].primitive"},
      {R"({"parts": [{"name": "a", "colour": [1, 1, 1, 1]}]})", "parts[0].primitive"},
      {R"({"parts": [{"primitive": "box", "colour": [1, 1, 1, 1]}]})", "parts[0].name"},
      {R"({"name": "empty"})", "parts"},
      {R"({"parts": []})", "parts"},
      {R"({"parts": [{"name": "a", "primitive": "box"}]})", "parts[0].colour"},
      {R"({"parts": [{"name": "a", "primitive": "box", "colour": [1, 2, 1, 1]}]})", "parts[0].colour[1]"},
      {R"({"parts": [{"name": "a", "primitive": "box", "colour": [1, 1, 1]}]})", "parts[0].colour"},
      {R"({"parts": [{"name": "a", "primitive": "box", "material": "gold"}]})", "parts[0].material"},
      {R"({"parts": [{"name": "a", "primitive": "box", "material": "team", "color": [1, 1, 1, 1]}]})",
       "parts[0].color"},
      {R"({"parts": [{"name": "a", "primitive": "box", "material": "team", "position": [0, "up", 0]}]})",
       "parts[0].position[1]"},
      {R"({"parts": [{"name": "a", "parent": "b", "primitive": "box", "material": "team"},
                     {"name": "b", "primitive": "box", "material": "team"}]})",
       "parts[0].parent"},
      {R"({"parts": [{"name": "a", "primitive": "box", "material": "team"},
                     {"name": "a", "primitive": "box", "material": "team"}]})",
       "parts[1].name"},
      {R"({"parts": [{"name": "a", "primitive": "box", "material": "team"}], "scale": 2})", "scale"},
      {R"([1, 2, 3])", ""},
      {R"({"parts": [)", ""},
  };
  for (const BadModel& bad : cases) {
    SCOPED_TRACE(bad.Json);
    // RefusalOf hands back the ContentError thrown inside the lambda, so its fields can be checked
    // one by one.
    const ContentError e = RefusalOf([&] { Model::Parse(bad.Json, "models/bad.json"); });
    EXPECT_EQ(e.File, "models/bad.json");
    EXPECT_EQ(e.Field, bad.Field) << e.what();
    EXPECT_FALSE(e.Reason.empty());
  }
}

TEST(Model, AModelOfMorePartsThanTheCapIsRefusedUnread) {
  // Builds a document with nothing wrong but its length: the names p0, p1 and so on differ,
  // because a repeated name would be refused for another reason.
  auto model = [](std::size_t parts) {
    std::string json = R"({"parts": [)";
    for (std::size_t i = 0; i < parts; ++i)
      json += (i ? "," : "") + std::string(R"({"name": "p)") + std::to_string(i) +
              R"(", "primitive": "box", "material": "team"})";
    return json + "]}";
  };
  // Exactly MaxParts is still accepted, which pins the limit from below.
  EXPECT_EQ(Model::Parse(model(Model::MaxParts), "models/large.json").Parts().size(), Model::MaxParts);
  const ContentError e = RefusalOf([&] { Model::Parse(model(100000), "models/huge.json"); });
  // The whole message is compared: file, field and reason, joined by colons.
  EXPECT_EQ(std::string(e.what()),
            "models/huge.json: parts: holds 100000 parts; a model has at most " + std::to_string(Model::MaxParts));
}

TEST(Model, MissingFileIsRefusedWithItsPath) {
  const ContentError e = RefusalOf([] { Model::Load(AssetDatabase(), "models/no-such-model.json"); });
  EXPECT_EQ(e.File, "models/no-such-model.json");
  EXPECT_NE(e.Reason.find("cannot be opened"), std::string::npos) << e.what();
}

class ModelRenderTest : public test::RenderFixture {};

TEST_F(ModelRenderTest, HundredUnitsOfOneModelCostOneDrawCallPerPrimitiveKind) {
  const Model humanoid = Model::Load(AssetDatabase(), "models/humanoid.json");
  const Model mixed = LoadModel(R"({"parts": [
      {"name": "body", "primitive": "capsule", "material": "team"},
      {"name": "head", "parent": "body", "primitive": "sphere", "position": [0, 1.2, 0], "colour": [1, 1, 1, 1]},
      {"name": "hat", "parent": "head", "primitive": "cone", "position": [0, 0.6, 0], "material": "team"},
      {"name": "eye", "parent": "head", "primitive": "sphere", "position": [0.2, 0, 0.4], "scale": [0.1, 0.1, 0.1],
       "colour": [0, 0, 0, 1]}]})");
  RenderFrame frame = Frame();
  for (int i = 0; i < 100; ++i) {
    // A 10 by 10 grid centred on the origin: i = 37 gives x = 7 - 4.5 = 2.5 and, by integer
    // division, z = 3 - 4.5 = -1.5.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), glm::vec3((i % 10) - 4.5f, 0, (i / 10) - 4.5f));
    // Team colours alternate within both halves, so a renderer that split its calls by colour
    // would go over the limit below.
    const glm::vec4 team = i % 2 ? glm::vec4(1, 0.2f, 0.2f, 1) : glm::vec4(0.2f, 0.3f, 1, 1);
    (i < 50 ? humanoid : mixed).AppendInstances(world, {}, team, frame.Meshes);
  }
  Gpu->Draw(frame);
  // Boxes (the humanoid), capsules, spheres and cones: colour differences are per instance. The eyes,
  // a few pixels across, are drawn with coarser spheres, which look the same at that size: a call
  // more for each coarser level they use, never one per unit.
  const auto sphereLevels = static_cast<int>(MeshBuilder::CoarserMeshes(PrimitiveKind::Sphere).size());
  EXPECT_GE(Gpu->Stats().Opaque.DrawCalls, 4 + 1);
  EXPECT_LE(Gpu->Stats().Opaque.DrawCalls, 4 + sphereLevels);
  // One eye for each of the 50 mixed units; the heads are spheres too, but large enough to keep
  // the full mesh.
  EXPECT_EQ(Gpu->Stats().CoarserInstances, 50);
  EXPECT_EQ(Gpu->Stats().MeshInstances, 50 * 10 + 50 * 4);
}

}  // namespace
}  // namespace engine
