#include "engine/sequence/SequenceScheduler.h"

#include <cassert>

#include "engine/core/GameObject.h"

namespace engine {

SequenceScheduler::SequenceScheduler() = default;

SequenceScheduler::~SequenceScheduler() { Clear(); }

uint32_t SequenceScheduler::Acquire() { return Slots.Insert(); }

void SequenceScheduler::Release(uint32_t index) {
  Slot& s = Slots[index];
  // Unlink from the owner's list.
  if (s.Owner) {
    if (s.Prev)
      Slots[s.Prev].Next = s.Next;
    else
      s.Owner->FirstSequence = s.Next;
    if (s.Next) Slots[s.Next].Prev = s.Prev;
  }
  Sequence::Handle h = s.Coroutine;
  Slots.Erase(index);
  // Destroying the frame runs the destructors of the sequence's locals, which may stop other
  // sequences: do it last, with the slot already free.
  if (h) h.destroy();
}

SequenceId SequenceScheduler::Start(Behaviour& owner, Sequence&& sequence) {
  Sequence::Handle h = sequence.Release();
  if (!h) return {};
  const uint32_t index = Acquire();
  Slot& s = Slots[index];
  s.Coroutine = h;
  s.Owner = &owner;
  s.Prev = 0;
  s.Next = owner.FirstSequence;
  if (owner.FirstSequence) Slots[owner.FirstSequence].Prev = index;
  owner.FirstSequence = index;
  h.promise().Slot = index;
  const SequenceId id{index, Slots.GenerationAt(index)};
  Resume(index);
  return id;
}

void SequenceScheduler::Resume(uint32_t index) {
  Sequence::Handle h = Slots[index].Coroutine;
  Slots[index].Running = true;
  try {
    h.resume();
  } catch (...) {
    Release(index);
    throw;
  }
  Slot& s = Slots[index];  // the vector may have grown while the sequence ran
  s.Running = false;
  if (h.done() || s.StopRequested) {
    Release(index);
    return;
  }
  const Sequence::promise_type& p = h.promise();
  s.Waiting = p.Waiting;
  s.ResumeAt = p.ResumeAt;
  s.IssuedFrame = p.IssuedFrame;
}

bool SequenceScheduler::IsRunning(SequenceId id) const {
  const Slot* s = Slots.Find(id.Slot, id.Generation);
  return s && s->Coroutine && !s->StopRequested;
}

void SequenceScheduler::Stop(SequenceId id) {
  if (!IsRunning(id)) return;
  Slot& s = Slots[id.Slot];
  if (s.Running)
    s.StopRequested = true;
  else
    Release(id.Slot);
}

void SequenceScheduler::StopAll(Behaviour& owner) {
  uint32_t index = owner.FirstSequence;
  while (index) {
    const uint32_t next = Slots[index].Next;
    if (Slots[index].Running)
      Slots[index].StopRequested = true;
    else
      Release(index);
    index = next;
  }
}

int SequenceScheduler::CountOwnedBy(const Behaviour& owner) const {
  int n = 0;
  for (uint32_t i = owner.FirstSequence; i; i = Slots[i].Next) n += !Slots[i].StopRequested;
  return n;
}

void SequenceScheduler::Collect(bool endOfFrame, double gameTime, double realTime, uint64_t frame) {
  constexpr double EPSILON = 1e-7;  // sums of frame times land a hair short of round figures
  Due.clear();
  for (uint32_t i = 1; i < Slots.SlotCount(); ++i) {
    Slot& s = Slots[i];
    if (!s.Coroutine || s.Running || s.StopRequested) continue;
    // A sequence of an object being destroyed is never due, and its condition is not asked: that
    // is looked at last, for the few whose wait is over, and before any condition.
    const auto ownerGoing = [&s] {
      return s.Owner && s.Owner->gameObject() && s.Owner->gameObject()->IsDestroyPending();
    };
    bool ready = false;
    if (endOfFrame) {
      ready = s.Waiting == Sequence::Wait::EndOfFrame;
    } else if (s.IssuedFrame < frame) {
      switch (s.Waiting) {
        case Sequence::Wait::GameSeconds:
          ready = gameTime + EPSILON >= s.ResumeAt;
          break;
        case Sequence::Wait::RealSeconds:
          ready = realTime + EPSILON >= s.ResumeAt;
          break;
        case Sequence::Wait::NextFrame:
          ready = true;
          break;
        case Sequence::Wait::Until: {
          if (ownerGoing()) continue;
          const Sequence::promise_type& p = s.Coroutine.promise();
          // The condition may start sequences, and the slots move: `s` is not read after it.
          if (!p.Condition || p.Condition()) Due.push_back({i, Slots.GenerationAt(i)});
          continue;
        }
        default:
          break;
      }
    }
    if (ready && !ownerGoing()) Due.push_back({i, Slots.GenerationAt(i)});
  }
}

void SequenceScheduler::ResumeTimed(double gameTime, double realTime, uint64_t frame) {
  Collect(false, gameTime, realTime, frame);
  for (size_t k = 0; k < Due.size(); ++k) {
    const SequenceId id = Due[k];
    if (IsRunning(id)) Resume(id.Slot);
  }
}

void SequenceScheduler::ResumeEndOfFrame(uint64_t frame) {
  Collect(true, 0, 0, frame);
  for (size_t k = 0; k < Due.size(); ++k) {
    const SequenceId id = Due[k];
    if (IsRunning(id)) Resume(id.Slot);
  }
}

void SequenceScheduler::Clear() {
  for (uint32_t i = 1; i < Slots.SlotCount(); ++i)
    if (Slots[i].Coroutine && !Slots[i].Running) Release(i);
}

}  // namespace engine
