#pragma once

#include <cstdint>

namespace engine {

// Names an agent of a NavMesh. The generation tells a removed agent's id from the id of a
// later agent in the same slot, so a stale id is refused instead of steering someone else.
// A default id (generation 0) names no agent.
struct NavAgentId {
  std::uint32_t Index = 0;
  std::uint32_t Generation = 0;

  bool IsSet() const { return Generation != 0; }
  friend bool operator==(const NavAgentId&, const NavAgentId&) = default;
};

}  // namespace engine
