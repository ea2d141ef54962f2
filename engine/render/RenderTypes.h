#pragma once

namespace engine {

// Registers the rendering types that content files can name. Idempotent.
void RegisterRenderTypes();

}  // namespace engine
