#pragma once
#include <functional>
#include <ios>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The one point where the engine, the game and its programs report refused content, failed devices
// and warnings. A report is one line: the prefix, then the part that speaks ("physics: ", "prefs: ",
// "sim: "), then what was refused, where (file, field) and why, and what happens instead. Lines go
// to stderr unless a sink is set; tests set one to read them. Any thread may report (navigation
// builds and pools of runs report from their workers): lines never interleave.
inline constexpr std::string_view REPORT_PREFIX = "quorvel: ";

// Reports `text` as one line; a line end at its close is dropped, the prefix is added.
void Report(std::string_view text);

// A report built with <<, sent when the statement ends: `ReportLine() << "nav: " << n << " agents";`.
class ReportLine {
 public:
  ReportLine() = default;
  ReportLine(const ReportLine&) = delete;
  ReportLine& operator=(const ReportLine&) = delete;
  ~ReportLine() { Report(Stream.str()); }

  template <class T>
  ReportLine& operator<<(const T& value) {
    Stream << value;
    return *this;
  }
  ReportLine& operator<<(std::ios_base& (*manipulator)(std::ios_base&)) {
    Stream << manipulator;
    return *this;
  }

 private:
  std::ostringstream Stream;
};

// Receives each report line, prefix included, without its line end. Called under the reporting
// lock: it must not report itself.
using ReportSink = std::function<void(std::string_view line)>;

// Sends every report to `sink` while it lives, then gives the reports back to the sink before it.
class ScopedReportSink {
 public:
  explicit ScopedReportSink(ReportSink sink);
  ~ScopedReportSink();
  ScopedReportSink(const ScopedReportSink&) = delete;
  ScopedReportSink& operator=(const ScopedReportSink&) = delete;

 private:
  ReportSink Previous;
};

// Keeps the report lines made while it lives, instead of writing them out.
class ReportCapture {
 public:
  ReportCapture();
  ReportCapture(const ReportCapture&) = delete;
  ReportCapture& operator=(const ReportCapture&) = delete;

  std::vector<std::string> Lines() const;
  // Every line, each ended by a line end: what stderr would have shown.
  std::string Text() const;

 private:
  struct Store;
  std::shared_ptr<Store> Kept;
  ScopedReportSink Sink;
};

}  // namespace engine
