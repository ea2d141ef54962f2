// One libFuzzer harness: the target named by QUORVEL_FUZZ_TARGET (see FuzzTargets.h).
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const quorvel_fuzz::Target* target = quorvel_fuzz::FindTarget(QUORVEL_FUZZ_TARGET);
  if (!target) std::abort();
  try {
    target->feed(quorvel_fuzz::Bytes(data, size));
  } catch (const std::exception& e) {
    // Escaped the reader: a finding. Said before aborting so the crash report carries it.
    std::fprintf(stderr, "quorvel fuzz %s: %s\n", QUORVEL_FUZZ_TARGET, e.what());
    std::abort();
  }
  return 0;
}
