/*
 * Sends the named pulses through Pulse, the one place that checks for a backend and for the
 * process-wide switch.
 */
#include "engine/platform/Haptics.h"

#include <atomic>
#include <utility>

namespace engine {

namespace {

// Shared by every Haptics object; atomic, so one thread may flip it while another reads it.
std::atomic<bool> enabledFlag{true};

}  // namespace

Haptics::Haptics(std::unique_ptr<HapticBackend> backend) : Backend(std::move(backend)) {}

Haptics::~Haptics() = default;

void Haptics::Light() { Pulse(HapticPulse::Light); }
void Haptics::Medium() { Pulse(HapticPulse::Medium); }
void Haptics::Success() { Pulse(HapticPulse::Success); }
void Haptics::Failure() { Pulse(HapticPulse::Failure); }

void Haptics::Pulse(HapticPulse pulse) {
  if (Backend && IsEnabled()) {
    Backend->Pulse(pulse);
  }
}

void Haptics::SetEnabled(bool enabled) { enabledFlag.store(enabled); }

bool Haptics::IsEnabled() { return enabledFlag.load(); }

}  // namespace engine
