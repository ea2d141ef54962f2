#pragma once
// Keeps every pulse it receives, for headless runs and tests to examine.
#include <span>
#include <vector>

#include "engine/platform/HapticBackend.h"

namespace engine {

class RecordingHapticBackend : public HapticBackend {
 public:
  void Pulse(HapticPulse pulse) override;
  // Oldest first; valid until the next pulse or Clear().
  std::span<const HapticPulse> Pulses() const;
  void Clear();

 private:
  std::vector<HapticPulse> Recorded;
};

}  // namespace engine
