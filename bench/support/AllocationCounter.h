#pragma once
#include <cstdint>

namespace bench_support {

// Heap allocations made by the whole benchmark program since it started (every operator new).
std::uint64_t AllocationCount();

// Counts the allocations made between construction and Count().
class AllocationScope {
 public:
  AllocationScope() : start(AllocationCount()) {}
  std::uint64_t Count() const { return AllocationCount() - start; }

 private:
  std::uint64_t start;
};

}  // namespace bench_support
