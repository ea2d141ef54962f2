#include "engine/sequence/SequenceScheduler.h"

#include <cassert>

#include "engine/core/GameObject.h"

namespace engine {

SequenceScheduler::SequenceScheduler() = default;

SequenceScheduler::~SequenceScheduler() { Clear(); }

uint32_t SequenceScheduler::Acquire() { return slots.Insert(); }

void SequenceScheduler::Release(uint32_t index) {
  Slot& s = slots[index];
  // Unlink from the owner's list.
  if (s.owner) {
    if (s.prev)
      slots[s.prev].next = s.next;
    else
      s.owner->firstSequence = s.next;
    if (s.next) slots[s.next].prev = s.prev;
  }
  Sequence::Handle h = s.handle;
  slots.Erase(index);
  // Destroying the frame runs the destructors of the sequence's locals, which may stop other
  // sequences: do it last, with the slot already free.
  if (h) h.destroy();
}

SequenceId SequenceScheduler::Start(Behaviour& owner, Sequence&& sequence) {
  Sequence::Handle h = sequence.Release();
  if (!h) return {};
  const uint32_t index = Acquire();
  Slot& s = slots[index];
  s.handle = h;
  s.owner = &owner;
  s.prev = 0;
  s.next = owner.firstSequence;
  if (owner.firstSequence) slots[owner.firstSequence].prev = index;
  owner.firstSequence = index;
  h.promise().slot = index;
  const SequenceId id{index, slots.GenerationAt(index)};
  Resume(index);
  return id;
}

void SequenceScheduler::Resume(uint32_t index) {
  Sequence::Handle h = slots[index].handle;
  slots[index].running = true;
  try {
    h.resume();
  } catch (...) {
    Release(index);
    throw;
  }
  Slot& s = slots[index];  // the vector may have grown while the sequence ran
  s.running = false;
  if (h.done() || s.stopRequested) Release(index);
}

bool SequenceScheduler::IsRunning(SequenceId id) const {
  const Slot* s = slots.Find(id.slot, id.generation);
  return s && s->handle && !s->stopRequested;
}

void SequenceScheduler::Stop(SequenceId id) {
  if (!IsRunning(id)) return;
  Slot& s = slots[id.slot];
  if (s.running)
    s.stopRequested = true;
  else
    Release(id.slot);
}

void SequenceScheduler::StopAll(Behaviour& owner) {
  uint32_t index = owner.firstSequence;
  while (index) {
    const uint32_t next = slots[index].next;
    if (slots[index].running)
      slots[index].stopRequested = true;
    else
      Release(index);
    index = next;
  }
}

int SequenceScheduler::CountOwnedBy(const Behaviour& owner) const {
  int n = 0;
  for (uint32_t i = owner.firstSequence; i; i = slots[i].next) n += !slots[i].stopRequested;
  return n;
}

void SequenceScheduler::Collect(bool endOfFrame, double gameTime, double realTime, uint64_t frame) {
  constexpr double EPSILON = 1e-7;  // sums of frame times land a hair short of round figures
  due.clear();
  for (uint32_t i = 1; i < slots.SlotCount(); ++i) {
    Slot& s = slots[i];
    if (!s.handle || s.running || s.stopRequested) continue;
    if (s.owner && s.owner->gameObject() && s.owner->gameObject()->IsDestroyPending()) continue;
    const Sequence::promise_type& p = s.handle.promise();
    bool ready = false;
    if (endOfFrame) {
      ready = p.wait == Sequence::Wait::EndOfFrame;
    } else if (p.issuedFrame < frame) {
      switch (p.wait) {
        case Sequence::Wait::GameSeconds:
          ready = gameTime + EPSILON >= p.resumeAt;
          break;
        case Sequence::Wait::RealSeconds:
          ready = realTime + EPSILON >= p.resumeAt;
          break;
        case Sequence::Wait::NextFrame:
          ready = true;
          break;
        case Sequence::Wait::Until:
          ready = !p.condition || p.condition();
          break;
        default:
          break;
      }
    }
    if (ready) due.push_back({i, slots.GenerationAt(i)});
  }
}

void SequenceScheduler::ResumeTimed(double gameTime, double realTime, uint64_t frame) {
  Collect(false, gameTime, realTime, frame);
  for (size_t k = 0; k < due.size(); ++k) {
    const SequenceId id = due[k];
    if (IsRunning(id)) Resume(id.slot);
  }
}

void SequenceScheduler::ResumeEndOfFrame(uint64_t frame) {
  Collect(true, 0, 0, frame);
  for (size_t k = 0; k < due.size(); ++k) {
    const SequenceId id = due[k];
    if (IsRunning(id)) Resume(id.slot);
  }
}

void SequenceScheduler::Clear() {
  for (uint32_t i = 1; i < slots.SlotCount(); ++i)
    if (slots[i].handle && !slots[i].running) Release(i);
}

}  // namespace engine
