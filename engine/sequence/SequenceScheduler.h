#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/SlotMap.h"
#include "engine/sequence/Sequence.h"

namespace engine {

// Runs every timed sequence of the engine, on the main thread, at two points of the frame: after
// Update (seconds, next frame, conditions) and after drawing (end of frame).
//
// A sequence may stop itself or its owner while it runs (a strike that kills its target, whose death
// stops the striker's sequences): the frame of a running sequence is destroyed only after it has
// suspended again, so code after the stop runs on until the next wait, then the sequence ends.
class SequenceScheduler final : public SequenceRunner {
 public:
  SequenceScheduler();
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;

  SequenceId Start(Behaviour& owner, Sequence&& sequence) override;
  void Stop(SequenceId id) override;
  void StopAll(Behaviour& owner) override;
  bool IsRunning(SequenceId id) const;
  int CountOwnedBy(const Behaviour& owner) const override;
  int RunningCount() const { return static_cast<int>(Slots.LiveCount()); }

  // The sequence phase: resumes the sequences whose wait is over.
  void ResumeTimed(double gameTime, double realTime, uint64_t frame);
  // The end-of-frame phase.
  void ResumeEndOfFrame(uint64_t frame);

  // Stops everything (engine shutdown).
  void Clear();

 private:
  struct Slot {
    Sequence::Handle Coroutine;
    Behaviour* Owner = nullptr;
    uint32_t Prev = 0, Next = 0;  // neighbours in the owner's list
    bool Running = false;
    bool StopRequested = false;
    // The wait the coroutine parked on, copied from its promise when it gave back control (only a
    // resume changes it): the walk over every sequence twice a frame reads these side by side
    // instead of each coroutine's frame.
    Sequence::Wait Waiting = Sequence::Wait::None;
    double ResumeAt = 0.0;
    uint64_t IssuedFrame = 0;
  };

  uint32_t Acquire();
  void Release(uint32_t index);
  void Resume(uint32_t index);
  void Collect(bool endOfFrame, double gameTime, double realTime, uint64_t frame);

  SlotMap<Slot> Slots{1};       // slot 0 means "none"
  std::vector<SequenceId> Due;  // reused every phase, so a steady frame allocates nothing
};

}  // namespace engine
