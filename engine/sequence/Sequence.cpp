#include "engine/sequence/Sequence.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace engine {

namespace {

// Blocks of 64-byte size classes up to 2 KiB, kept on free lists once released. Sequences live on
// the main thread only; frames larger than the biggest class go to the heap as usual. A class that
// runs out gets a batch of blocks from one allocation, and its free list room for every block it
// has, so a battle that keeps more strikes under way than ever before rarely reaches the heap, and
// releasing a frame never does. Each batch is as large as the class's blocks so far (the first
// FIRST_BATCH), so a class that keeps outgrowing itself reaches the heap less and less often, and
// never holds more than twice the most frames it had under way.
constexpr std::size_t FRAME_CLASS = 64;
constexpr std::size_t FRAME_CLASSES = 32;
constexpr std::size_t FIRST_BATCH = 32;

struct FramePool {
  std::vector<void*> Free[FRAME_CLASSES];
  std::size_t Made[FRAME_CLASSES] = {};
  std::vector<std::unique_ptr<std::byte[]>> Batches;

  void Refill(std::size_t c) {
    std::vector<void*>& list = Free[c - 1];
    const std::size_t size = c * FRAME_CLASS;
    const std::size_t count = std::max(FIRST_BATCH, Made[c - 1]);
    Batches.push_back(std::make_unique<std::byte[]>(count * size));
    std::byte* blocks = Batches.back().get();
    Made[c - 1] += count;
    list.reserve(Made[c - 1]);
    for (std::size_t i = 0; i < count; ++i) list.push_back(blocks + i * size);
  }
};

FramePool& Pool() {
  static FramePool pool;
  return pool;
}

// Rounds up to whole classes: 100 bytes gives class 2, a 128-byte block kept in free[1].
std::size_t ClassOf(std::size_t size) { return (size + FRAME_CLASS - 1) / FRAME_CLASS; }

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c == 0 || c > FRAME_CLASSES) return ::operator new(size);
  std::vector<void*>& list = Pool().Free[c - 1];
  if (list.empty()) Pool().Refill(c);
  void* block = list.back();
  list.pop_back();
  return block;
}

void Sequence::promise_type::operator delete(void* block, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c == 0 || c > FRAME_CLASSES) return ::operator delete(block);
  // Never grows: the list has room for every block of its class.
  Pool().Free[c - 1].push_back(block);
}

namespace {

void Park(Sequence::Handle h, Sequence::Wait wait, double resumeAt = 0.0) {
  Clock& clock = World::Current().GetClock();
  auto& p = h.promise();
  p.Waiting = wait;
  p.ResumeAt = resumeAt;
  p.IssuedFrame = clock.FrameCount;
  p.Condition = nullptr;
}

}  // namespace

void WaitSeconds::await_suspend(Sequence::Handle h) const {
  Park(h, Sequence::Wait::GameSeconds, World::Current().GetClock().Time + Seconds);
}

void WaitSecondsRealtime::await_suspend(Sequence::Handle h) const {
  Park(h, Sequence::Wait::RealSeconds, World::Current().GetClock().UnscaledTime + Seconds);
}

void NextFrame::await_suspend(Sequence::Handle h) const { Park(h, Sequence::Wait::NextFrame); }

void EndOfFrame::await_suspend(Sequence::Handle h) const { Park(h, Sequence::Wait::EndOfFrame); }

void WaitUntil::await_suspend(Sequence::Handle h) {
  Park(h, Sequence::Wait::Until);
  h.promise().Condition = std::move(Condition);
}

}  // namespace engine
