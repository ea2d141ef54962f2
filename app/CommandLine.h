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
  std::string Command = "play";
  bool Headless = false;
  std::optional<long> Frames;
  std::optional<long> Saves;
  std::optional<std::string> Scene;
  std::optional<std::string> DataDir;  // never empty: an empty folder is refused, not taken as the default
  std::optional<std::string> Lang;
  std::optional<std::string> InputScript;
  std::optional<std::string> Screenshot;  // PNG to save ...
  std::optional<double> ScreenshotAt;     // ... of the frame at this game time, in seconds
  // play: the window's client size (width, height) in screen coordinates; none: the portrait default.
  std::optional<std::pair<int, int>> Window;
  unsigned long long Seed = 1;
  bool Help = false;
  // sim: the levels to play (first and last), runs, upgrades bought by the bot, one JSON line each.
  int FirstLevel = 1;
  int LastLevel = 10;
  int Runs = 1;
  bool Upgrades = true;
  bool Json = false;
  // sim and play --autoplay: which model of a player plays.
  BotProfile Bot = BotProfile::Expert;
  // sim and balance: how many runs play at once, each in a process of its own (none: sim one,
  // balance one per core).
  std::optional<int> Jobs;
  // balance: seeds per level and profile, and the folder the report goes to.
  int Seeds = 50;
  std::string Out = "docs";
  // play: the bot plays instead of a finger.
  bool Autoplay = false;
  // play: where each finished level's replay goes (none: the newest few kept in the data folder).
  std::optional<std::string> Record;
  // replay: the file played back, and whether a difference from the recording fails the run.
  std::optional<std::string> ReplayFile;
  bool Verify = false;
  // play, replay: the frame's statistics on one line, without the developer panel.
  bool Stats = false;
  // play, replay in a window: the developer panel open from the start, an object it selects (by the start
  // of its name) and a field it sets on it ("Component.field=value").
  bool DevPanel = false;
  std::optional<std::string> InspectSelect;
  std::optional<std::string> InspectSet;

  // Parses argv; on a mistake answers none and sets `error`.
  static std::optional<CommandLine> Parse(int argc, char** argv, std::string& error);
  // The commands and every flag of the table, with what each does.
  static std::string Usage();
};

}  // namespace quorvel
