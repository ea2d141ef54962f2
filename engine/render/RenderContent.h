#pragma once
// Files the renderer reads by content path (models, clips, images, shaders), and its reports.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct ContentFile {
  std::filesystem::path File;  // empty when Error says why
  std::string Error;
};

// A content path as the asset database takes it: "@models/humanoid.json" (a reference in content)
// and "models/humanoid.json" are the same file.
std::string ContentPath(std::string_view path);
// The file for a content path under assets/ ("models/humanoid.json" or "@models/humanoid.json") of the
// current engine's asset database; an empty, absolute or escaping path, or a missing file, answers an
// error naming the path.
ContentFile ResolveContentFile(std::string_view path);

// Reports "renderer: <text>" through the reporting point (engine/core/Report.h).
void ReportRenderProblem(const std::string& text);

}  // namespace engine
