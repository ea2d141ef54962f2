#pragma once
#include <cstdint>

namespace quorvel {

// Heap allocations made through operator new by the whole program since it started, for the frame
// statistics. Counting is one relaxed atomic add per allocation; a sanitizer build counts nothing.
uint64_t AllocationCount();
bool AllocationsCounted();

}  // namespace quorvel
