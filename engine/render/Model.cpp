/*
 * Reads a model from JSON into a flat list of parts and turns that list, with a pose, into mesh
 * instances. Parsing admits a parent only if it stands earlier in the list, and drawing relies on
 * that order to place the whole hierarchy in one forward pass. For animation, a clip is bound once
 * to part indices, its samples are written over a pose that starts as the rest pose, and the pose
 * is then passed on for drawing.
 */
#include "engine/render/Model.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/internal/ContentJson.h"
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

using namespace content_json;

struct PrimitiveName {
  const char* Name;
  PrimitiveKind Kind;
};

// The shapes a model part may take; quads, discs and rings are for effects, not models.
constexpr std::array<PrimitiveName, 5> MODEL_PRIMITIVES = {{{"box", PrimitiveKind::Box},
                                                            {"sphere", PrimitiveKind::Sphere},
                                                            {"cylinder", PrimitiveKind::Cylinder},
                                                            {"capsule", PrimitiveKind::Capsule},
                                                            {"cone", PrimitiveKind::Cone}}};

// Demands exactly N finite numbers. The index is added to the field path, so a bad second value is
// reported as, for example, parts[0].position[1].
template <int N>
glm::vec<N, float> Vector(const Json& value, const std::string& field) {
  if (!value.is_array() || value.size() != N) {
    Refuse(field, "must be an array of " + std::to_string(N) + " numbers");
  }
  glm::vec<N, float> out;
  for (int i = 0; i < N; ++i) {
    out[i] = FiniteNumber(value[static_cast<std::size_t>(i)], field + "[" + std::to_string(i) + "]");
  }
  return out;
}

// Euler degrees in the engine's order, as everywhere in content.
glm::quat EulerDegrees(glm::vec3 degrees) { return Transform::FromEuler(degrees); }

}  // namespace

// Validates while it reads. Refuse must not return: the lines after each check use the value that
// the check guarded.
struct ModelParser {
  static Model Read(const Json& root) {
    if (!root.is_object()) Refuse("", "must be an object");
    OnlyFields(root, "", {"name", "parts", GENERATED_BY});
    Model model;
    if (const Json* name = Optional(root, "name")) {
      if (!name->is_string()) Refuse("name", "must be a string");
      model.ModelName = name->get<std::string>();
    }
    const Json* parts = Optional(root, "parts");
    if (!parts) Refuse("parts", "is missing");
    if (!parts->is_array() || parts->empty()) Refuse("parts", "must be a non-empty array");
    if (parts->size() > Model::MaxParts) {
      Refuse("parts", "holds " + std::to_string(parts->size()) + " parts; a model has at most " +
                          std::to_string(Model::MaxParts));
    }
    // Each part is read before it is appended, so its name and parent lookups see only earlier
    // parts. A part naming itself or a later one as parent is therefore refused, which rules out
    // cycles.
    for (std::size_t i = 0; i < parts->size(); ++i) {
      model.ModelParts.push_back(ReadPart((*parts)[i], "parts[" + std::to_string(i) + "]", model));
    }
    return model;
  }

