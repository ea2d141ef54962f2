/*
 * Hands out rooms from each shelf's sorted list of free spans and opens a new shelf below the last
 * when none suits. Allocate cuts a room from the left end of a span; Free puts it back and merges
 * it with spans it touches. A shelf keeps its Y and height until Clear, even once all its room is
 * free again.
 */
#include "engine/render/AtlasPacker.h"

#include <algorithm>

namespace engine {

AtlasPacker::AtlasPacker(glm::ivec2 pageSize, int alignment) : Extent(pageSize), Align(std::max(alignment, 1)) {}

std::optional<glm::ivec4> AtlasPacker::Allocate(glm::ivec2 want) {
  if (want.x <= 0 || want.y <= 0) return std::nullopt;
  const int w = RoundUp(want.x);
  const int h = RoundUp(want.y);
  if (w > Extent.x || h > Extent.y) return std::nullopt;
  // The lowest fitting shelf with room: the best height first keeps tall shelves for tall things.
  Shelf* best = nullptr;
  std::size_t bestSpan = 0;
  for (Shelf& shelf : Shelves) {
    // With an alignment of 4 and h of 8 this accepts shelves 8, 12 or 16 tall and skips one of 20.
    if (shelf.Height < h || shelf.Height >= 2 * h + Align) continue;
    if (best && shelf.Height >= best->Height) continue;
    for (std::size_t i = 0; i < shelf.Free.size(); ++i)
      if (shelf.Free[i].Width >= w) {
        best = &shelf;
        bestSpan = i;
        break;
      }
  }
  if (!best) {
    if (NextShelfY + h > Extent.y) return std::nullopt;
    Shelves.push_back(Shelf{NextShelfY, h, {Span{0, Extent.x}}});
    NextShelfY += h;
    best = &Shelves.back();
    bestSpan = 0;
  }
  Span& span = best->Free[bestSpan];
  // The room takes the shelf's full height rather than h, so that Free can subtract the same area
  // from Used.
  const glm::ivec4 room{span.X, best->Y, w, best->Height};
  span.X += w;
  span.Width -= w;
  if (span.Width == 0) best->Free.erase(best->Free.begin() + static_cast<std::ptrdiff_t>(bestSpan));
  Used += static_cast<long long>(room.z) * room.w;
  return room;
}

void AtlasPacker::Free(const glm::ivec4& room) {
  const auto shelf = std::find_if(Shelves.begin(), Shelves.end(), [&](const Shelf& s) { return s.Y == room.y; });
  if (shelf == Shelves.end()) return;
  std::vector<Span>& spans = shelf->Free;
  auto at = std::lower_bound(spans.begin(), spans.end(), room.x, [](const Span& s, int x) { return s.X < x; });
  at = spans.insert(at, Span{room.x, room.z});
  // Join the neighbours it now touches.
  if (at + 1 != spans.end() && at->X + at->Width == (at + 1)->X) {
    // The right neighbour is joined first because erasing behind `at` leaves it valid for the left
    // join.
    at->Width += (at + 1)->Width;
    spans.erase(at + 1);
  }
  if (at != spans.begin() && (at - 1)->X + (at - 1)->Width == at->X) {
    (at - 1)->Width += at->Width;
    spans.erase(at);
  }
  Used -= static_cast<long long>(room.z) * room.w;
}

void AtlasPacker::Clear() {
  Shelves.clear();
  NextShelfY = 0;
  Used = 0;
}

}  // namespace engine
