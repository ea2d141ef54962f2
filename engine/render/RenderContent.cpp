#include "engine/render/RenderContent.h"

#include <cstdio>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/core/World.h"

namespace engine {

ContentFile ResolveContentFile(std::string_view path) {
  if (!path.empty() && path.front() == '@') path.remove_prefix(1);
  const std::string relative(path);
  try {
    std::filesystem::path file = World::Current().Service<AssetDatabase>().Resolve(relative);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {{}, relative + ": no such file"};
    return {std::move(file), {}};
  } catch (const ContentError& e) {
    return {{}, relative + ": " + e.reason};
  }
}

void ReportRenderProblem(const std::string& text) { std::fprintf(stderr, "quorvel: renderer: %s\n", text.c_str()); }

}  // namespace engine
