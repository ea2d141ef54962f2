#pragma once
// Reading the process environment through a replaceable function, so that the services that depend
// on it can be driven by a table in tests instead of by changing the real environment.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The value of one environment variable; none when it is unset (an empty value is returned as "").
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

class Environment {
 public:
  static std::optional<std::string> Get(std::string_view name);
  // A lookup that reads the real environment.
  static EnvironmentLookup Process();
};

}  // namespace engine
