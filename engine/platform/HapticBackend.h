#pragma once
// Where haptic pulses go on a given platform.
#include "engine/platform/HapticPulse.h"

namespace engine {

class HapticBackend {
 public:
  virtual ~HapticBackend() = default;
  virtual void Pulse(HapticPulse pulse) = 0;
};

}  // namespace engine
