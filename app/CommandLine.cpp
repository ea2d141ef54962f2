/*
 * Turns the program's arguments into a CommandLine, or into one line saying why they were refused.
 * A single table of flags drives both the parsing and the help text: Parse looks a flag up,
 * TakeValue finds its value, and the flag's own function checks that value and stores it. Once all
 * arguments are read, a second table refuses combinations that make no sense together. Errors
 * travel as strings, where an empty one means success, and the first refusal ends the parsing. A
 * new flag therefore needs one row in the table, plus a row among the clashes if it cannot go with
 * another.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

namespace {

// One flag of the command line: its name, the name of its value (none for a switch), what it does,
// and how its value lands in the CommandLine; `apply` answers the refusal, or "" when taken.
struct Flag {
  // Written with its leading dashes, because FindFlag compares it with the argument as typed.
  const char* Name;
  // Null marks a switch: TakeValue then refuses a joined value, and Usage prints the name alone.
  const char* Value;
  // May hold line breaks; Usage indents the lines after the first to the help column.
  const char* Help;
  // Gets an empty string when the flag is a switch.
  std::function<std::string(CommandLine&, const std::string&)> Apply;
};

// Takes the text only if strtol reads it to its end and the number is within low..high. "12"
// passes, "12x" stops at the x and is refused. `out` is written only on success, so a refused
// value leaves the caller's number as it was.
bool WholeNumber(const std::string& text, long low, long high, long& out) {
  // strtol reads an empty text as 0 with nothing left over, which would pass wherever 0 is
  // allowed.
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol sets errno when a number overflows but does not clear it on success, so an old error
  // would refuse a good number.
  errno = 0;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (errno || *end || n < low || n > high) return false;
  out = n;
  return true;
}

// The sim's counts (levels, runs) are 1 or more and fit an int with room to spare.
bool Count(const std::string& text, int& out) {
  long n = 0;
  // The upper bound keeps the cast to int below from losing anything.
  if (!WholeNumber(text, 1, 1000000, n)) return false;
  out = static_cast<int>(n);
  return true;
}

// A flag whose value is a name (a file, a folder, a scene, a language): an empty one names nothing.
std::function<std::string(CommandLine&, const std::string&)> Name(std::optional<std::string> CommandLine::*field,
                                                                  std::string refusal) {
  // Field and refusal are captured by value, since the function returned lives on in the flag
  // table long after this call.
  return [field, refusal](CommandLine& c, const std::string& v) {
    if (v.empty()) return refusal;
    c.*field = v;
    return std::string();
  };
}

// A flag without a value: it sets `field` to `to`.
std::function<std::string(CommandLine&, const std::string&)> Switch(bool CommandLine::*field, bool to) {
  // The value is ignored; TakeValue has already refused one given to a switch. `to` is false for a
  // flag that turns a default off, such as --no-upgrades.
  return [field, to](CommandLine& c, const std::string&) {
    c.*field = to;
    return std::string();
  };
}

// A flag whose value is one of the sim's counts (levels, runs, seeds), 1 or more.
std::function<std::string(CommandLine&, const std::string&)> Counted(int CommandLine::*field, std::string refusal) {
  // Count writes straight into the field, and only when it accepts the text, so a refusal leaves
  // the default in place.
  return
      [field, refusal](CommandLine& c, const std::string& v) { return Count(v, c.*field) ? std::string() : refusal; };
}

// A flag whose value counts something, 0 or more (frames, saves).
std::function<std::string(CommandLine&, const std::string&)> Amount(std::optional<long> CommandLine::*field,
                                                                    std::string refusal) {
  return [field, refusal](CommandLine& c, const std::string& v) {
    long n = 0;
    // LONG_MAX sets no limit of its own: a larger number overflows in strtol and is refused
    // through errno.
    if (!WholeNumber(v, 0, LONG_MAX, n)) return refusal;
    c.*field = n;
    return std::string();
  };
}

// The table is built on the first call and kept until the program ends, so the pointers FindFlag
// hands out stay valid. Its order is the order of the help text.
const std::vector<Flag>& Flags() {
  static const std::vector<Flag> flags = {
      {"--headless", nullptr, "run without a window or sound, at a fixed 1/60 s per frame",
       Switch(&CommandLine::Headless, true)},
      {"--frames", "N", "stop after N frames and print the loaded scenes and their root objects",
       Amount(&CommandLine::Frames, "--frames needs a whole number of frames, 0 or more")},
      {"--scene", "NAME",
       "start from the scene NAME (of the build list, or the file scenes/NAME.json)\ninstead of the first scene",
       Name(&CommandLine::Scene, "--scene needs a scene name")},
      {"--data-dir", "DIR", "keep preferences and reports in DIR (default $XDG_DATA_HOME/quorvel)",
       Name(&CommandLine::DataDir, "--data-dir needs a folder; an empty one names none")},
      {"--lang", "CODE", "play in this language (a locale like fr, ja_JP or zh_Hant) instead of\nthe device's",
       Name(&CommandLine::Lang, "--lang needs a language code")},
      {"--input-script", "FILE", "feed scripted touches and keys (a regular file)",
       Name(&CommandLine::InputScript, "--input-script needs a file name")},
      {"--screenshot", "FILE",
       "save the frame at the game time given by --at as a PNG, then exit; runs\n"
       "fixed 1/60 s frames as fast as they are drawn, so a shot comes out the same\n"
       "on every machine (needs a display, or SDL_VIDEODRIVER=offscreen)",
       Name(&CommandLine::Screenshot, "--screenshot needs a file name")},
      {"--at", "SECONDS", "the game time of the --screenshot frame (default 0: the first frame)",
       [](CommandLine& c, const std::string& v) {
         char* end = nullptr;
         errno = 0;
         const double at = std::strtod(v.c_str(), &end);
         // An empty text needs its own test because strtod leaves `end` at its terminating zero,
         // as if all had been read. strtod also accepts "inf" and "nan", which isfinite turns
         // away.
         if (errno || *end || v.empty() || !std::isfinite(at) || at < 0.0)
           return std::string("--at needs a number of seconds, 0 or more");
         c.ScreenshotAt = at;
         return std::string();
       }},
      {"--window", "WxH",
       "play: open the window W by H (default 540x960); a window wider than\n3:4 shows the portrait game centred "
       "with the sides filled",
       [](CommandLine& c, const std::string& v) {
         int w = 0, h = 0;
         char tail = 0;
         // The extra %c catches anything after the height: "540x960" fills two fields and passes,
         // "540x960p" fills three and is refused. The size is kept within 1 to 16384 each way.
         if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 16384 || h > 16384)
           return std::string("--window needs WIDTHxHEIGHT, like 540x960");
         c.Window = std::make_pair(w, h);
         return std::string();
       }},
      {"--seed", "S", "seed the random numbers (default 1); sim: the first run's seed",
       [](CommandLine& c, const std::string& v) {
         char* end = nullptr;
         errno = 0;
         const unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
         // strtoull accepts a minus sign and wraps the number round, so "-1" would become the
         // largest seed instead of an error.
         if (errno || *end || v.empty() || v[0] == '-') return std::string("--seed needs a whole number");
         c.Seed = seed;
         return std::string();
       }},
      {"--autoplay", nullptr, "play: the bot plays through the same touches a finger makes",
       Switch(&CommandLine::Autoplay, true)},
      {"--record", "FILE",
       "play: write each finished level's replay to FILE (by default the ten newest\nare kept in the data folder's "
       "replays/)",
       Name(&CommandLine::Record, "--record needs a file name")},
      {"--verify", nullptr,
       "replay: exit 1 and name the first frame whose state differs from the\nrecording's, or where the level ends "
       "otherwise",
       Switch(&CommandLine::Verify, true)},
      {"--stats", nullptr, "play, replay: show the frame's statistics on one line, without the developer panel",
       Switch(&CommandLine::Stats, true)},
      {"--inspector", nullptr,
       "play, replay: open the developer panel from the start (F1 or a three-finger tap\ntoggles it); with "
       "--screenshot the "
       "shot shows it",
       Switch(&CommandLine::DevPanel, true)},
      {"--inspect-select", "NAME",
       "play, replay: the developer panel selects the first object whose name begins\nwith NAME, once there is one",
       Name(&CommandLine::InspectSelect, "--inspect-select needs the start of an object's name")},
      {"--inspect-set", "C.F=V",
       "play, replay: the developer panel sets field F of component C of the selected\nobject to V",
       Name(&CommandLine::InspectSet, "--inspect-set needs Component.field=value")},
      {"--levels", "A-B", "sim: play from level A until level B is won (default 1-10); balance: report\nlevels A to B",
       [](CommandLine& c, const std::string& v) {
         // The text is split at its first dash. "3-7" gives 3 and 7; "-7" fails on its empty first
         // half, and "1-2-3" fails because "2-3" is not a whole number.
         const size_t dash = v.find('-');
         // FirstLevel may already be changed when the second half is refused; that does no harm,
         // as Parse then drops the whole CommandLine.
         if (dash == std::string::npos || !Count(v.substr(0, dash), c.FirstLevel) ||
             !Count(v.substr(dash + 1), c.LastLevel) || c.FirstLevel > c.LastLevel)
           return std::string("--levels needs A-B with 1 <= A <= B");
         return std::string();
       }},
      {"--level", "N", "sim: play level N only (the same as --levels N-N)",
       [](CommandLine& c, const std::string& v) {
         if (!Count(v, c.FirstLevel)) return std::string("--level needs a whole number, 1 or more");
         // Both ends are set, so the later of --level and --levels on the command line decides the
         // range.
         c.LastLevel = c.FirstLevel;
         return std::string();
       }},
      {"--runs", "K", "sim: K runs, seeds S, S+1, ... (default 1)",
       Counted(&CommandLine::Runs, "--runs needs a whole number, 1 or more")},
      {"--no-upgrades", nullptr, "sim: the bot buys no upgrades", Switch(&CommandLine::Upgrades, false)},
      {"--bot", "PROFILE",
       "sim, play --autoplay: expert (the default), casual (a model of a new phone\nplayer) or idle (presses the "
       "buttons, never draws)",
       [](CommandLine& c, const std::string& v) {
         std::optional<BotProfile> profile = ParseBotProfile(v);
         if (!profile) return std::string("--bot needs expert, casual or idle");
         c.Bot = *profile;
         return std::string();
       }},
      {"--jobs", "N", "sim, balance: play N runs at once (default: sim 1, balance one per core)",
       [](CommandLine& c, const std::string& v) {
         int n = 0;
         if (!Count(v, n)) return std::string("--jobs needs a whole number, 1 or more");
         // Stored only when given: the field stays unset otherwise, so that each command can pick
         // its own default.
         c.Jobs = n;
         return std::string();
       }},
      {"--seeds", "N", "balance: seeds per level and profile (default 50)",
       Counted(&CommandLine::Seeds, "--seeds needs a whole number, 1 or more")},
      {"--out", "DIR", "balance: the folder of the report (default docs)",
       [](CommandLine& c, const std::string& v) {
         if (v.empty()) return std::string("--out needs a folder");
         c.Out = v;
         return std::string();
       }},
      {"--json", nullptr,
       "sim: one JSON object per finished level on standard output; balance: one\nper profile and level",
       Switch(&CommandLine::Json, true)},
      {"--saves", "N", "save-stress: stop after N saves (default: until killed or its output closes)",
       Amount(&CommandLine::Saves, "--saves needs a whole number of saves, 0 or more")},
      {"--help", nullptr, "show this text", Switch(&CommandLine::Help, true)},
  };
  return flags;
}

// Names must match in full, without abbreviations, and -h is the one short form. Null means there
// is no such flag.
const Flag* FindFlag(std::string_view name) {
  if (name == "-h") name = "--help";
  for (const Flag& f : Flags())
    if (name == f.Name) return &f;
  return nullptr;
}

// Parse accepts these words as the first argument only. The help text lists the commands
// separately, so a new one has to be added in both places.
bool IsCommand(std::string_view word) {
  return word == "play" || word == "sim" || word == "balance" || word == "save-stress" || word == "replay" ||
         word == "bake-nav";
}

// The value of the flag at args[i] (none for a switch), joined to it by '=' or the next argument,
// which `i` then moves past; none, with the refusal in `error`, when it is missing or not wanted.
std::optional<std::string> TakeValue(const Flag& flag, const std::string& name, std::span<char*> args, size_t& i,
                                     std::string& error) {
  const std::string_view a = args[i];
  // Only the first '=' separates, so "--inspect-set=C.F=V" gives the value "C.F=V".
  const size_t equals = a.find('=');
  if (!flag.Value) {
    // A switch answers an empty string rather than none, because Parse takes none as a refusal.
    if (equals == std::string_view::npos) return std::string();
    error = name + " takes no value";
    return std::nullopt;
  }
  // "--lang=" gives an empty value, not a missing one; the flag's own function decides whether
  // that will do.
  if (equals != std::string_view::npos) return std::string(a.substr(equals + 1));
  if (i + 1 >= args.size()) {
    error = name + " needs a value";
    return std::nullopt;
  }
  // Only a double dash is turned away here. In "--seed -5" the "-5" is taken as the value, and the
  // seed's own check refuses it. A value that does begin with two dashes can still be given joined
  // by '='.
  if (std::string_view(args[i + 1]).starts_with("--")) {
    // "--lang --data-dir=X" is a missing language, not a language named "--data-dir=X".
    error = name + " needs a value, not the option " + args[i + 1];
    return std::nullopt;
  }
  // Moves the caller's index on, so that Parse does not read the value again as an argument of its
  // own.
  return std::string(args[++i]);
}

// Flags that cannot be given together, with the refusal each pair gets.
struct Clashing {
  // A plain function pointer is enough because the tests capture nothing, and it lets the table
  // below be constexpr.
  bool (*Given)(const CommandLine&);
  const char* Refusal;
};
// The rows are tried from the top and the first that holds gives the message, so their order
// decides what is reported when several clash.
constexpr Clashing CLASHES[] = {
    {[](const CommandLine& c) { return c.Command == "replay" && !c.ReplayFile; }, "replay needs the file to play"},
    {[](const CommandLine& c) { return c.Verify && c.Command != "replay"; },
     "--verify checks a replay: quorvel replay FILE --verify"},
    {[](const CommandLine& c) { return c.Record && c.Command != "play"; },
     "--record names the replay of a game played: quorvel play --record FILE"},
    {[](const CommandLine& c) { return c.ScreenshotAt && !c.Screenshot; }, "--at gives the time of a --screenshot"},
    {[](const CommandLine& c) { return c.Window && c.Headless; }, "--window opens a window and cannot run --headless"},
    {[](const CommandLine& c) { return c.Screenshot && c.Headless; },
     "--screenshot draws in a window and cannot run --headless"},
};

// The refusal of the first clash among the flags given, or "".
std::string Clash(const CommandLine& c) {
  // The tests look at the finished CommandLine, so it does not matter in which order the flags
  // were typed.
  for (const Clashing& clash : CLASHES)
    if (clash.Given(c)) return clash.Refusal;
  return {};
}

}  // namespace

// Lays out the fixed text about the commands, then one entry per row of the flag table, with the
// help starting at a common column.
std::string CommandLine::Usage() {
  std::string text =
      "usage: quorvel [play|sim|balance] [options]\n"
      "       quorvel replay FILE [options]\n"
      "\n"
      "commands:\n"
      "  play                  play the game in a window, or headless when there is no display (the\n"
      "                        default command)\n"
      "  sim                   play the whole game headless with the bot, as fast as the machine allows\n"
      "  balance               play every level with every bot profile over many seeds and write the\n"
      "                        balance report (docs/balance.md and its charts)\n"
      "  replay FILE           play a recorded level again, in a window or --headless, to the same end\n"
      "\n"
      "developer commands:\n"
      "  save-stress           save preferences again and again through the game's store, printing each\n"
      "                        save's number once it has committed; needs --data-dir (a test kills it)\n"
      "  bake-nav              build the arena's navigation tiles for every obstacle layout and write\n"
      "                        them to assets/Resources/NavTiles/ below the current folder\n"
      "\n"
      "options (a value follows its flag, or is joined to it with '=': --data-dir=DIR):\n";
  constexpr size_t HELP_COLUMN = 24;
  for (const Flag& f : Flags()) {
    std::string head = std::string("  ") + f.Name + (f.Value ? std::string(" ") + f.Value : "");
    // Pads the flag to 24 characters: "  --frames N" has 12 and gets 12 spaces. A head too long
    // for that still keeps two spaces before its help.
    head.resize(std::max(head.size() + 2, HELP_COLUMN), ' ');
    std::string help = f.Help;
    // The indent goes in after each line break, and the search resumes behind that break; the
    // spaces added hold no break, so the loop ends.
    for (size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
      help.insert(at + 1, HELP_COLUMN, ' ');
    text += head + help + "\n";
  }
  return text;
}

// Reads the arguments from left to right. On a refusal it sets `error` and returns none, so a
// half-filled CommandLine never reaches the caller.
std::optional<CommandLine> CommandLine::Parse(int argc, char** argv, std::string& error) {
  CommandLine c;
  // Leaves out the program's name; an argc of 0 gives an empty list instead of a negative size.
  const std::span<char*> args(argv + 1, argc > 0 ? static_cast<size_t>(argc - 1) : 0);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string a = args[i];
    if (a.empty() || a[0] != '-') {
      // A command counts only in first place. In "quorvel --headless sim" the word comes second
      // and is refused as an unknown command.
      if (i == 0 && IsCommand(a)) {
        c.Command = a;
        continue;
      }
      // The replay's file has to follow the command directly: "replay FILE --verify" works, while
      // in "replay --headless FILE" the file is refused.
      if (i == 1 && c.Command == "replay" && !a.empty()) {
        c.ReplayFile = a;
        continue;
      }
      // An empty argument is shown as a pair of quotes, so the message does not end in nothing.
      error = "unknown command " + (a.empty() ? std::string("\"\"") : a);
      return std::nullopt;
    }
    // Without an '=' find answers npos, and substr then keeps the whole argument.
    const std::string name = a.substr(0, a.find('='));
    const Flag* flag = FindFlag(name);
    if (!flag) {
      error = "unknown option " + name;
      return std::nullopt;
    }
    // TakeValue may advance `i` past the value it took and has already set `error` when it returns
    // none.
    const std::optional<std::string> value = TakeValue(*flag, name, args, i, error);
    if (!value) return std::nullopt;
    // Flags take effect as they are met, so a repeated one overwrites the earlier value: "--seed 1
    // --seed 2" leaves 2.
    if (std::string refusal = flag->Apply(c, *value); !refusal.empty()) {
      error = std::move(refusal);
      return std::nullopt;
    }
  }
  // Checked last, since a flag's partner or the --screenshot that --at needs may come later on the
  // line.
  if (std::string clash = Clash(c); !clash.empty()) {
    error = std::move(clash);
    return std::nullopt;
  }
  return c;
}

}  // namespace quorvel
