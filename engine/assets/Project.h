#pragma once

namespace engine {

// Reads the project settings under assets/: the layer table (layers.json) and the build list of
// scenes (build.json), and installs them in the running engine. Bad files throw ContentError.
void LoadProjectSettings();

}  // namespace engine
