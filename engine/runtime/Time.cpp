/*
 * Reads the current engine's clock on each call, narrowing the double totals to float for Now and
 * UnscaledTime; NowPrecise keeps the full value.
 */
#include "engine/runtime/Time.h"

#include <algorithm>

#include "engine/runtime/Engine.h"

namespace engine {
namespace {
Clock& C() { return Engine::Current().GetClock(); }
}  // namespace

float Time::Now() { return static_cast<float>(C().Time); }
double Time::NowPrecise() { return C().Time; }
float Time::DeltaTime() { return C().DeltaTime; }
float Time::UnscaledDeltaTime() { return C().UnscaledDeltaTime; }
float Time::UnscaledTime() { return static_cast<float>(C().UnscaledTime); }
float Time::FixedDeltaTime() { return C().FixedDeltaTime; }
float Time::TimeScale() { return C().TimeScale; }
// Takes effect at the next Clock::Advance, as this frame's DeltaTime is already worked out.
void Time::SetTimeScale(float scale) { C().TimeScale = std::max(0.0f, scale); }
uint64_t Time::FrameCount() { return C().FrameCount; }

}  // namespace engine
