#pragma once
#include <string>
#include <utility>
#include <vector>

namespace quorvel {

// The battle's figures for the frame statistics: units alive on each side, the player's energy, the
// bomb's progress toward a finish line. Empty between battles.
std::vector<std::pair<std::string, std::string>> BattleFigures();

}  // namespace quorvel
