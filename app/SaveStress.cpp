/*
 * Derives a batch of preference values from a save number and commits batches in rising order,
 * reporting a number only once its batch is no longer pending. SaveStressState works out from the
 * same formulas what the store should then hold. Inventory_GOLD carries the save number itself,
 * which is how RunSaveStress knows where to resume.
 */
#include "SaveStress.h"

#include "engine/base/Report.h"
#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefStore.h"
#include "engine/runtime/Engine.h"

namespace quorvel {

namespace {

std::string RotatingKey(int slot) { return "Stress_" + std::to_string(slot); }

}  // namespace

std::vector<StressValue> SaveStressWrites(int n) {
  // The three unit levels count like digits in base 15: n = 500 gives FIGHTER 6, GUNNER 4 and WALL
  // 3.
  return {{"Inventory_GOLD", n},
          {"Inventory_GEMS", n / 3},
          {"LEVEL", 1 + n % 10},
          {"FIGHTER", 1 + n % 15},
          {"GUNNER", 1 + (n / 15) % 15},
          {"WALL", 1 + (n / 225) % 15},
          {"HASLOSTONCE", n % 2 == 1 ? std::optional<int>(1) : std::nullopt},
          {RotatingKey(n % STRESS_ROTATING_KEYS), n}};
}

std::vector<StressValue> SaveStressState(int n) {
  std::vector<StressValue> state;
  if (n <= 0) {
    for (const StressValue& v : SaveStressWrites(0)) state.push_back({v.Key, std::nullopt});
  } else {
    state = SaveStressWrites(n);
    // Drops the rotating key, which must stay last in the batch, because the loop below lists all
    // of them.
    state.pop_back();
  }
  // Each rotating key holds the last save that wrote it, or is absent while none has.
  for (int slot = 0; slot < STRESS_ROTATING_KEYS; ++slot) {
    // Finds the largest number up to n that falls on this slot; adding the key count keeps the
    // remainder from being negative. For n = 1005, slot 5 gives 1005 and slot 7 gives 7; for n =
    // 5, slot 7 gives -993, so the key is absent.
    const int last = n - ((n - slot) % STRESS_ROTATING_KEYS + STRESS_ROTATING_KEYS) % STRESS_ROTATING_KEYS;
    state.push_back({RotatingKey(slot), last > 0 ? std::optional<int>(last) : std::nullopt});
  }
  return state;
}

int RunSaveStress(const std::filesystem::path& dataFolder, long saves, std::FILE* report) {
  engine::Engine engine;
  engine::Application::SetDataFolder(dataFolder);
  const engine::PrefStore& store = engine.Service<engine::PreferenceService>().Store();
  if (store.GetBacking() != engine::PrefStore::Backing::File) {
    engine::ReportLine() << "save-stress: no database in " << dataFolder << "; nothing would reach the disk";
    return 1;
  }
  int n = engine::PlayerPrefs::GetInt("Inventory_GOLD", 0);
  for (long i = 0; i < saves; ++i) {
    ++n;
    for (const StressValue& v : SaveStressWrites(n)) {
      if (v.Value)
        engine::PlayerPrefs::SetInt(v.Key, *v.Value);
      else
        engine::PlayerPrefs::DeleteKey(v.Key);
    }
    engine::PlayerPrefs::Save();
    // A commit that failed keeps its writes pending; saying it committed would be a lie.
    if (store.HasPendingWrites()) {
      engine::ReportLine() << "save-stress: save " << n << " did not commit";
      return 1;
    }
    if (std::fprintf(report, "%d\n", n) < 0 || std::fflush(report) != 0) return 1;
  }
  return 0;
}

}  // namespace quorvel
