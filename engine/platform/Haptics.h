#pragma once
// Vibration feedback. One switch for the whole process (the player's "Vibration" setting), on when
// the process starts; while it is off, pulses are dropped before they reach the backend.
#include <memory>

#include "engine/platform/HapticBackend.h"
#include "engine/platform/HapticPulse.h"

namespace engine {

class Haptics {
 public:
  // `backend`: receives the pulses; none drops them all.
  explicit Haptics(std::unique_ptr<HapticBackend> backend);
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;
  ~Haptics();

  void Light();
  void Medium();
  void Success();
  void Failure();
  void Pulse(HapticPulse pulse);

  static void SetEnabled(bool enabled);
  static bool IsEnabled();

 private:
  std::unique_ptr<HapticBackend> Backend;
};

}  // namespace engine
