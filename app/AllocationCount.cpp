// Replaces the program's operator new and delete (plain and nothrow, single and array) to count every
// allocation; the memory comes from malloc as before, and the aligned forms are left to the library,
// which pairs them itself. Only the game's executable does this, never the engine library, so the tests
// and the benchmarks keep the allocator they have. Under AddressSanitizer the sanitizer's own new and
// delete stay, to keep their checks: nothing is counted there.
#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef QUORVEL_COUNT_ALLOCATIONS
#define QUORVEL_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<uint64_t> allocations{0};
}  // namespace

#if QUORVEL_COUNT_ALLOCATIONS
namespace {
void* Allocate(std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* AllocateOrThrow(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif

namespace quorvel {
bool AllocationsCounted() { return QUORVEL_COUNT_ALLOCATIONS != 0; }
uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
}  // namespace quorvel
