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
    uint64_t frame = 0;
    InputState::Event event{InputState::Event::Move};
  };
  // `count` frames from `firstFrame` on, each lasting `seconds` real seconds.
  struct FrameRun {
    uint64_t firstFrame = 0;
    uint64_t count = 0;
    double seconds = 0.0;
  };
  struct ScreenChange {
    uint64_t frame = 0;
    int width = 0;
    int height = 0;
  };
  struct FocusChange {
    uint64_t frame = 0;
    bool focused = true;
  };
  // The game's digest of its state after the frame (units, objective, resources): where a replay
  // first parts from the recording.
  struct StateMark {
    uint64_t frame = 0;
    uint64_t digest = 0;
  };
  using Values = std::vector<std::pair<std::string, std::string>>;

  std::string build;  // BuildIdentity::Value() of the game that recorded it
  uint64_t seed = 1;
  // How the game was started (language, first scene, ...), as the game names them.
  Values start;
  // The stored preferences when the run began, every key with its value.
  std::vector<std::pair<std::string, int>> prefs;
  std::vector<FrameRun> frames;
  std::vector<FrameEvent> events;
  std::vector<ScreenChange> screens;
  std::vector<FocusChange> focus;
  std::vector<StateMark> marks;
  // How the level ended (result, frame, resources), as the game names them.
  Values end;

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
  static constexpr std::uintmax_t MAX_BYTES = 64u << 20;
};

}  // namespace engine
