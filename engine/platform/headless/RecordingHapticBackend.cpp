/*
 * Pulses are appended to one vector, which Pulses() views without copying and Clear() empties.
 */
#include "engine/platform/headless/RecordingHapticBackend.h"

namespace engine {

void RecordingHapticBackend::Pulse(HapticPulse pulse) { Recorded.push_back(pulse); }

std::span<const HapticPulse> RecordingHapticBackend::Pulses() const { return Recorded; }

void RecordingHapticBackend::Clear() { Recorded.clear(); }

}  // namespace engine
