#pragma once
// `quorvel save-stress --data-dir DIR`: a developer command that saves through the real preference
// API as fast as it can and says on standard output which save has committed, so that a test can kill
// it at any moment and check that the database still holds every committed save (tests/reliability/).
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

struct StressValue {
  std::string Key;
  std::optional<int> Value;  // none: the key is absent
};

// How many keys take turns holding the save number, so the table spans several pages of the file.
constexpr int STRESS_ROTATING_KEYS = 1000;

// The writes of save number `n` (1 and up), all committed together: the game's own keys with values
// that follow from n, one rotating key, and "HASLOSTONCE" present on odd saves only.
std::vector<StressValue> SaveStressWrites(int n);
// Every key's value once save `n` (0 for none yet) has committed and no later one has.
std::vector<StressValue> SaveStressState(int n);

// Resumes after the last committed save found in the data folder, then saves again and again, writing
// "<n>\n" to `report` (flushed) after save n has committed. Stops after `saves` saves, or when the
// report can no longer be written. Answers the process's exit code.
int RunSaveStress(const std::filesystem::path& dataFolder, long saves, std::FILE* report);

}  // namespace quorvel
