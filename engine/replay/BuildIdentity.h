#pragma once
#include <string_view>

namespace engine {

// Which build of the game this is: a hash of its version, compiler and build type and of every source
// and content file, made at build time. Two executables with the same identity play a recorded
// level the same way.
struct BuildIdentity {
  static std::string_view Value();
  // The version, compiler and build type, for people reading a refusal.
  static std::string_view Label();
};

}  // namespace engine
