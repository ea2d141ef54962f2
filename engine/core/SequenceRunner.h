#pragma once
#include <cstdint>

namespace engine {

class Behaviour;
class Sequence;

// A handle to one running timed sequence; tests false once it has ended or been stopped.
struct SequenceId {
  uint32_t Slot = 0;
  uint32_t Generation = 0;
};

// What the object model needs of whoever runs timed sequences: behaviours start and stop theirs, and
// the world stops a behaviour's sequences when its object is deactivated or freed. The sequence
// module's scheduler implements it; the engine that owns the scheduler hands it to its world, so
// the object model never depends on how sequences are resumed.
class SequenceRunner {
 public:
  virtual SequenceId Start(Behaviour& owner, Sequence&& sequence) = 0;
  virtual void Stop(SequenceId id) = 0;
  virtual void StopAll(Behaviour& owner) = 0;
  virtual int CountOwnedBy(const Behaviour& owner) const = 0;

 protected:
  ~SequenceRunner() = default;
};

}  // namespace engine
