#pragma once
// Places rectangles on a page of fixed size, for texture atlases: the interface's sprites share one
// texture and its texts another, so a whole canvas draws in one call. Pure bookkeeping, no GPU.
//
// The page is cut into shelves, full-width rows as tall as the first rectangle they were opened for;
// rectangles sit side by side on a shelf at least as tall as they are (and less than twice as tall,
// so short texts do not fill tall shelves). Freed room is given to later rectangles. Sizes and
// positions are multiples of the alignment, which keeps mip levels of neighbours apart.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <optional>
#include <vector>

namespace engine {

class AtlasPacker {
 public:
  // `size` in pixels, each at least `align`; `align` >= 1.
  AtlasPacker(glm::ivec2 size, int align);

  // Room for a rectangle of `size` (rounded up to the alignment): x, y, width, height of the room
  // given, or none when the page has no such room. Non-positive sizes get none.
  std::optional<glm::ivec4> Allocate(glm::ivec2 size);
  // Gives back room that Allocate gave (exactly that rectangle).
  void Free(const glm::ivec4& room);
  // Empties the page.
  void Clear();

  glm::ivec2 Size() const { return Extent; }
  // Pixels of the page given out now.
  long long UsedArea() const { return Used; }

 private:
  struct Span {
    int X;
    int Width;
  };
  struct Shelf {
    int Y;
    int Height;
    std::vector<Span> Free;  // sorted by X, never touching each other
  };

  int RoundUp(int v) const { return (v + Align - 1) / Align * Align; }

  glm::ivec2 Extent;
  int Align;
  int NextShelfY = 0;
  long long Used = 0;
  std::vector<Shelf> Shelves;
};

}  // namespace engine
