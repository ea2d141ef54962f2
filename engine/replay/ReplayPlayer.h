#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/input/InputState.h"
#include "engine/replay/ReplayFile.h"

namespace engine {

class Engine;

// Plays a recording back into an engine started the same way (same build, seed, start and stored
// values): each frame takes the recorded events in place of whatever the platform queued, with the
// recorded screen size and focus, and lasts the recorded time. After each frame the game's digest is
// compared with the recorded one where a mark was made; the first frame that differs is kept.
class ReplayPlayer : public InputTap {
 public:
  ReplayPlayer(Engine& engine, ReplayFile file);
  ~ReplayPlayer() override;
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  void TakeFrame(std::vector<InputState::Event>& events) override;
  // How long the next frame lasts; none once every recorded frame has been stepped.
  std::optional<double> NextFrameSeconds() const;
  // Called after each frame: compares the state with the recorded mark of this frame, if any.
  void AfterFrame(const std::function<uint64_t()>& digest);
  // Every recorded frame has been stepped.
  bool Finished() const;
  // The first frame whose state differs from the recording's, if any so far.
  std::optional<uint64_t> FirstDifference() const { return FirstMismatch; }
  const ReplayFile& File() const { return Recording; }

 private:
  Engine& Runtime;
  ReplayFile Recording;
  size_t NextEvent = 0, NextMark = 0, NextScreen = 0, NextFocus = 0;
  mutable size_t Run = 0;
  std::optional<uint64_t> FirstMismatch;
};

}  // namespace engine
