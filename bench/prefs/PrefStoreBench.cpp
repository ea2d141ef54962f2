// What the preference store costs a frame: reads (a few per frame), a write with its commit (a
// "save at once" write), and the end-of-frame Save() when nothing changed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/prefs/PrefStore.h"

namespace {

using engine::PrefStore;

// A store in a fresh temporary folder, holding the game's usual handful of keys.
class BenchStore {
 public:
  explicit BenchStore(bool inMemory) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      Folder = pattern;
    }
    Store = inMemory ? PrefStore::OpenInMemory() : PrefStore::Open(Folder);
    for (const char* key : {"LEVEL", "Inventory_GOLD", "Inventory_GEMS", "Inventory_ENERGY", "FIGHTER", "GUNNER",
                            "WALL", "HASLOSTONCE", "UPGRADE_COMPLETED", "Sound", "NOTIFICATION_CONSENT", "Vibration"}) {
      Store->SetInt(key, 1);
    }
    Store->Save();
  }
  ~BenchStore() {
    Store.reset();
    std::error_code ec;
    std::filesystem::remove_all(Folder, ec);
  }

  std::filesystem::path Folder;
  std::unique_ptr<PrefStore> Store;
};

void BM_GetInt(benchmark::State& state) {
  BenchStore bench(false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench.Store->GetInt("Inventory_GOLD", 0));
  }
}
BENCHMARK(BM_GetInt);

void BM_GetIntAbsentKey(benchmark::State& state) {
  BenchStore bench(false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench.Store->GetInt("NOT_THERE", 7));
  }
}
BENCHMARK(BM_GetIntAbsentKey);

void BM_SetIntWithoutSave(benchmark::State& state) {
  BenchStore bench(false);
  int value = 0;
  for (auto _ : state) {
    bench.Store->SetInt("Inventory_GOLD", ++value);
  }
  bench.Store->Save();
}
BENCHMARK(BM_SetIntWithoutSave);

// The "save at once" path: one write committed to the file with synchronous=FULL.
void BM_SetIntAndSaveToFile(benchmark::State& state) {
  BenchStore bench(false);
  int value = 0;
  for (auto _ : state) {
    bench.Store->SetInt("Inventory_GOLD", ++value);
    bench.Store->Save();
  }
}
BENCHMARK(BM_SetIntAndSaveToFile)->Unit(benchmark::kMicrosecond);

// Ten writes batched into one commit, as when several values change in one frame.
void BM_TenSetIntsAndOneSaveToFile(benchmark::State& state) {
  BenchStore bench(false);
  int value = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      bench.Store->SetInt("key" + std::to_string(i), ++value);
    }
    bench.Store->Save();
  }
}
BENCHMARK(BM_TenSetIntsAndOneSaveToFile)->Unit(benchmark::kMicrosecond);

void BM_SetIntAndSaveInMemory(benchmark::State& state) {
  BenchStore bench(true);
  int value = 0;
  for (auto _ : state) {
    bench.Store->SetInt("Inventory_GOLD", ++value);
    bench.Store->Save();
  }
}
BENCHMARK(BM_SetIntAndSaveInMemory);

// The engine's end-of-frame Save() on a frame that wrote nothing.
void BM_SaveWithNothingPending(benchmark::State& state) {
  BenchStore bench(false);
  for (auto _ : state) {
    bench.Store->Save();
  }
}
BENCHMARK(BM_SaveWithNothingPending);

}  // namespace
