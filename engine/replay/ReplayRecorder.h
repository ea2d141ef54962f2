#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/input/InputState.h"
#include "engine/replay/ReplayFile.h"

namespace engine {

class Engine;

// Records a run of an engine as it is played: each frame's length, the input events it took in,
// the screen size and focus, and a digest of the game's state after each frame that crossed a whole
// second of game time. Made before the engine's first frame; taps the engine's input for as long as
// it lives.
class ReplayRecorder : public InputTap {
 public:
  // `start`: how the game was started; `prefs`: the stored values before the first frame.
  ReplayRecorder(Engine& engine, uint64_t seed, ReplayFile::Values start,
                 std::vector<std::pair<std::string, int>> prefs);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  void TakeFrame(std::vector<InputState::Event>& events) override;
  // The real seconds the frame about to be stepped will last; called before each step.
  void NoteFrameSeconds(double seconds);
  // Called after each frame with the game's digest of its state (asked only when a mark is due).
  void AfterFrame(const std::function<uint64_t()>& digest);
  // The recording up to the last frame stepped, closed with how it ended and a last mark of the
  // state `finalDigest`.
  ReplayFile Snapshot(ReplayFile::Values end, uint64_t finalDigest) const;

 private:
  uint64_t NextFrame() const;

  Engine& Runtime;
  ReplayFile File;
  long LastSecond = 0;
};

}  // namespace engine
