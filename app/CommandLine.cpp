#include "CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quorvel {

const char* CommandLine::Usage() {
  return "usage: quorvel [play|sim|balance] [options]\n"
         "\n"
         "commands:\n"
         "  play                  play the game in a window, or headless when there is no display (the\n"
         "                        default command)\n"
         "  sim                   play the whole game headless with the bot, as fast as the machine allows\n"
         "  balance               play every level with every bot profile over many seeds and write the\n"
         "                        balance report (docs/balance.md and its charts)\n"
         "\n"
         "developer commands:\n"
         "  save-stress           save preferences again and again through the game's store, printing each\n"
         "                        save's number once it has committed; needs --data-dir (a test kills it)\n"
         "\n"
         "options:\n"
         "  --headless            run without a window or sound, at a fixed 1/60 s per frame\n"
         "  --frames N            stop after N frames and print the loaded scenes and their root objects\n"
         "  --scene NAME          start from the scene NAME (of the build list, or the file scenes/NAME.json) instead of the first scene\n"
         "  --data-dir DIR        keep preferences and reports in DIR (default $XDG_DATA_HOME/quorvel)\n"
         "  --lang CODE           play in this language (a locale like fr, ja_JP or zh_Hant) instead of the device's\n"
         "  --input-script FILE   feed scripted touches and keys\n"
         "  --screenshot FILE     save the frame at the game time given by --at as a PNG, then exit; runs\n"
         "                        fixed 1/60 s frames as fast as they are drawn, so a shot comes out the same\n"
         "                        on every machine (needs a display, or SDL_VIDEODRIVER=offscreen)\n"
         "  --at SECONDS          the game time of the --screenshot frame (default 0: the first frame)\n"
         "  --window WxH          play: open the window W by H (default 540x960); a window wider than\n"
         "                        3:4 shows the portrait game centred with the sides filled\n"
         "  --seed S              seed the random numbers (default 1); sim: the first run's seed\n"
         "  --autoplay            play: the bot plays through the same touches a finger makes\n"
         "  --levels A-B          sim: play from level A until level B is won (default 1-10); balance: report\n"
         "                        levels A to B\n"
         "  --level N             sim: play level N only (the same as --levels N-N)\n"
         "  --runs K              sim: K runs, seeds S, S+1, ... (default 1)\n"
         "  --no-upgrades         sim: the bot buys no upgrades\n"
         "  --bot PROFILE         sim, play --autoplay: expert (the default), casual (a model of a new phone\n"
         "                        player) or idle (presses the buttons, never draws)\n"
         "  --jobs N              sim, balance: play N runs at once (default: sim 1, balance one per core)\n"
         "  --seeds N             balance: seeds per level and profile (default 50)\n"
         "  --out DIR             balance: the folder of the report (default docs)\n"
         "  --json                sim: one JSON object per finished level on standard output; balance: one\n"
         "                        per profile and level\n"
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
    } else if (a == "--levels" || a == "--level" || a == "--runs" || a == "--jobs" || a == "--seeds") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      auto whole = [](const std::string& text, int& out) {
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(text.c_str(), &end, 10);
        if (errno || *end || text.empty() || n < 1 || n > 1000000) return false;
        out = static_cast<int>(n);
        return true;
      };
      bool ok = true;
      if (a == "--runs") {
        ok = whole(*v, c.runs);
      } else if (a == "--jobs") {
        int n = 0;
        ok = whole(*v, n);
        c.jobs = n;
      } else if (a == "--seeds") {
        ok = whole(*v, c.seeds);
      } else if (a == "--level") {
        ok = whole(*v, c.firstLevel);
        c.lastLevel = c.firstLevel;
      } else {
        const size_t dash = v->find('-');
        ok = dash != std::string::npos && whole(v->substr(0, dash), c.firstLevel) &&
             whole(v->substr(dash + 1), c.lastLevel) && c.firstLevel <= c.lastLevel;
      }
      if (!ok) {
        error = a == "--levels" ? "--levels needs A-B with 1 <= A <= B" : a + " needs a whole number, 1 or more";
        return std::nullopt;
      }
    } else if (a == "--no-upgrades") {
      c.upgrades = false;
    } else if (a == "--json") {
      c.json = true;
    } else if (a == "--autoplay") {
      c.autoplay = true;
    } else if (a == "--bot") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      std::optional<BotProfile> profile = ParseBotProfile(*v);
      if (!profile) {
        error = "--bot needs expert, casual or idle";
        return std::nullopt;
      }
      c.bot = *profile;
    } else if (a == "--out") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--out needs a folder";
        return std::nullopt;
      }
      c.out = *v;
    } else if (a == "--scene" || a == "--data-dir" || a == "--lang" || a == "--input-script") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      if (a == "--scene") c.scene = *v;
      else if (a == "--data-dir") c.dataDir = *v;
      else if (a == "--lang") c.lang = *v;
      else c.inputScript = *v;
    } else if (a == "--screenshot") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--screenshot needs a file name";
        return std::nullopt;
      }
      c.screenshot = *v;
    } else if (a == "--at") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      char* end = nullptr;
      errno = 0;
      const double at = std::strtod(v->c_str(), &end);
      if (errno || *end || v->empty() || !std::isfinite(at) || at < 0.0) {
        error = "--at needs a number of seconds, 0 or more";
        return std::nullopt;
      }
      c.screenshotAt = at;
    } else if (a == "--window") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      int w = 0, h = 0;
      char tail = 0;
      if (std::sscanf(v->c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 16384 || h > 16384) {
        error = "--window needs WIDTHxHEIGHT, like 540x960";
        return std::nullopt;
      }
      c.window = std::make_pair(w, h);
    } else if (a.rfind("--data-dir=", 0) == 0) {
      c.dataDir = a.substr(11);
    } else if (!a.empty() && a[0] == '-') {
      error = "unknown option " + a;
      return std::nullopt;
    } else if (i == 0 && (a == "play" || a == "sim" || a == "balance" || a == "save-stress")) {
      c.command = a;
    } else {
      error = "unknown command " + a;
      return std::nullopt;
    }
  }
  if (c.screenshotAt && !c.screenshot) {
    error = "--at gives the time of a --screenshot";
    return std::nullopt;
  }
  if (c.window && c.headless) {
    error = "--window opens a window and cannot run --headless";
    return std::nullopt;
  }
  if (c.screenshot && c.headless) {
    error = "--screenshot draws in a window and cannot run --headless";
    return std::nullopt;
  }
  return c;
}

}  // namespace quorvel
