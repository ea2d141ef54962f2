/*
 * Turns clip JSON into keyed tracks and samples them at a play time. Load reads the text and Parse
 * hands it to ClipParser, which checks each field before storing it, so sampling can rely on
 * sorted, non-empty channels without testing them again. Sample first maps the play time into the
 * clip with ClipTime, then Locate finds the pair of keys around it for each keyed channel, and the
 * small Sample helpers blend that pair. The clip is not changed by sampling.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/internal/ContentJson.h"
#include "engine/core/Transform.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

namespace {

using namespace content_json;

// The code after each Refuse counts on it not returning: here the three elements are read straight
// after the size check.
glm::vec3 Vec3(const Json& value, const std::string& field) {
  if (!value.is_array() || value.size() != 3) Refuse(field, "must be an array of 3 numbers");
  return {FiniteNumber(value[0], field + "[0]"), FiniteNumber(value[1], field + "[1]"),
          FiniteNumber(value[2], field + "[2]")};
}

glm::vec3 PositionValue(const Json& value, const std::string& field) { return Vec3(value, field); }
// Euler degrees in the engine's order, as everywhere in content.
glm::quat RotationValue(const Json& value, const std::string& field) {
  return Transform::FromEuler(Vec3(value, field));
}
// Opacity outside 0..1 is refused rather than clamped, so a wrong value shows up at load.
float AlphaValue(const Json& value, const std::string& field) {
  const float a = FiniteNumber(value, field);
  if (a < 0.0f || a > 1.0f) Refuse(field, "must lie within 0..1");
  return a;
}

// Keys of a channel: times within [0, length], strictly increasing.
template <class Key, class Convert>
std::vector<Key> Keys(const Json& list, const std::string& field, float length, Convert convert) {
  // Refusing an empty array lets an empty vector mean one thing later, a channel that is not
  // keyed, and gives Locate the key it needs.
  if (!list.is_array() || list.empty()) Refuse(field, "must be a non-empty array of keys");
  std::vector<Key> keys;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = field + "[" + std::to_string(i) + "]";
    const Json& key = list[i];
    if (!key.is_object()) Refuse(where, "must be an object with time and value");
    OnlyFields(key, where, {"time", "value"});
    const float time = FiniteNumber(Required(key, "time", where), where + ".time");
    if (time < 0.0f || time > length) {
      Refuse(where + ".time", "must lie within the clip's length (0.." + std::to_string(length) + ")");
    }
    // Strict order does two jobs: the binary search in Locate needs sorted times, and two keys at
    // one time would give a span of zero width to divide by.
    if (!keys.empty() && time <= keys.back().Time) {
      Refuse(where + ".time", "must come after the previous key");
    }
    keys.push_back(Key{time, convert(Required(key, "value", where), where + ".value")});
  }
  return keys;
}

// Where a time falls among keys: the two keys around it and how far from the first to the second.
struct Span {
  // From and To are indices into the channel's keys. They are equal when one key is held, and From
  // is the larger when the span runs across the loop's end.
  std::size_t From = 0;
  std::size_t To = 0;
  float Blend = 0.0f;
};

// Needs at least one key and a t that ClipTime has already brought into the clip. A single key is
// constant for the whole clip, looping or not.
template <class Key>
Span Locate(const std::vector<Key>& keys, float t, float length, bool loops) {
  const std::size_t last = keys.size() - 1;
  if (keys.size() == 1) return {0, 0, 0.0f};
  if (t < keys.front().Time || t >= keys.back().Time) {
    if (!loops) return t < keys.front().Time ? Span{0, 0, 0.0f} : Span{last, last, 0.0f};
    // Across the wrap: from the last key round to the first one.
    const float gap = length - keys.back().Time + keys.front().Time;
    // The time since the last key, counted through the clip's end when t lies before the first
    // key. With length 1.0 and keys at 0.2 and 0.8 the gap is 0.4: t = 0.9 is 0.1 into it (blend
    // 0.25), and t = 0.1 is 0.3 into it (blend 0.75).
    const float into = t >= keys.back().Time ? t - keys.back().Time : t + length - keys.back().Time;
    return {last, 0, gap > 0.0f ? std::clamp(into / gap, 0.0f, 1.0f) : 0.0f};
  }
  const auto after =
      std::upper_bound(keys.begin(), keys.end(), t, [](float value, const Key& k) { return value < k.Time; });
  // Here t is at or after the first key and before the last, so the search finds neither the first
  // key nor the end, and to - 1 is valid. A t exactly on a key starts that key's span: keys 0,
  // 0.5, 1 with t = 0.5 give from 1, to 2, blend 0.
  const auto to = static_cast<std::size_t>(after - keys.begin());
  const std::size_t from = to - 1;
  const float width = keys[to].Time - keys[from].Time;
  return {from, to, (t - keys[from].Time) / width};
}

glm::vec3 SampleVec3(const std::vector<Vec3Key>& keys, float t, float length, bool loops) {
  const Span s = Locate(keys, t, length, loops);
  return glm::mix(keys[s.From].Value, keys[s.To].Value, s.Blend);
}

float SampleFloat(const std::vector<FloatKey>& keys, float t, float length, bool loops) {
  const Span s = Locate(keys, t, length, loops);
  return keys[s.From].Value + (keys[s.To].Value - keys[s.From].Value) * s.Blend;
}

glm::quat SampleRotation(const std::vector<RotationKey>& keys, float t, float length, bool loops) {
  const Span s = Locate(keys, t, length, loops);
  // For nearly equal rotations glm::slerp falls back to a plain mix of components, which can
  // shorten the quaternion; normalizing restores unit length.
  return glm::normalize(glm::slerp(keys[s.From].Value, keys[s.To].Value, s.Blend));
}

}  // namespace

// A struct rather than a free function because AnimationClip names it as a friend, which lets it
// fill the private fields.
struct ClipParser {
  static AnimationClip Read(const Json& root) {
    if (!root.is_object()) Refuse("", "must be an object");
    OnlyFields(root, "", {"name", "length", "loop", "tracks", GENERATED_BY});
    AnimationClip clip;
    if (const auto it = root.find("name"); it != root.end()) {
      if (!it->is_string()) Refuse("name", "must be a string");
      clip.ClipName = it->get<std::string>();
    }
    // Read before the tracks, since every key time is checked against it. It must be above zero
    // because ClipTime divides by it for looping clips.
    clip.ClipLength = FiniteNumber(Required(root, "length", ""), "length");
    if (clip.ClipLength <= 0.0f) Refuse("length", "must be above 0 seconds");
    if (const auto it = root.find("loop"); it != root.end()) {
      if (!it->is_boolean()) Refuse("loop", "must be true or false");
      clip.Looping = it->get<bool>();
    }
    const Json& tracks = Required(root, "tracks", "");
    if (!tracks.is_array()) Refuse("tracks", "must be an array");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      const std::string where = "tracks[" + std::to_string(i) + "]";
      const Json& track = tracks[i];
      if (!track.is_object()) Refuse(where, "must be an object");
      OnlyFields(track, where, {"part", "position", "rotation", "scale", "alpha"});
      const Json& part = Required(track, "part", where);
      if (!part.is_string() || part.get<std::string>().empty()) {
        Refuse(where + ".part", "must be a part name");
      }
      PartTrack out;
      out.Part = part.get<std::string>();
      // One track per part: with two, the poses would compete for the same transform and the later
      // one would win on shared channels.
      if (!seen.insert(out.Part).second) Refuse(where + ".part", "'" + out.Part + "' has a track already");
      const float length = clip.ClipLength;
      if (track.contains("position"))
        out.Position = Keys<Vec3Key>(track["position"], where + ".position", length, PositionValue);
      if (track.contains("rotation"))
        out.Rotation = Keys<RotationKey>(track["rotation"], where + ".rotation", length, RotationValue);
      // Scale shares the plain vector reader, so zero and negative factors are accepted.
      if (track.contains("scale")) out.Scale = Keys<Vec3Key>(track["scale"], where + ".scale", length, PositionValue);
      if (track.contains("alpha")) out.Alpha = Keys<FloatKey>(track["alpha"], where + ".alpha", length, AlphaValue);
      // Catches a track that names a part but would never move it.
      if (out.Position.empty() && out.Rotation.empty() && out.Scale.empty() && out.Alpha.empty()) {
        Refuse(where, "keys none of position, rotation, scale or alpha");
      }
      clip.PartTracks.push_back(std::move(out));
    }
    return clip;
  }
};

AnimationClip AnimationClip::Parse(std::string_view json, const std::string& sourceName) {
  return ReadDocument(json, sourceName, &ClipParser::Read);
}

AnimationClip AnimationClip::Load(const AssetDatabase& database, const std::string& path) {
  return Parse(database.ReadText(path), path);
}

float AnimationClip::ClipTime(float time) const {
  if (!std::isfinite(time)) return 0.0f;
  if (!Looping) return std::clamp(time, 0.0f, ClipLength);
  // fmod keeps the sign of its input, so negative times need one length added: with length 0.8, a
  // time of -0.1 becomes 0.7 and 2.0 becomes 0.4.
  float t = std::fmod(time, ClipLength);
  if (t < 0.0f) t += ClipLength;
  // fmod of a value just below a multiple of the length can round up to the length itself.
  return t >= ClipLength ? 0.0f : t;
}

void AnimationClip::Sample(float time, std::vector<PartPose>& out) const {
  const float t = ClipTime(time);
  out.resize(PartTracks.size());
  for (std::size_t i = 0; i < PartTracks.size(); ++i) {
    const PartTrack& track = PartTracks[i];
    PartPose& pose = out[i];
    // The caller may pass the same vector each frame; without this reset, a channel that this
    // track does not key would keep the value of an earlier sample.
    pose = PartPose{};
    if (!track.Position.empty()) pose.Position = SampleVec3(track.Position, t, ClipLength, Looping);
    if (!track.Rotation.empty()) pose.Rotation = SampleRotation(track.Rotation, t, ClipLength, Looping);
    if (!track.Scale.empty()) pose.Scale = SampleVec3(track.Scale, t, ClipLength, Looping);
    if (!track.Alpha.empty()) pose.Alpha = SampleFloat(track.Alpha, t, ClipLength, Looping);
  }
}

std::vector<PartPose> AnimationClip::Sample(float time) const {
  std::vector<PartPose> out;
  Sample(time, out);
  return out;
}

}  // namespace engine
