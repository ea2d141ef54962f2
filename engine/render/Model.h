#pragma once
// A low-poly model: a list of primitive parts, each with a name, an optional parent part, a local
// transform and a colour or the team's colour. The renderer draws a model as instances of its parts, so
// many units of one model share one draw call per primitive kind and texture.
//
// Position and rotation chain through parents; a part's scale sizes its own shape only and does not pass
// to its children, so an arm hangs from a shoulder whatever the torso's proportions. Offset moves the
// shape away from the part's pivot, so a limb turns about its joint rather than its middle.
#include "engine/anim/AnimationClip.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderHandles.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PartMaterial : std::uint8_t {
  Fixed,  // drawn in the part's colour
  Team,   // the part's colour (white unless given) tinted by the team colour at draw time
};

struct ModelPart {
  std::string Name;
  int Parent = -1;  // index of an earlier part; -1 = hangs from the model's origin
  PrimitiveKind Primitive = PrimitiveKind::Box;
  glm::vec3 Position{0.0f};  // metres, in the parent's space
  glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 Scale{1.0f};
  glm::vec3 Offset{0.0f};  // the shape's centre from the pivot, in the part's rotated space
  glm::vec4 Colour{1.0f};
  PartMaterial Material = PartMaterial::Fixed;
};

// A part's local transform in a pose.
struct PartTransform {
  glm::vec3 Position{0.0f};
  glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 Scale{1.0f};
};

// Which part each track of a clip moves; -1 where the model has no part of that name.
struct ClipBinding {
  std::vector<int> PartOfTrack;
  int Unbound = 0;  // tracks naming parts this model lacks
};

class AssetDatabase;

class Model {
 public:
  // Every part of every unit is an instance drawn each frame, and a clip is bound part by part: a
  // low-poly model needs a few dozen parts, and a file with more than this is refused.
  static constexpr std::size_t MaxParts = 256;

  // File format:
  //   { "name": "humanoid",
  //     "parts": [ { "name": "body", "primitive": "box", "position": [0, 1, 0], "rotation": [0, 0, 0],
  //                  "scale": [0.5, 0.7, 0.3], "offset": [0, 0, 0], "material": "team" },
  //                { "name": "head", "parent": "body", "primitive": "sphere", "colour": [1, 0.8, 0.6, 1] } ] }
  // "name", "primitive" (box, sphere, cylinder, capsule, cone) are required per part; a part needs a
  // "colour" (0..1 RGBA) or "material": "team" (or both, the colour then tints). A parent must be listed
  // before its children. Rotation is Euler degrees about X, then Y, then Z. "comment" is free text for
  // designers. Unknown fields are refused.
  // Both refuse a malformed model with a ContentError naming the file (`path`, or `sourceName` for
  // text already in memory), the field and the reason.
  static Model Load(const AssetDatabase& database, const std::string& path);
  static Model Parse(std::string_view json, const std::string& sourceName);

  Model() = default;

  const std::string& Name() const { return ModelName; }
  const std::vector<ModelPart>& Parts() const { return ModelParts; }
  // -1 when there is no such part.
  int FindPart(std::string_view name) const;

  // Every part at its transform from the file.
  std::vector<PartTransform> RestPose() const;

  ClipBinding Bind(const AnimationClip& clip) const;
  // Writes a clip's sample (AnimationClip::Sample, same track order) over a pose: keyed channels replace
  // the pose's, the rest stay. The pose has one entry per part.
  void ApplyClip(const ClipBinding& binding, std::span<const PartPose> sample, std::span<PartTransform> pose) const;

  // Appends one mesh instance per part, placed by `world` and the pose (one entry per part; an empty
  // span means the rest pose). Team parts take teamColour times their own colour.
  void AppendInstances(const glm::mat4& world, std::span<const PartTransform> pose, glm::vec4 teamColour,
                       std::vector<MeshInstance>& out) const;
  // The same with the caller's scratch for the parts' pivots, so that drawing many units allocates nothing.
  void AppendInstances(const glm::mat4& world, std::span<const PartTransform> pose, glm::vec4 teamColour,
                       std::vector<MeshInstance>& out, std::vector<glm::mat4>& pivots) const;

 private:
  friend struct ModelParser;
  std::string ModelName;
  std::vector<ModelPart> ModelParts;
};

}  // namespace engine
