#include "engine/runtime/Time.h"

#include <algorithm>

#include "engine/runtime/Engine.h"

namespace engine {
namespace {
Clock& C() { return Engine::Current().GetClock(); }
}  // namespace

float Time::Now() { return static_cast<float>(C().time); }
double Time::NowPrecise() { return C().time; }
float Time::DeltaTime() { return C().deltaTime; }
float Time::UnscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::UnscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::FixedDeltaTime() { return C().fixedDeltaTime; }
float Time::TimeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) { C().timeScale = std::max(0.0f, scale); }
uint64_t Time::FrameCount() { return C().frameCount; }

}  // namespace engine
