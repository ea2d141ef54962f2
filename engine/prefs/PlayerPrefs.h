#pragma once
#include <memory>
#include <string_view>

#include "engine/core/EngineSystem.h"

namespace engine {

class PrefStore;

// The running engine's preference store. Opened on first use in the application's data folder (in
// memory when no folder is set); saved at the end of every frame and when the engine stops.
class PreferenceService : public EngineSystem {
 public:
  PreferenceService();
  ~PreferenceService() override;
  int Order() const override { return 1000; }
  void FrameEnd(World&) override;
  void Shutdown(World&) override;
  PrefStore& Store();
  // Replaces the store (tests, or the app opening a chosen folder).
  void Use(std::unique_ptr<PrefStore> store);

 private:
  std::unique_ptr<PrefStore> Database;
};

// The preference store as game code uses it: integers under string keys.
struct PlayerPrefs {
  static bool HasKey(std::string_view key);
  static int GetInt(std::string_view key, int defaultValue = 0);
  // A stored value outside [minValue, maxValue] reads as the nearest end, with a note in the log.
  static int GetIntInRange(std::string_view key, int defaultValue, int minValue, int maxValue);
  static void SetInt(std::string_view key, int value);
  static void DeleteKey(std::string_view key);
  // Commits every pending write before returning.
  static void Save();
};

}  // namespace engine
