/*
 * Turns a recording into checksummed text and back. Write emits one record a line, with escaped
 * keys and values and hexadecimal floating-point numbers, then sums all of it into the closing
 * line; Save puts that text on disk through a temporary file. Load reads a bounded file and hands
 * it to Parse, which checks the first line and the checksum before it reads any record, then the
 * ranges and the order of frames and events. A refusal gives no recording at all, with the reason
 * in the error text.
 */
#include "engine/replay/ReplayFile.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/BoundedRead.h"

namespace engine {

namespace {

// FNV-1a, 64 bits: enough to tell a damaged file, and the same on every machine.
uint64_t Checksum(std::string_view text) {
  // This start value is also the result for an empty text. The multiplication below wraps modulo
  // 2^64, which unsigned arithmetic defines, so the sum does not depend on the machine.
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Keys and values may hold any byte: spaces, newlines and the escape itself are written as %XX.
std::string Escape(std::string_view text) {
  static const char* HEX = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    // Bytes from 0x7f up are escaped too, which keeps the written word plain ASCII without blanks:
    // "a b" becomes "a%20b" and "50%" becomes "50%25".
    if (c == '%' || c <= ' ' || c >= 0x7f) {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  // The reader splits a line at blanks, so an empty word would vanish and shift the fields after
  // it. The lone % cannot be mistaken for a real percent sign, which is written %25.
  return out.empty() ? std::string("%") : out;  // a lone % is the empty text
}

// Undoes Escape; none when an escape is cut short or its digits are not hexadecimal.
std::optional<std::string> Unescape(std::string_view text) {
  if (text == "%") return std::string();
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be there: in "%4", i is 0 and the size 2, so 0 + 2 >= 2 refuses it.
    if (i + 2 >= text.size()) return std::nullopt;
    char hex[3] = {text[i + 1], text[i + 2], 0};
    char* end = nullptr;
    const long v = std::strtol(hex, &end, 16);
    // The conversion must use up both characters; for "%4g" it stops after the 4, and the text is
    // refused.
    if (end != hex + 2) return std::nullopt;
    out += static_cast<char>(v);
    i += 2;
  }
  return out;
}

// Hexadecimal notation writes the binary value itself, so no digit is lost to rounding: 0.5 comes
// out as 0x1p-1.
std::string Hex(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

// Takes a word and converts it with strtod, which understands the %a form; stream extraction of a
// double can't be relied on for that. The whole word must be used up.
bool ReadDouble(std::istream& in, double& v) {
  std::string word;
  if (!(in >> word)) return false;
  char* end = nullptr;
  v = std::strtod(word.c_str(), &end);
  return end != word.c_str() && *end == 0;
}

// Tells whether only blanks are left on the line, so that a record with surplus fields is refused.
bool AtEnd(std::istream& in) {
  std::string rest;
  return !(in >> rest);
}

}  // namespace

// The runs follow on from frame 1, so the end of the last one is the total: a last run from frame
// 101 with 20 frames gives 101 + 20 - 1 = 120.
uint64_t ReplayFile::FrameCount() const {
  return Frames.empty() ? 0 : Frames.back().FirstFrame + Frames.back().Count - 1;
}

// Takes the first match when a key occurs twice.
std::optional<std::string> ReplayFile::Find(const Values& values, const std::string& key) {
  for (const auto& [k, v] : values)
    if (k == key) return v;
  return std::nullopt;
}

// The field order of each record must match the extraction order in Parse. Build goes out
// unescaped and is read back as one word, so it must not contain blanks.
std::string ReplayFile::Write() const {
  std::ostringstream out;
  out << MAGIC << '\n' << "build " << Build << '\n' << "seed " << Seed << '\n';
  for (const auto& [k, v] : Start) out << "start " << Escape(k) << ' ' << Escape(v) << '\n';
  for (const auto& [k, v] : Prefs) out << "pref " << Escape(k) << ' ' << v << '\n';
  for (const FrameRun& r : Frames) out << "frames " << r.FirstFrame << ' ' << r.Count << ' ' << Hex(r.Seconds) << '\n';
  for (const ScreenChange& s : Screens) out << "screen " << s.Frame << ' ' << s.Width << ' ' << s.Height << '\n';
  for (const FocusChange& f : Focus) out << "focus " << f.Frame << ' ' << (f.Focused ? 1 : 0) << '\n';
  for (const FrameEvent& fe : Events) {
    const InputState::Event& e = fe.Input;
    out << "event " << fe.Frame << ' ' << static_cast<int>(e.Type) << ' ' << e.Id << ' ' << static_cast<int>(e.Phase)
        << ' ' << Hex(e.Position.x) << ' ' << Hex(e.Position.y) << ' ' << (e.Pressed ? 1 : 0) << ' '
        << static_cast<int>(e.Code) << '\n';
  }
  for (const StateMark& m : Marks) {
    char digest[24];
    // Padded with zeros because Parse accepts a digest of exactly 16 digits only.
    std::snprintf(digest, sizeof digest, "%016" PRIx64, m.Digest);
    out << "mark " << m.Frame << ' ' << digest << '\n';
  }
  for (const auto& [k, v] : End) out << "end " << Escape(k) << ' ' << Escape(v) << '\n';
  std::string body = out.str();
  char check[40];
  // The sum covers the body up to and including its last newline, the same span Parse sums again.
  std::snprintf(check, sizeof check, "check %016" PRIx64 "\n", Checksum(body));
  return body + check;
}

bool ReplayFile::Save(const std::filesystem::path& path, std::string& error) const {
  std::error_code ec;
  // A failure here is not reported at once: opening the temporary file then fails, and the stream
  // test below catches it.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path temporary = path.string() + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << Write();
    // Flushing first brings write errors out of the buffer before the stream is tested. The block
    // then closes the file ahead of the rename.
    out.flush();
    if (!out) {
      error = "cannot be written";
      return false;
    }
  }
  // The finished file takes its final name only now, so an interrupted write leaves at most a
  // .part file and not half a replay under the real name.
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    error = "cannot be written (" + ec.message() + ")";
    return false;
  }
  return true;
}

std::optional<ReplayFile> ReplayFile::Parse(const std::string& text, const std::optional<std::string>& expectedBuild,
                                            std::string& error) {
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // newline makes the whole first line count.
  if (text.rfind(std::string(MAGIC) + "\n", 0) != 0) {
    error = "is not a replay of this game";
    return std::nullopt;
  }
  // The checksum line closes the file; everything before it is what it sums.
  const size_t last = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string::npos;
  // The search above starts before the final newline and so finds the one that ends the last
  // record; the checksum line begins right after it. A text without a second newline has no such
  // place and is refused.
  uint64_t stored = 0;
  if (last == std::string::npos || text.back() != '\n' ||
      std::sscanf(text.c_str() + last + 1, "check %16" SCNx64 "\n", &stored) != 1 ||
      Checksum(std::string_view(text).substr(0, last + 1)) != stored) {
    error = "is damaged (its checksum does not match: cut short or changed)";
    return std::nullopt;
  }
  ReplayFile file;
  std::istringstream lines(text.substr(0, last + 1));
  std::string line;
  std::getline(lines, line);
  int number = 1;
  auto bad = [&](const std::string& why) {
    error = "is damaged (line " + std::to_string(number) + ": " + why + ")";
    return std::nullopt;
  };
  // The first frame number the next run must have; it starts at 1, as the frame numbering does.
  uint64_t nextFrame = 1;
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "build") {
      if (!(in >> file.Build) || !AtEnd(in)) return bad("no build");
    } else if (kind == "seed") {
      if (!(in >> file.Seed) || !AtEnd(in)) return bad("no seed");
    } else if (kind == "start" || kind == "end" || kind == "pref") {
      std::string k, v;
      if (!(in >> k >> v) || !AtEnd(in)) return bad("a " + kind + " needs a key and a value");
      auto key = Unescape(k);
      if (!key) return bad("a key is not readable");
      if (kind == "pref") {
        char* stop = nullptr;
        const long long value = std::strtoll(v.c_str(), &stop, 10);
        // The range is tested before narrowing to int. A number too large even for long long is
        // clamped by strtoll to its limit and so fails here too.
        if (*stop || value < INT32_MIN || value > INT32_MAX) return bad("a stored value is not a whole number");
        file.Prefs.emplace_back(*key, static_cast<int>(value));
        continue;
      }
      auto value = Unescape(v);
      if (!value) return bad("a value is not readable");
      (kind == "start" ? file.Start : file.End).emplace_back(*key, *value);
    } else if (kind == "frames") {
      FrameRun r;
      if (!(in >> r.FirstFrame >> r.Count) || !ReadDouble(in, r.Seconds) || !AtEnd(in)) return bad("a frame run");
      // Runs may leave no gap and no overlap: after "frames 1 100" the next must start at 101.
      // FrameCount relies on this. The negated comparison also refuses a NaN length.
      if (r.FirstFrame != nextFrame || r.Count == 0 || !(r.Seconds >= 0.0)) return bad("the frames do not follow on");
      nextFrame = r.FirstFrame + r.Count;
      file.Frames.push_back(r);
    } else if (kind == "screen") {
      ScreenChange s;
      if (!(in >> s.Frame >> s.Width >> s.Height) || !AtEnd(in) || s.Width <= 0 || s.Height <= 0)
        return bad("a screen size");
      file.Screens.push_back(s);
    } else if (kind == "focus") {
      FocusChange f;
      int focused = 0;
      if (!(in >> f.Frame >> focused) || !AtEnd(in)) return bad("a focus change");
      f.Focused = focused != 0;
      file.Focus.push_back(f);
    } else if (kind == "event") {
      FrameEvent fe;
      int evKind = 0, phase = 0, down = 0, key = 0;
      // Positions were floats widened to double when written, so narrowing them back gives the
      // same values.
      double x = 0, y = 0;
      if (!(in >> fe.Frame >> evKind >> fe.Input.Id >> phase) || !ReadDouble(in, x) || !ReadDouble(in, y) ||
          !(in >> down >> key) || !AtEnd(in))
        return bad("an input event");
      // The numbers are checked before they are cast to enums below. Key::Count itself is
      // excluded, being one past the last key.
      if (evKind < InputState::Event::TouchEvent || evKind > InputState::Event::ReleaseAll ||
          phase < static_cast<int>(TouchPhase::Began) || phase > static_cast<int>(TouchPhase::Canceled) || key < 0 ||
          key >= static_cast<int>(Key::Count))
        return bad("an input event out of range");
      // Several events may share a frame, but none may go back: ReplayPlayer moves through them
      // with an index that only advances, and would skip a late one.
      if (!file.Events.empty() && fe.Frame < file.Events.back().Frame) return bad("input events out of order");
      fe.Input.Type = static_cast<InputState::Event::Kind>(evKind);
      fe.Input.Phase = static_cast<TouchPhase>(phase);
      fe.Input.Position = {static_cast<float>(x), static_cast<float>(y)};
      fe.Input.Pressed = down != 0;
      fe.Input.Code = static_cast<Key>(key);
      file.Events.push_back(fe);
    } else if (kind == "mark") {
      StateMark m;
      std::string digest;
      if (!(in >> m.Frame >> digest) || !AtEnd(in)) return bad("a state mark");
      char* stop = nullptr;
      m.Digest = std::strtoull(digest.c_str(), &stop, 16);
      if (*stop || digest.size() != 16) return bad("a state mark");
      file.Marks.push_back(m);
    } else {
      // An unknown record refuses the file, since playing on without it could change the game.
      return bad("unknown record \"" + kind + "\"");
    }
  }
  // Build is the one record that must be present; a missing seed keeps the default of 1.
  if (file.Build.empty()) return bad("no build named");
  // Compared last, so a malformed file is reported as damaged even when it also comes from another
  // build.
  if (expectedBuild && file.Build != *expectedBuild) {
    error = "was recorded by another build of the game (" + file.Build + "; this one is " + *expectedBuild + ")";
    return std::nullopt;
  }
  return file;
}

std::optional<ReplayFile> ReplayFile::Load(const std::filesystem::path& path,
                                           const std::optional<std::string>& expectedBuild, std::string& error) {
  // Parse needs the whole text in memory, hence the size limit on reading.
  auto text = ReadBoundedFile(path, MaxBytes, error);
  if (!text) return std::nullopt;
  return Parse(*text, expectedBuild, error);
}

}  // namespace engine
