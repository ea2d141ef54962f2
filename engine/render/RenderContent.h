#pragma once
// Files the renderer reads by content path (models, clips, images, shaders), and its reports.
#include <string>
#include <string_view>

namespace engine {

// A content path as the asset database takes it: "@models/humanoid.json" (a reference in content)
// and "models/humanoid.json" are the same file.
std::string ContentPath(std::string_view path);

// Reports "renderer: <text>" through the reporting point (engine/base/Report.h).
void ReportRenderProblem(const std::string& text);

}  // namespace engine
