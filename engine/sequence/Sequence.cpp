#include "engine/sequence/Sequence.h"

#include "engine/core/World.h"

#include <new>
#include <vector>

namespace engine {

namespace {

// Blocks of 64-byte size classes up to 2 KiB, kept on free lists once released. Sequences live on
// the main thread only; frames larger than the biggest class go to the heap as usual.
constexpr std::size_t FRAME_CLASS = 64;
constexpr std::size_t FRAME_CLASSES = 32;

struct FramePool {
  std::vector<void*> free[FRAME_CLASSES];
  ~FramePool() {
    for (auto& list : free)
      for (void* block : list) ::operator delete(block);
  }
};

FramePool& Pool() {
  static FramePool pool;
  return pool;
}

std::size_t ClassOf(std::size_t size) { return (size + FRAME_CLASS - 1) / FRAME_CLASS; }

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c == 0 || c > FRAME_CLASSES) return ::operator new(size);
  std::vector<void*>& list = Pool().free[c - 1];
  if (list.empty()) return ::operator new(c * FRAME_CLASS);
  void* block = list.back();
  list.pop_back();
  return block;
}

void Sequence::promise_type::operator delete(void* block, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c == 0 || c > FRAME_CLASSES) return ::operator delete(block);
  std::vector<void*>& list = Pool().free[c - 1];
  try {
    list.push_back(block);
  } catch (...) {
    ::operator delete(block);
  }
}
namespace {

void Park(Sequence::Handle h, Sequence::Wait wait, double resumeAt = 0.0) {
  Clock& clock = World::Current().GetClock();
  auto& p = h.promise();
  p.wait = wait;
  p.resumeAt = resumeAt;
  p.issuedFrame = clock.frameCount;
  p.condition = nullptr;
}

}  // namespace

void WaitSeconds::await_suspend(Sequence::Handle h) const {
  Park(h, Sequence::Wait::GameSeconds, World::Current().GetClock().time + seconds);
}

void WaitSecondsRealtime::await_suspend(Sequence::Handle h) const {
  Park(h, Sequence::Wait::RealSeconds, World::Current().GetClock().unscaledTime + seconds);
}

void NextFrame::await_suspend(Sequence::Handle h) const { Park(h, Sequence::Wait::NextFrame); }

void EndOfFrame::await_suspend(Sequence::Handle h) const { Park(h, Sequence::Wait::EndOfFrame); }

void WaitUntil::await_suspend(Sequence::Handle h) {
  Park(h, Sequence::Wait::Until);
  h.promise().condition = std::move(condition);
}

}  // namespace engine
