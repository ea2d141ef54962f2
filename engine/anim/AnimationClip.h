#pragma once
// A clip keys the transforms of a model's parts by part name: per part, keyframes of time to local
// position, rotation and scale (any subset). Between keys, positions and scales interpolate linearly and
// rotations along the shorter arc. A looping clip also interpolates from its last key round to its
// first; a clip that does not loop holds its first and last keys outside them.
// Clips are data files (JSON); a malformed file is refused with its path, the field and the reason.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Vec3Key {
  float Time = 0.0f;  // seconds from the clip's start, 0..Length
  glm::vec3 Value{0.0f};
};

struct FloatKey {
  float Time = 0.0f;
  float Value = 0.0f;
};

struct RotationKey {
  float Time = 0.0f;
  glm::quat Value{1.0f, 0.0f, 0.0f, 0.0f};
};

// Keys of one channel are sorted by time with no two at the same time; an empty channel is not keyed.
struct PartTrack {
  std::string Part;
  std::vector<Vec3Key> Position;
  std::vector<RotationKey> Rotation;
  std::vector<Vec3Key> Scale;
  std::vector<FloatKey> Alpha;  // opacity of the part's canvas group (user-interface clips)
};

// The local pose the clip gives one part: only keyed channels have a value.
struct PartPose {
  std::optional<glm::vec3> Position;
  std::optional<glm::quat> Rotation;
  std::optional<glm::vec3> Scale;
  std::optional<float> Alpha;
};

class AssetDatabase;

class AnimationClip {
 public:
  // File format:
  //   { "name": "walk", "length": 0.8, "loop": true,
  //     "tracks": [ { "part": "leg_left",
  //                   "rotation": [ { "time": 0, "value": [30, 0, 0] }, ... ],   // Euler degrees
  //                   "position": [ ... ], "scale": [ ... ] } ] }
  // "name" and "loop" (default false) are optional; "length" (seconds, > 0) and "tracks" are required.
  // Euler angles are degrees in the engine's order (see Transform::FromEuler). "alpha" keys the opacity
  // of a canvas group (0..1).
  // Both refuse a malformed clip with a ContentError naming the file (`path`, or `sourceName` for
  // text already in memory), the field and the reason.
  static AnimationClip Load(const AssetDatabase& database, const std::string& path);
  static AnimationClip Parse(std::string_view json, const std::string& sourceName);

  AnimationClip() = default;

  const std::string& Name() const { return ClipName; }
  float Length() const { return ClipLength; }
  bool Loops() const { return Looping; }
  const std::vector<PartTrack>& Tracks() const { return PartTracks; }

  // The clip time that a play time reads: wrapped into [0, Length) for a looping clip (negative times
  // too), clamped to [0, Length] otherwise. A time that is not finite reads 0.
  float ClipTime(float time) const;

  // The pose of every track at a play time (seconds); out[i] belongs to Tracks()[i].
  void Sample(float time, std::vector<PartPose>& out) const;
  std::vector<PartPose> Sample(float time) const;

 private:
  friend struct ClipParser;
  std::string ClipName;
  float ClipLength = 1.0f;
  bool Looping = false;
  std::vector<PartTrack> PartTracks;
};

}  // namespace engine