  static ModelPart ReadPart(const Json& part, const std::string& where, const Model& model) {
    if (!part.is_object()) Refuse(where, "must be an object");
    static constexpr std::array<const char*, 10> KNOWN = {"name",  "parent", "primitive", "position", "rotation",
                                                          "scale", "offset", "colour",    "material", "comment"};
    // Unknown keys are refused so that a misspelt optional field, such as "color" for "colour", is
    // reported instead of silently leaving the default.
    for (const auto& item : part.items()) {
      const std::string& key = item.key();
      if (std::none_of(KNOWN.begin(), KNOWN.end(), [&](const char* k) { return key == k; })) {
        Refuse(where + "." + key, "is not a known field");
      }
    }
    ModelPart out;
    const Json* name = Optional(part, "name");
    if (!name) Refuse(where + ".name", "is missing");
    if (!name->is_string() || name->get<std::string>().empty()) Refuse(where + ".name", "must be a non-empty string");
    out.Name = name->get<std::string>();
    // Names must be unique because parents and clip tracks find parts by name, and FindPart
    // answers the first match.
    if (model.FindPart(out.Name) >= 0) Refuse(where + ".name", "'" + out.Name + "' names an earlier part too");

    const Json* primitive = Optional(part, "primitive");
    if (!primitive) Refuse(where + ".primitive", "is missing");
    if (!primitive->is_string()) Refuse(where + ".primitive", "must be a string");
    const std::string kind = primitive->get<std::string>();
    const auto found = std::find_if(MODEL_PRIMITIVES.begin(), MODEL_PRIMITIVES.end(),
                                    [&](const PrimitiveName& p) { return kind == p.Name; });
    if (found == MODEL_PRIMITIVES.end()) {
      Refuse(where + ".primitive", "unknown primitive '" + kind + "' (box, sphere, cylinder, capsule, cone)");
    }
    out.Primitive = found->Kind;

    if (const Json* parent = Optional(part, "parent")) {
      if (!parent->is_string()) Refuse(where + ".parent", "must be a part name");
      out.Parent = model.FindPart(parent->get<std::string>());
      if (out.Parent < 0) {
        Refuse(where + ".parent", "'" + parent->get<std::string>() + "' is not a part listed before this one");
      }
    }
    if (const Json* v = Optional(part, "position")) out.Position = Vector<3>(*v, where + ".position");
    if (const Json* v = Optional(part, "rotation")) out.Rotation = EulerDegrees(Vector<3>(*v, where + ".rotation"));
    if (const Json* v = Optional(part, "scale")) out.Scale = Vector<3>(*v, where + ".scale");
    if (const Json* v = Optional(part, "offset")) out.Offset = Vector<3>(*v, where + ".offset");

    const Json* material = Optional(part, "material");
    // "fixed" needs no branch of its own: it leaves the part's default material, just as omitting
    // the field does.
    if (material) {
      if (!material->is_string()) Refuse(where + ".material", "must be \"team\" or \"fixed\"");
      const std::string slot = material->get<std::string>();
      if (slot == "team") {
        out.Material = PartMaterial::Team;
      } else if (slot != "fixed") {
        Refuse(where + ".material", "unknown material '" + slot + "' (team, fixed)");
      }
    }
    const Json* colour = Optional(part, "colour");
    // Only a team part may omit its colour; it then keeps the default one, which is multiplied by
    // the team colour when drawn. A given colour must lie within range in all four channels, alpha
    // included.
    if (colour) {
      out.Colour = Vector<4>(*colour, where + ".colour");
      for (int c = 0; c < 4; ++c) {
        if (out.Colour[c] < 0.0f || out.Colour[c] > 1.0f) {
          Refuse(where + ".colour[" + std::to_string(c) + "]", "must lie within 0..1");
        }
      }
    } else if (out.Material != PartMaterial::Team) {
      Refuse(where + ".colour", "is missing (a part needs a colour or \"material\": \"team\")");
    }
    // Checked for its type only; the text is not kept in the model.
    if (const Json* comment = Optional(part, "comment"); comment && !comment->is_string()) {
      Refuse(where + ".comment", "must be a string");
    }
    return out;
  }
};

Model Model::Parse(std::string_view json, const std::string& sourceName) {
  return ReadDocument(json, sourceName, &ModelParser::Read);
}

Model Model::Load(const AssetDatabase& database, const std::string& path) {
  return Parse(database.ReadText(path), path);
}

// Linear search by exact name; -1 when no part has it.
int Model::FindPart(std::string_view name) const {
  for (std::size_t i = 0; i < ModelParts.size(); ++i) {
    if (ModelParts[i].Name == name) return static_cast<int>(i);
  }
  return -1;
}

