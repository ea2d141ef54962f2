/*
 * Accepts haptic pulses and drops them without keeping any record.
 */
#include "engine/platform/sdl/DesktopHapticBackend.h"

namespace engine {

void DesktopHapticBackend::Pulse(HapticPulse) {}

}  // namespace engine
