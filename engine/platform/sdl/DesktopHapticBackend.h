#pragma once
// A desktop has nothing to vibrate; pulses end here.
#include "engine/platform/HapticBackend.h"

namespace engine {

class DesktopHapticBackend : public HapticBackend {
 public:
  void Pulse(HapticPulse pulse) override;
};

}  // namespace engine
