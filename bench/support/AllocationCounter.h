#pragma once
#include <cstdint>

namespace bench_support {

// Heap allocations made by the whole benchmark program since it started (every operator new).
std::uint64_t AllocationCount();

// Counts the allocations made between construction and Count().
class AllocationScope {
 public:
  AllocationScope() : Start(AllocationCount()) {}
  std::uint64_t Count() const { return AllocationCount() - Start; }

 private:
  std::uint64_t Start;
};

}  // namespace bench_support
