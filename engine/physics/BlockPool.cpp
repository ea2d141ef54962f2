#include "engine/physics/internal/BlockPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <bit>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_POOL_POISONS 1
#endif
#endif
#ifdef QUORVEL_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

// Each block has a 16-byte header just before the bytes handed out: the free list's link while the
// block is kept, its size class (or LARGE), and the alignment it was allocated with, which says where
// the heap's allocation starts. Kept blocks are poisoned under AddressSanitizer, so a use after free
// through the pool is still caught.

namespace engine {
namespace {

constexpr std::uint32_t LARGE = UINT32_MAX;
constexpr std::size_t SMALL_STEP = 16;
constexpr std::size_t SMALL_LIMIT = 512;
constexpr int FIRST_POWER = 10;  // the first class above SMALL_LIMIT holds 1 KiB

void Poison([[maybe_unused]] void* bytes, [[maybe_unused]] std::size_t size) {
#ifdef QUORVEL_POOL_POISONS
  ASAN_POISON_MEMORY_REGION(bytes, size);
#endif
}
void Unpoison([[maybe_unused]] void* bytes, [[maybe_unused]] std::size_t size) {
#ifdef QUORVEL_POOL_POISONS
  ASAN_UNPOISON_MEMORY_REGION(bytes, size);
#endif
}

}  // namespace

struct alignas(BlockPool::ALIGNMENT) BlockPool::Header {
  Header* Next = nullptr;
  std::uint32_t SizeClass = LARGE;
  std::uint32_t Alignment = ALIGNMENT;

  std::byte* Bytes() { return reinterpret_cast<std::byte*>(this) + sizeof(Header); }
  static Header* Of(void* bytes) { return reinterpret_cast<Header*>(static_cast<std::byte*>(bytes) - sizeof(Header)); }
  // Where the heap's allocation begins: the header sits at the end of `alignment` bytes before the block.
  std::byte* Start() { return Bytes() - Alignment; }
};
BlockPool::BlockPool(std::size_t keptBytesPerClass) : KeptBytesPerClass(keptBytesPerClass) {
  static_assert(sizeof(Header) == ALIGNMENT, "the header keeps the bytes after it aligned");
}

BlockPool::~BlockPool() {
  for (FreeList& list : Lists) {
    while (Header* header = list.First) {
      list.First = header->Next;
      Unpoison(header->Bytes(), BytesOfClass(header->SizeClass));
      ::operator delete (header->Start(), std::align_val_t{ALIGNMENT});
    }
  }
}

std::size_t BlockPool::ClassOf(std::size_t size) {
  size = std::max<std::size_t>(size, 1);
  if (size <= SMALL_LIMIT) return (size + SMALL_STEP - 1) / SMALL_STEP - 1;
  return SMALL_LIMIT / SMALL_STEP + static_cast<std::size_t>(std::bit_width(std::bit_ceil(size)) - 1 - FIRST_POWER);
}

std::size_t BlockPool::BytesOfClass(std::size_t sizeClass) {
  if (sizeClass < SMALL_LIMIT / SMALL_STEP) return SMALL_STEP * (sizeClass + 1);
  return std::size_t{1} << (sizeClass - SMALL_LIMIT / SMALL_STEP + FIRST_POWER);
}

std::size_t BlockPool::ClassBytes(std::size_t size) { return BytesOfClass(ClassOf(size)); }

void* BlockPool::Allocate(std::size_t size, std::size_t alignment) {
  alignment = std::max(alignment, ALIGNMENT);
  if (size > LargestPooled || alignment > ALIGNMENT) {
    void* start = ::operator new (alignment + size, std::align_val_t{alignment}, std::nothrow);
    if (!start) return nullptr;
    auto* header = new (static_cast<std::byte*>(start) + alignment - sizeof(Header)) Header;
    header->Alignment = static_cast<std::uint32_t>(alignment);
    return header->Bytes();
  }
  const std::size_t sizeClass = ClassOf(size);
  const std::size_t bytes = ClassBytes(size);
  {
    const std::lock_guard guard(Lock);
    FreeList& list = Lists[sizeClass];
    if (Header* header = list.First) {
      list.First = header->Next;
      list.KeptBytes -= bytes;
      header->Next = nullptr;
      Unpoison(header->Bytes(), bytes);
      return header->Bytes();
    }
  }
  void* start = ::operator new (sizeof(Header) + bytes, std::align_val_t{ALIGNMENT}, std::nothrow);
  if (!start) return nullptr;
  auto* header = new (start) Header;
  header->SizeClass = static_cast<std::uint32_t>(sizeClass);
  return header->Bytes();
}

void BlockPool::Free(void* block) {
  if (!block) return;
  Header* header = Header::Of(block);
  if (header->SizeClass != LARGE) {
    const std::size_t bytes = BytesOfClass(header->SizeClass);
    const std::lock_guard guard(Lock);
    FreeList& list = Lists[header->SizeClass];
    if (list.KeptBytes + bytes <= KeptBytesPerClass) {
      Poison(block, bytes);
      header->Next = list.First;
      list.First = header;
      list.KeptBytes += bytes;
      return;
    }
  }
  const std::size_t alignment = header->Alignment;
  ::operator delete (header->Start(), std::align_val_t{alignment});
}

std::size_t BlockPool::KeptBytes() const {
  const std::lock_guard guard(Lock);
  std::size_t kept = 0;
  for (const FreeList& list : Lists) kept += list.KeptBytes;
  return kept;
}

// Never destroyed: the library may free blocks while other static objects are torn down at exit.
BlockPool& BulletBlockPool() {
  static BlockPool* pool = new BlockPool();
  return *pool;
}

namespace {

void* BulletAllocate(std::size_t size, int alignment) {
  return BulletBlockPool().Allocate(size, static_cast<std::size_t>(std::max(alignment, 1)));
}
void BulletFree(void* block) { BulletBlockPool().Free(block); }

}  // namespace

void PoolBulletMemory() {
  static const bool pooled = [] {
    btAlignedAllocSetCustomAligned(BulletAllocate, BulletFree);
    return true;
  }();
  (void)pooled;
}

}  // namespace engine
