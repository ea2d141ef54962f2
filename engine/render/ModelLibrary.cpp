/*
 * Loads models and clips on first request and answers later requests from memory, failures
 * included. Entries are not erased and the maps keep their elements in place as they grow, so
 * returned pointers stay good while the library lives. Binding relies on that, since it tells
 * models and clips apart by address.
 */
#include "engine/render/ModelLibrary.h"

#include "engine/render/RenderContent.h"

namespace engine {

namespace {

// The entry for `path`, read by `load` (file -> value, or none with the reason) on the first ask; a
// file that does not load is reported once, as "<what> <path>: <reason>".
template <class T, class Load>
const T* LoadOnce(StringMap<std::optional<T>>& cache, std::string_view path, const char* what, Load load) {
  auto it = cache.find(path);
  if (it == cache.end()) {
    std::optional<T> loaded;
    const ContentFile file = ResolveContentFile(path);
    std::string error = file.Error;
    if (error.empty()) loaded = load(file.File.string(), error);
    if (!loaded) ReportRenderProblem(std::string(what) + " " + error);
    // A failed load is stored too, as an empty optional, so later asks return null without reading
    // or reporting again. The key is the path as given.
    it = cache.emplace(std::string(path), std::move(loaded)).first;
  }
  return it->second ? &*it->second : nullptr;
}

}  // namespace

const ModelLibrary::Entry* ModelLibrary::FindModel(std::string_view path) {
  return LoadOnce(models, path, "model", [](const std::string& file, std::string& error) -> std::optional<Entry> {
    ModelLoad load = Model::Load(file);
    if (!load.Model) {
      error = load.Error;
      return std::nullopt;
    }
    // The rest pose must be taken before the model is moved from in the next statement.
    std::vector<PartTransform> rest = load.Model->RestPose();
    return Entry{std::move(*load.Model), std::move(rest)};
  });
}

const AnimationClip* ModelLibrary::FindClip(std::string_view path) {
  return LoadOnce(clips, path, "clip", [](const std::string& file, std::string& error) -> std::optional<AnimationClip> {
    ClipLoad load = AnimationClip::Load(file);
    if (!load.Clip) error = load.Error;
    return std::move(load.Clip);
  });
}

const ClipBinding& ModelLibrary::Binding(const Model& model, const AnimationClip& clip) {
  const auto key = std::make_pair(&model, &clip);
  auto it = bindings.find(key);
  if (it == bindings.end()) it = bindings.emplace(key, model.Bind(clip)).first;
  return it->second;
}

}  // namespace engine
