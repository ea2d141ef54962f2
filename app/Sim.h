#pragma once
#include "CommandLine.h"

namespace quorvel {

// `quorvel sim`: the whole game headless, played by the bot, as fast as the machine allows.
int RunSim(const CommandLine& cli);

}  // namespace quorvel
