#include "engine/sequence/Sequence.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {

void Park(Sequence::Handle h, Sequence::Wait wait, double resumeAt = 0.0) {
  Clock& clock = Engine::Current().GetClock();
  auto& p = h.promise();
  p.wait = wait;
  p.resumeAt = resumeAt;
  p.issuedFrame = clock.frameCount;
  p.condition = nullptr;
}

}  // namespace

void WaitSeconds::await_suspend(Sequence::Handle h) const {
  Park(h, Sequence::Wait::GameSeconds, Engine::Current().GetClock().time + seconds);
}

void WaitSecondsRealtime::await_suspend(Sequence::Handle h) const {
  Park(h, Sequence::Wait::RealSeconds, Engine::Current().GetClock().unscaledTime + seconds);
}

void NextFrame::await_suspend(Sequence::Handle h) const { Park(h, Sequence::Wait::NextFrame); }

void EndOfFrame::await_suspend(Sequence::Handle h) const { Park(h, Sequence::Wait::EndOfFrame); }

void WaitUntil::await_suspend(Sequence::Handle h) {
  Park(h, Sequence::Wait::Until);
  h.promise().condition = std::move(condition);
}

}  // namespace engine