// Indexed like the parts, with each transform relative to the part's parent.
std::vector<PartTransform> Model::RestPose() const {
  std::vector<PartTransform> pose(ModelParts.size());
  for (std::size_t i = 0; i < ModelParts.size(); ++i) {
    pose[i] = {ModelParts[i].Position, ModelParts[i].Rotation, ModelParts[i].Scale};
  }
  return pose;
}

// Resolves names once, so that applying a sample compares no strings. A track without a matching
// part keeps its slot as -1, so slot t still belongs to track t.
ClipBinding Model::Bind(const AnimationClip& clip) const {
  ClipBinding binding;
  for (const PartTrack& track : clip.Tracks()) {
    const int part = FindPart(track.Part);
    binding.PartOfTrack.push_back(part);
    if (part < 0) ++binding.Unbound;
  }
  return binding;
}

// Overwrites only the channels the sample holds; the others keep what the pose already had.
// Reusing a pose without resetting it therefore carries over values from the previous sample. If
// two tracks name the same part, the later one wins.
void Model::ApplyClip(const ClipBinding& binding, std::span<const PartPose> sample,
                      std::span<PartTransform> pose) const {
  // The shorter length bounds the loop, so a sample taken from another clip cannot read past
  // either list.
  const std::size_t tracks = std::min(binding.PartOfTrack.size(), sample.size());
  for (std::size_t t = 0; t < tracks; ++t) {
    const int part = binding.PartOfTrack[t];
    if (part < 0 || static_cast<std::size_t>(part) >= pose.size()) continue;
    PartTransform& target = pose[static_cast<std::size_t>(part)];
    if (sample[t].Position) target.Position = *sample[t].Position;
    if (sample[t].Rotation) target.Rotation = *sample[t].Rotation;
    if (sample[t].Scale) target.Scale = *sample[t].Scale;
  }
}

// Allocates a pivot list on each call; a caller drawing many models can pass its own to the other
// overload.
void Model::AppendInstances(const glm::mat4& world, std::span<const PartTransform> pose, glm::vec4 teamColour,
                            std::vector<MeshInstance>& out) const {
  std::vector<glm::mat4> pivots;
  AppendInstances(world, pose, teamColour, out, pivots);
}

// Appends one instance per part to `out` without clearing it, whereas `pivots` is scratch space
// that is overwritten and whose capacity is reused between calls.
void Model::AppendInstances(const glm::mat4& world, std::span<const PartTransform> pose, glm::vec4 teamColour,
                            std::vector<MeshInstance>& out, std::vector<glm::mat4>& pivots) const {
  // A pose whose length differs from the part count, an empty one included, is ignored as a whole
  // and the rest pose is drawn.
  const bool rest = pose.size() != ModelParts.size();
  // Pivot frames (position and rotation only) of the parts so far; parents come before children.
  pivots.resize(ModelParts.size());
  for (std::size_t i = 0; i < ModelParts.size(); ++i) {
    const ModelPart& part = ModelParts[i];
    const PartTransform local = rest ? PartTransform{part.Position, part.Rotation, part.Scale} : pose[i];
    const glm::mat4 parent = part.Parent < 0 ? world : pivots[static_cast<std::size_t>(part.Parent)];
    // Scale is left out of the pivot so that it does not reach the children: a child at (0, 1, 0)
    // under a part scaled by 2 stays 1 unit away. Scale within `world` does carry through to each
    // part.
    pivots[i] = glm::translate(parent, local.Position) * glm::mat4_cast(local.Rotation);
    MeshInstance instance;
    instance.Mesh = BuiltInMesh(part.Primitive);
    // The offset is applied outside the scale, so it moves the mesh along the part's rotated axes
    // by its own length: an offset of 0.5 with a scale of 4 shifts it by 0.5, not 2.
    instance.Model = glm::scale(glm::translate(pivots[i], part.Offset), local.Scale);
    // The product is taken per channel, alpha included: a part value of 0.5 with a team value of
    // 0.8 gives 0.4.
    instance.Material.BaseColour = part.Material == PartMaterial::Team ? part.Colour * teamColour : part.Colour;
    out.push_back(instance);
  }
}

}  // namespace engine
