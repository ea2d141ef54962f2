/*
 * Turns script text into events in time order and replays them into the input frame by frame. Load
 * reads the file within a size limit and hands the text to Parse, which gives either a complete
 * script or an error and no script. Feed walks the sorted events with an index that only moves
 * forward, so each event is delivered once. Keys it presses are remembered until the next Feed,
 * which releases them.
 */
#include "engine/platform/headless/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/BoundedRead.h"

namespace engine {
namespace {

std::optional<Key> KeyByName(const std::string& name) {
  // Letters and digits are found by offset, so Key must keep A to Z and Num0 to Num9 consecutive:
  // "D" is three past Key::A. Lower-case letters match nothing.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'A'));
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Num0) + (name[0] - '0'));
  static const std::pair<const char*, Key> named[] = {
      {"Escape", Key::Escape}, {"Space", Key::Space}, {"Return", Key::Return}, {"Backspace", Key::Backspace},
      {"Left", Key::Left},     {"Right", Key::Right}, {"Up", Key::Up},         {"Down", Key::Down}};
  for (const auto& [n, k] : named)
    if (name == n) return k;
  return std::nullopt;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& name, std::string& error) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // Cut before any word is read, so a comment may also follow an event on its line.
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    Event e;
    std::string verb;
    if (!(words >> e.Time)) {
      // No number could be read: a line of blanks is skipped, including the '\r' left by Windows
      // line ends, and anything else is an error.
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      error = name + ":" + std::to_string(lineNumber) + ": expected a time in seconds";
      return std::nullopt;
    }
    auto fail = [&](const std::string& why) {
      error = name + ":" + std::to_string(lineNumber) + ": " + why;
      return std::nullopt;
    };
    // The sort and Feed both compare times, and a NaN would break that order.
    if (!std::isfinite(e.Time) || e.Time < 0) return fail("the time must be a finite number of seconds, 0 or more");
    if (!(words >> verb)) return fail("expected down, move, up, key or focus");
    if (verb == "focus") {
      std::string state;
      words >> state;
      // A missing word leaves `state` empty and is refused here too.
      if (state != "on" && state != "off") return fail("expected focus on or focus off");
      e.Type = Event::Focus;
      e.Focused = state == "on";
    } else if (verb == "key") {
      std::string keyName;
      words >> keyName;
      auto k = KeyByName(keyName);
      if (!k) return fail("unknown key \"" + keyName + "\"");
      e.Type = Event::KeyPress;
      e.Code = *k;
    } else {
      if (verb == "down")
        e.Type = Event::Down;
      else if (verb == "move")
        e.Type = Event::Move;
      else if (verb == "up")
        e.Type = Event::Up;
      else
        return fail("unknown event \"" + verb + "\"");
      if (!(words >> e.Finger >> e.Position.x >> e.Position.y)) return fail("expected a finger and x y in pixels");
      if (!std::isfinite(e.Position.x) || !std::isfinite(e.Position.y)) return fail("the position must be finite");
    }
    std::string extra;
    // Leftover words refuse the script: "0.50 down 0 270 480 9" fails with unexpected "9".
    if (words >> extra) return fail("unexpected \"" + extra + "\"");
    script.Events.push_back(e);
  }
  // Lines may stand in any order. A stable sort keeps script order at equal times, so a down and
  // an up both at 0.50 stay in that sequence.
  std::stable_sort(script.Events.begin(), script.Events.end(),
                   [](const Event& a, const Event& b) { return a.Time < b.Time; });
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
  std::string why;
  const std::optional<std::string> text = ReadBoundedFile(file, MaxBytes, why);
  if (!text) {
    error = file.string() + ": input script refused: " + why;
    return std::nullopt;
  }
  // The path serves as the name, so errors start with the file and line.
  return Parse(*text, file.string(), error);
}

// Releases are queued before new presses, so a key due in two successive frames goes up and then
// down again.
void InputScript::Feed(InputState& input, double time) {
  // Every key pressed in the last fed frame is released now, however many came in that frame.
  for (Key key : PressedKeys) input.QueueKey(key, false);
  PressedKeys.clear();
  // The tolerance absorbs rounding in a summed clock: ten steps of 0.1 give 0.9999999999999999,
  // which still reaches an event at 1.0.
  while (Next < Events.size() && Events[Next].Time <= time + 1e-9) {
    const Event& e = Events[Next++];
    switch (e.Type) {
      case Event::Down:
        input.QueueTouch(e.Finger, TouchPhase::Began, e.Position);
        break;
      case Event::Move:
        input.QueueTouch(e.Finger, TouchPhase::Moved, e.Position);
        break;
      case Event::Up:
        input.QueueTouch(e.Finger, TouchPhase::Ended, e.Position);
        break;
      case Event::KeyPress:
        input.QueueKey(e.Code, true);
        // Finished() looks only at `Next`, so it can already be true while this key waits for its
        // release.
        PressedKeys.push_back(e.Code);
        break;
      case Event::Focus:
        // Takes effect at once instead of going through the input queue.
        Application::SetFocused(e.Focused);
        break;
    }
  }
}

}  // namespace engine
