#include "engine/render/ModelLibrary.h"

#include "engine/render/RenderContent.h"

namespace engine {

const ModelLibrary::Entry* ModelLibrary::FindModel(std::string_view path) {
  auto it = models.find(path);
  if (it == models.end()) {
    std::optional<Entry> entry;
    const ContentFile file = ResolveContentFile(path);
    if (!file.Error.empty()) {
      ReportRenderProblem("model " + file.Error);
    } else {
      ModelLoad load = Model::Load(file.File.string());
      if (load.Model) {
        std::vector<PartTransform> rest = load.Model->RestPose();
        entry = Entry{std::move(*load.Model), std::move(rest)};
      } else {
        ReportRenderProblem("model " + load.Error);
      }
    }
    it = models.emplace(std::string(path), std::move(entry)).first;
  }
  return it->second ? &*it->second : nullptr;
}

const AnimationClip* ModelLibrary::FindClip(std::string_view path) {
  auto it = clips.find(path);
  if (it == clips.end()) {
    std::optional<AnimationClip> loaded;
    const ContentFile file = ResolveContentFile(path);
    if (!file.Error.empty()) {
      ReportRenderProblem("clip " + file.Error);
    } else {
      ClipLoad load = AnimationClip::Load(file.File.string());
      if (load.Clip) loaded = std::move(load.Clip);
      else ReportRenderProblem("clip " + load.Error);
    }
    it = clips.emplace(std::string(path), std::move(loaded)).first;
  }
  return it->second ? &*it->second : nullptr;
}

const ClipBinding& ModelLibrary::Binding(const Model& model, const AnimationClip& clip) {
  const auto key = std::make_pair(&model, &clip);
  auto it = bindings.find(key);
  if (it == bindings.end()) it = bindings.emplace(key, model.Bind(clip)).first;
  return it->second;
}

}  // namespace engine
