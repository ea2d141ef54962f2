#include "engine/render/RenderContent.h"

#include <cstdio>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/base/Report.h"
#include "engine/core/World.h"

namespace engine {

std::string ContentPath(std::string_view path) { return std::string(path.starts_with('@') ? path.substr(1) : path); }

ContentFile ResolveContentFile(std::string_view path) {
  const std::string relative = ContentPath(path);
  try {
    std::filesystem::path file = World::Current().Service<AssetDatabase>().Resolve(relative);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {{}, relative + ": no such file"};
    return {std::move(file), {}};
  } catch (const ContentError& e) {
    return {{}, relative + ": " + e.reason};
  }
}

void ReportRenderProblem(const std::string& text) { Report("renderer: " + text); }

}  // namespace engine
