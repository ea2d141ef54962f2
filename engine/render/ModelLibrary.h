#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/render/Model.h"

namespace engine {

// Models and animation clips by content path, each read once for the engine's life. A file that does
// not load is reported once with its path and reason and answers null from then on: a broken model
// is not drawn, a broken clip leaves its model at rest.
// Hashing that looks up std::string keys by std::string_view, without making a string.
struct TransparentStringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class T>
using StringMap = std::unordered_map<std::string, T, TransparentStringHash, std::equal_to<>>;

class ModelLibrary {
 public:
  struct Entry {
    engine::Model Model;
    std::vector<PartTransform> Rest;  // the parts at rest, worked out once
  };

  const Entry* FindModel(std::string_view path);
  const AnimationClip* FindClip(std::string_view path);
  // Which part each track of the clip moves, worked out once per model and clip.
  const ClipBinding& Binding(const Model& model, const AnimationClip& clip);

 private:
  StringMap<std::optional<Entry>> Models;
  StringMap<std::optional<AnimationClip>> Clips;
  std::map<std::pair<const Model*, const AnimationClip*>, ClipBinding> Bindings;
};

}  // namespace engine
