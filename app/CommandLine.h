#pragma once
#include <optional>
#include <string>
#include <utility>

#include "game/autoplay/AutoplayBot.h"

namespace quorvel {

// What the command line asked for. The arguments are read once, through one table of flags; unknown
// commands and flags, missing or empty values, and a value that is itself a flag are refused with a
// message.
struct CommandLine {
  std::string command = "play";
  bool headless = false;
  std::optional<long> frames;
  std::optional<long> saves;
  std::optional<std::string> scene;
  std::optional<std::string> dataDir;  // never empty: an empty folder is refused, not taken as the default
  std::optional<std::string> lang;
  std::optional<std::string> inputScript;
  std::optional<std::string> screenshot;  // PNG to save ...
  std::optional<double> screenshotAt;     // ... of the frame at this game time, in seconds
  // play: the window's client size (width, height) in screen coordinates; none: the portrait default.
  std::optional<std::pair<int, int>> window;
  unsigned long long seed = 1;
  bool help = false;
  // sim: the levels to play (first and last), runs, upgrades bought by the bot, one JSON line each.
  int firstLevel = 1;
  int lastLevel = 10;
  int runs = 1;
  bool upgrades = true;
  bool json = false;
  // sim and play --autoplay: which model of a player plays.
  BotProfile bot = BotProfile::Expert;
  // sim and balance: how many runs play at once, each in a process of its own (none: sim one,
  // balance one per core).
  std::optional<int> jobs;
  // balance: seeds per level and profile, and the folder the report goes to.
  int seeds = 50;
  std::string out = "docs";
  // play: the bot plays instead of a finger.
  bool autoplay = false;
  // play: where each finished level's replay goes (none: the newest few kept in the data folder).
  std::optional<std::string> record;
  // replay: the file played back, and whether a difference from the recording fails the run.
  std::optional<std::string> replayFile;
  bool verify = false;
  // play, replay: the frame's statistics on one line, without the inspector.
  bool stats = false;
  // play, replay in a window: the inspector open from the start, an object it selects (by the start
  // of its name) and a field it sets on it ("Component.field=value").
  bool inspector = false;
  std::optional<std::string> inspectSelect;
  std::optional<std::string> inspectSet;

  // Parses argv; on a mistake answers none and sets `error`.
  static std::optional<CommandLine> Parse(int argc, char** argv, std::string& error);
  // The commands and every flag of the table, with what each does.
  static std::string Usage();
};

}  // namespace quorvel
