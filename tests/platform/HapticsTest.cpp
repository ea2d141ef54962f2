/*
 * Checks that pulses reach the backend in call order while the switch is on, and are dropped
 * rather than queued while it is off. The switch is static and shared by every Haptics object, so
 * the test must leave it on for whatever runs next in the process.
 */
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/headless/RecordingHapticBackend.h"

namespace {

using engine::HapticPulse;
using engine::Haptics;
using engine::RecordingHapticBackend;

std::vector<HapticPulse> Recorded(const RecordingHapticBackend& backend) {
  return {backend.Pulses().begin(), backend.Pulses().end()};
}

TEST(Haptics, PulsesReachTheBackendOnlyWhileTheSwitchIsOn) {
  ASSERT_TRUE(Haptics::IsEnabled()) << "on when the process starts";
  auto backend = std::make_unique<RecordingHapticBackend>();
  // Taken before the move, which leaves the unique_ptr empty.
  RecordingHapticBackend& recorder = *backend;
  Haptics haptics(std::move(backend));

  haptics.Light();
  haptics.Medium();
  haptics.Success();
  haptics.Failure();
  EXPECT_EQ(Recorded(recorder),
            (std::vector{HapticPulse::Light, HapticPulse::Medium, HapticPulse::Success, HapticPulse::Failure}));

  recorder.Clear();
  Haptics::SetEnabled(false);
  haptics.Light();
  haptics.Failure();
  EXPECT_TRUE(recorder.Pulses().empty());

  Haptics::SetEnabled(true);
  haptics.Medium();
  EXPECT_EQ(Recorded(recorder), (std::vector{HapticPulse::Medium}));

  Haptics withoutBackend(nullptr);
  withoutBackend.Success();
}

}  // namespace
