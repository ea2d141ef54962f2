#pragma once

namespace engine {

// Registers the the user interface types that content files can name. Idempotent.
void RegisterUITypes();

}  // namespace engine
