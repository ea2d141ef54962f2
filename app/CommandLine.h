#pragma once
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// What the command line asked for. Unknown commands and flags are refused with a message.
struct CommandLine {
  std::string command = "play";
  bool headless = false;
  std::optional<long> frames;
  std::optional<long> saves;
  std::optional<std::string> scene;
  std::optional<std::string> dataDir;
  std::optional<std::string> lang;
  std::optional<std::string> inputScript;
  unsigned long long seed = 1;
  bool help = false;
  std::vector<std::string> raw;  // the arguments as given, for the data-folder rules

  // Parses argv; on a mistake answers none and sets `error`.
  static std::optional<CommandLine> Parse(int argc, char** argv, std::string& error);
  static const char* Usage();
};

}  // namespace quorvel
