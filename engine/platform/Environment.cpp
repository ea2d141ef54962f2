/*
 * Wraps getenv, copying its result at once because a later change to the environment may
 * invalidate the pointer.
 */
#include "engine/platform/Environment.h"

#include <cstdlib>

namespace engine {

std::optional<std::string> Environment::Get(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

EnvironmentLookup Environment::Process() { return &Environment::Get; }

}  // namespace engine
