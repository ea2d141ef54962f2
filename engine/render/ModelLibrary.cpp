/*
 * Loads models and clips on first request and hands out pointers into its caches. Both lookups go
 * through one helper that stores failures as well as successes, so a refused file is neither read
 * nor reported again. Bindings are then cached per pair of model and clip addresses.
 */
#include "engine/render/ModelLibrary.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/core/World.h"
#include "engine/render/RenderContent.h"

namespace engine {

namespace {

// The entry for `path`, read by `load` (database, content path -> value) on the first ask; a file
// that is refused is reported once, as "<what> <path>: <field>: <reason>".
template <class T, class Load>
const T* LoadOnce(StringMap<std::optional<T>>& cache, std::string_view path, const char* what, Load load) {
  // The key is the path as given, so a hit costs no string; the leading '@' is stripped only for
  // the load.
  auto it = cache.find(path);
  if (it == cache.end()) {
    std::optional<T> loaded;
    try {
      loaded = load(World::Current().Service<AssetDatabase>(), ContentPath(path));
    } catch (const ContentError& e) {
      ReportRenderProblem(std::string(what) + " " + e.what());
    }
    // A refused file is stored as an empty optional, which later calls find and answer with null.
    it = cache.emplace(std::string(path), std::move(loaded)).first;
  }
  return it->second ? &*it->second : nullptr;
}

}  // namespace

const ModelLibrary::Entry* ModelLibrary::FindModel(std::string_view path) {
  return LoadOnce(Models, path, "model", [](const AssetDatabase& database, const std::string& relative) {
    Model model = Model::Load(database, relative);
    std::vector<PartTransform> rest = model.RestPose();
    return Entry{std::move(model), std::move(rest)};
  });
}

const AnimationClip* ModelLibrary::FindClip(std::string_view path) {
  return LoadOnce(Clips, path, "clip", [](const AssetDatabase& database, const std::string& relative) {
    return AnimationClip::Load(database, relative);
  });
}

const ClipBinding& ModelLibrary::Binding(const Model& model, const AnimationClip& clip) {
  // Addresses work as keys because unordered_map keeps its elements in place when it rehashes.
  const auto key = std::make_pair(&model, &clip);
  auto it = Bindings.find(key);
  if (it == Bindings.end()) it = Bindings.emplace(key, model.Bind(clip)).first;
  return it->second;
}

}  // namespace engine
