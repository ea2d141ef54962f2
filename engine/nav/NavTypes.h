#pragma once

namespace engine {

// Registers the navigation types that content files can name. Idempotent.
void RegisterNavTypes();

}  // namespace engine
