/*
 * Steps real and game time together: with the default clamp and time scale 0.5, a 2-second frame
 * adds 2 to real time and about 0.167 to game time.
 */
#include "engine/time/Clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Clock::Advance(double realSeconds) {
  if (!std::isfinite(realSeconds) || realSeconds < 0.0) realSeconds = 0.0;
  unscaledDeltaTime = static_cast<float>(realSeconds);
  unscaledTime += realSeconds;
  const double clamped = std::min(realSeconds, static_cast<double>(maximumDeltaTime));
  const double scaled = clamped * std::max(0.0f, timeScale);
  deltaTime = static_cast<float>(scaled);
  time += scaled;
  ++frameCount;
}

}  // namespace engine
