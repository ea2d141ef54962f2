/*
 * Turns one frame's real length into real and game time, counting the frame even when an unusable
 * length is taken as zero.
 */
#include "engine/time/Clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Clock::Advance(double realSeconds) {
  if (!std::isfinite(realSeconds) || realSeconds < 0.0) realSeconds = 0.0;
  UnscaledDeltaTime = static_cast<float>(realSeconds);
  UnscaledTime += realSeconds;
  // A 0.5 s frame at scale 2 adds 0.5 to UnscaledTime but about 0.667 to Time.
  const double clamped = std::min(realSeconds, static_cast<double>(MaximumDeltaTime));
  const double scaled = clamped * std::max(0.0f, TimeScale);
  DeltaTime = static_cast<float>(scaled);
  Time += scaled;
  ++FrameCount;
}

}  // namespace engine
