/*
 * Strips one leading '@' from content paths and prefixes the renderer's problem reports.
 */
#include "engine/render/RenderContent.h"

#include "engine/base/Report.h"

namespace engine {

std::string ContentPath(std::string_view path) { return std::string(path.starts_with('@') ? path.substr(1) : path); }

void ReportRenderProblem(const std::string& text) { Report("renderer: " + text); }

}  // namespace engine
