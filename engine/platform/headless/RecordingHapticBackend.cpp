/*
 * Appends each haptic pulse to a list that callers can read back or empty.
 */
#include "engine/platform/headless/RecordingHapticBackend.h"

namespace engine {

void RecordingHapticBackend::Pulse(HapticPulse pulse) { pulses.push_back(pulse); }

std::span<const HapticPulse> RecordingHapticBackend::Pulses() const { return pulses; }

void RecordingHapticBackend::Clear() { pulses.clear(); }

}  // namespace engine
