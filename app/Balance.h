#pragma once
#include "CommandLine.h"

namespace quorvel {

// `quorvel balance`: every level played by every bot profile over many seeds, on all cores, and the
// balance report written from it (the Markdown page and its charts).
int RunBalance(const CommandLine& cli);

}  // namespace quorvel
