#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputState.h"

namespace engine {

// One recorded run of the game, from its start to the end of a level: everything the frames took
// in from outside, so that the same build plays it again to the same end.
//
// Frames are numbered as Clock::frameCount counts them during the frame (1 for the first). The
// file is text, one record a line, floating-point values in hexadecimal so that they come back
// exact; its last line is a checksum of all the others, so a damaged file is refused rather than
// played into a different game.
struct ReplayFile {
  struct FrameEvent {
    uint64_t Frame = 0;
    InputState::Event Input{InputState::Event::Move};
  };
  // `count` frames from `firstFrame` on, each lasting `seconds` real seconds.
  struct FrameRun {
    uint64_t FirstFrame = 0;
    uint64_t Count = 0;
    double Seconds = 0.0;
  };
  struct ScreenChange {
    uint64_t Frame = 0;
    int Width = 0;
    int Height = 0;
  };
  struct FocusChange {
    uint64_t Frame = 0;
    bool Focused = true;
  };
  // The game's digest of its state after the frame (units, objective, resources): where a replay
  // first parts from the recording.
  struct StateMark {
    uint64_t Frame = 0;
    uint64_t Digest = 0;
  };
  using Values = std::vector<std::pair<std::string, std::string>>;

  std::string Build;  // BuildIdentity::Value() of the game that recorded it
  uint64_t Seed = 1;
  // How the game was started (language, first scene, ...), as the game names them.
  Values Start;
  // The stored preferences when the run began, every key with its value.
  std::vector<std::pair<std::string, int>> Prefs;
  std::vector<FrameRun> Frames;
  std::vector<FrameEvent> Events;
  std::vector<ScreenChange> Screens;
  std::vector<FocusChange> Focus;
  std::vector<StateMark> Marks;
  // How the level ended (result, frame, resources), as the game names them.
  Values End;

  // Frames recorded, the last one's number.
  uint64_t FrameCount() const;
  // The value under `key` in `values`, or none.
  static std::optional<std::string> Find(const Values& values, const std::string& key);

  std::string Write() const;
  // Writes the file whole (through a temporary file beside it). False with the reason on failure.
  bool Save(const std::filesystem::path& path, std::string& error) const;
  // Reads a file; none, with a sentence saying why, when it is damaged, is not a replay, or was
  // recorded by another build than `expectedBuild` (none: any build).
  static std::optional<ReplayFile> Parse(const std::string& text, const std::optional<std::string>& expectedBuild,
                                         std::string& error);
  static std::optional<ReplayFile> Load(const std::filesystem::path& path,
                                        const std::optional<std::string>& expectedBuild, std::string& error);

  // The first line of every replay file.
  static constexpr const char* MAGIC = "quorvel-replay 1";
  // Files larger than this are not replays of one level (about a day of frames).
  static constexpr std::uintmax_t MaxBytes = 64u << 20;
};

}  // namespace engine
