#pragma once

// Internal to engine/nav: the last answers of snaps to the mesh, by the point and radius asked.

#include <array>
#include <cstddef>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/base/SameBits.h"
#include "engine/nav/internal/NavClosestPoly.h"

namespace engine {

// A snap is a search of the polygons around a point; in a frame many agents ask about the same few
// points (the bomb, the units they chase), interleaved, for their ways there and to walk there. The
// answers to the last Room questions are kept, each under the point's exact bits (-0 and +0 apart)
// and the search radius, until Clear(): call it whenever the mesh under the queries changes.
class NavSnapCache {
 public:
  static constexpr std::size_t Room = 16;

  // The answer kept for `point` within `radius`, or null when there is none.
  const std::optional<NavPolyPoint>* Find(glm::vec3 point, float radius) const {
    for (std::size_t n = 0, i = Newest; n < Count; ++n, i = (i + Room - 1) % Room)
      if (Entries[i].Radius == radius && SameBits(Entries[i].From, point)) return &Entries[i].Snapped;
    return nullptr;
  }

  // Keeps `snapped` as the answer for `point` within `radius` in place of the oldest, and returns it.
  const std::optional<NavPolyPoint>& Keep(glm::vec3 point, float radius, const std::optional<NavPolyPoint>& snapped) {
    Newest = (Newest + 1) % Room;
    if (Count < Room) ++Count;
    Entries[Newest] = {point, radius, snapped};
    return Entries[Newest].Snapped;
  }

  void Clear() { Count = 0; }

 private:
  struct Entry {
    glm::vec3 From{0.0f};
    float Radius = 0.0f;
    std::optional<NavPolyPoint> Snapped;
  };
  std::array<Entry, Room> Entries{};
  std::size_t Newest = Room - 1;
  std::size_t Count = 0;
};

}  // namespace engine
