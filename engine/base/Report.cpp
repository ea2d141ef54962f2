/*
 * Builds each report into one prefixed line and hands it to the current sink, or to stderr when
 * none is set. One mutex covers sink calls, sink changes and reads of captured lines.
 */
#include "engine/base/Report.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

namespace engine {
namespace {

std::mutex& ReportLock() {
  static std::mutex lock;
  return lock;
}

// Empty: stderr.
ReportSink& CurrentSink() {
  static ReportSink sink;
  return sink;
}

}  // namespace

void Report(std::string_view text) {
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  std::string line;
  line.reserve(REPORT_PREFIX.size() + text.size() + 1);
  line.append(REPORT_PREFIX).append(text);
  const std::lock_guard<std::mutex> hold(ReportLock());
  if (const ReportSink& sink = CurrentSink()) {
    sink(line);
    return;
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

ScopedReportSink::ScopedReportSink(ReportSink sink) {
  const std::lock_guard<std::mutex> hold(ReportLock());
  // Each scope restores the sink it found, so nested scopes must end in reverse order.
  Previous = std::exchange(CurrentSink(), std::move(sink));
}

ScopedReportSink::~ScopedReportSink() {
  const std::lock_guard<std::mutex> hold(ReportLock());
  CurrentSink() = std::move(Previous);
}

struct ReportCapture::Store {
  std::vector<std::string> Lines;
};

// Kept is declared before Sink, so the store exists when the lambda copies its pointer.
ReportCapture::ReportCapture()
    : Kept(std::make_shared<Store>()),
      Sink([store = Kept](std::string_view line) { store->Lines.emplace_back(line); }) {}

std::vector<std::string> ReportCapture::Lines() const {
  // The sink appends under this same lock, so calling Lines from inside a sink would deadlock.
  const std::lock_guard<std::mutex> hold(ReportLock());
  return Kept->Lines;
}

std::string ReportCapture::Text() const {
  std::string text;
  for (const std::string& line : Lines()) text.append(line).append("\n");
  return text;
}

}  // namespace engine
