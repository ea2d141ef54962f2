#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace quorvel {

const char* CommandLine::Usage() {
  return "usage: quorvel [play] [options]\n"
         "\n"
         "commands:\n"
         "  play                  play the game (the default command)\n"
         "\n"
         "developer commands:\n"
         "  save-stress           save preferences again and again through the game's store, printing each\n"
         "                        save's number once it has committed; needs --data-dir (a test kills it)\n"
         "\n"
         "options:\n"
         "  --headless            run without a window or sound, at a fixed 1/60 s per frame\n"
         "  --frames N            stop after N frames and print the loaded scenes and their root objects\n"
         "  --scene NAME          start from the scene NAME of the build list instead of the first scene\n"
         "  --data-dir DIR        keep preferences and reports in DIR (default $XDG_DATA_HOME/quorvel)\n"
         "  --lang CODE           play in this language (a locale like fr, ja_JP or zh_Hant) instead of the device's\n"
         "  --input-script FILE   feed scripted touches and keys (headless)\n"
         "  --seed S              seed the random numbers (default 1)\n"
         "  --saves N             save-stress: stop after N saves (default: until killed or its output closes)\n"
         "  --help                show this text\n";
}

std::optional<CommandLine> CommandLine::Parse(int argc, char** argv, std::string& error) {
  CommandLine c;
  for (int i = 1; i < argc; ++i) c.raw.emplace_back(argv[i]);
  auto value = [&](size_t& i, const std::string& flag) -> std::optional<std::string> {
    if (i + 1 >= c.raw.size()) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    return c.raw[++i];
  };
  for (size_t i = 0; i < c.raw.size(); ++i) {
    const std::string& a = c.raw[i];
    if (a == "--help" || a == "-h") {
      c.help = true;
    } else if (a == "--headless") {
      c.headless = true;
    } else if (a == "--frames" || a == "--saves") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      char* end = nullptr;
      errno = 0;
      const long n = std::strtol(v->c_str(), &end, 10);
      if (errno || *end || n < 0) {
        error = a + (a == "--frames" ? " needs a whole number of frames, 0 or more" : " needs a whole number of saves, 0 or more");
        return std::nullopt;
      }
      (a == "--frames" ? c.frames : c.saves) = n;
    } else if (a == "--seed") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      char* end = nullptr;
      errno = 0;
      c.seed = std::strtoull(v->c_str(), &end, 10);
      if (errno || *end || v->empty()) {
        error = "--seed needs a whole number";
        return std::nullopt;
      }
    } else if (a == "--scene" || a == "--data-dir" || a == "--lang" || a == "--input-script") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      if (a == "--scene") c.scene = *v;
      else if (a == "--data-dir") c.dataDir = *v;
      else if (a == "--lang") c.lang = *v;
      else c.inputScript = *v;
    } else if (a.rfind("--data-dir=", 0) == 0) {
      c.dataDir = a.substr(11);
    } else if (!a.empty() && a[0] == '-') {
      error = "unknown option " + a;
      return std::nullopt;
    } else if (i == 0 && (a == "play" || a == "save-stress")) {
      c.command = a;
    } else {
      error = "unknown command " + a;
      return std::nullopt;
    }
  }
  return c;
}

}  // namespace quorvel
