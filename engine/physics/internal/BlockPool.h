#pragma once
// Memory for the collision library. Bullet allocates a collision object, a shape, a broadphase proxy
// and tree nodes for every collider that joins the world, and frees them when it leaves; units come
// and go all battle long, so those blocks are kept here by size and handed out again instead of
// going back to the heap. The heap is touched only while the pool warms up (more colliders alive
// than ever before) and for blocks too large or too strictly aligned to pool.
//
// Bounded: each size class keeps at most `keptBytesPerClass` of freed blocks and gives the rest back
// to the heap, so what the pool holds is never more than the classes' caps over what is in use.
// Thread-safe (one lock); a block may be freed from any thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace engine {

class BlockPool {
 public:
  // Every block is aligned to at least this many bytes, the most Bullet asks of its objects.
  static constexpr std::size_t ALIGNMENT = 16;
  // Blocks of more bytes than this (or with a stricter alignment) come from the heap each time.
  static constexpr std::size_t LargestPooled = 64 * 1024;
  // The freed bytes each size class keeps by default: thousands of a collider's objects.
  static constexpr std::size_t DefaultKeptBytes = 512 * 1024;

  explicit BlockPool(std::size_t keptBytesPerClass = DefaultKeptBytes);
  ~BlockPool();  // gives back what it keeps; blocks still handed out must not outlive it
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // `size` bytes (zero counts as one) aligned to `alignment` (a power of two; below ALIGNMENT counts
  // as ALIGNMENT); null only when the heap has none left.
  void* Allocate(std::size_t size, std::size_t alignment = ALIGNMENT);
  // Takes back a block of this pool; null is ignored.
  void Free(void* block);

  // Freed bytes kept for reuse, over every size class.
  std::size_t KeptBytes() const;
  // The bytes a block of `size` really holds when pooled: the size of its class.
  static std::size_t ClassBytes(std::size_t size);

 private:
  // Sizes up to 512 bytes in steps of 16 (32 classes), then powers of two up to LARGEST_POOLED.
  static constexpr std::size_t ClassCount = 32 + 7;
  struct Header;
  struct FreeList {
    Header* First = nullptr;
    std::size_t KeptBytes = 0;
  };

  static std::size_t ClassOf(std::size_t size);
  static std::size_t BytesOfClass(std::size_t sizeClass);

  const std::size_t KeptBytesPerClass;
  mutable std::mutex Lock;
  std::array<FreeList, ClassCount> Lists{};
};

// Routes every allocation of the collision library through one process-wide pool. Called before
// the library allocates anything (the physics module does it as the program starts), since a block
// allocated by the library's own allocator cannot be freed by the pool. Later calls do nothing.
void PoolBulletMemory();
// The pool PoolBulletMemory() routes the library's allocations to (never destroyed).
BlockPool& BulletBlockPool();

}  // namespace engine
