#pragma once

namespace engine {

// Reads the project settings under assets/: the layer table (layers.json) and the build list of
// scenes (build.json), and installs them in the running engine (the layer table for content and
// for the physics layer names). Bad files throw ContentError.
void LoadProjectSettings();

}  // namespace engine
