#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayRecorder.h"
#include "game/autoplay/LevelWatcher.h"
#include "game/core/GameBoot.h"

namespace engine {
class Engine;
}

namespace quorvel {

// How a finished level ends in its replay: level, result, frame, gold and unit levels.
engine::ReplayFile::Values LevelEnd(const LevelResult& result, uint64_t frame);
// The same as one line for people: "level 1 won at frame 3012, gold 50, units F1 G1 W1".
std::string DescribeEnd(const engine::ReplayFile::Values& end);

// Records a game as it is played and writes a replay each time a level is finished: to the file
// the command line names, or into the data folder, where the newest ten are kept. Made after the
// game has booted and before its first frame.
class GameRecording {
 public:
  GameRecording(engine::Engine& engine, const CommandLine& cli, const BootOptions& boot,
                std::optional<std::filesystem::path> dataFolder);
  // The frame about to be stepped lasts `seconds`.
  double FrameSeconds(double seconds);
  // After each frame.
  void AfterFrame();

 private:
  engine::Engine& Runtime;
  std::optional<std::filesystem::path> File;    // --record
  std::optional<std::filesystem::path> Folder;  // else the data folder's replays
  std::unique_ptr<engine::ReplayRecorder> Recorder;
  LevelWatcher Watcher;
};

// What BootGame needs to start the game the way the recording did.
BootOptions BootOptionsOf(const engine::ReplayFile& file);

// `quorvel replay FILE`: plays the recording back and says whether it came to the same end; with
// --verify, exits 1 (naming the first frame that differs) when it did not. 2: a file refused.
int RunReplay(const CommandLine& cli);

}  // namespace quorvel
