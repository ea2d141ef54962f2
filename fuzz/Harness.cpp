// One libFuzzer harness: the target named by QUORVEL_FUZZ_TARGET (see FuzzTargets.h).
#include <sanitizer/common_interface_defs.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const quorvel_fuzz::Target* target = quorvel_fuzz::FindTarget(QUORVEL_FUZZ_TARGET);
  if (!target) std::abort();
  try {
    target->Run(quorvel_fuzz::Bytes(data, size));
  } catch (const std::exception& e) {
    // Escaped the reader: a finding. Said through the sanitizers' report channel, which stays open when
    // libFuzzer closes the harness's own output (-close_fd_mask), so the log carries the reason.
    const std::string summary = std::string("quorvel fuzz ") + QUORVEL_FUZZ_TARGET + ": " + e.what();
    __sanitizer_report_error_summary(summary.c_str());
    std::abort();
  }
  return 0;
}
