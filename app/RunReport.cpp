/*
 * Carries one run's result from a child process to its parent as tagged lines of text.
 * PlayAndReport sends the lines while it plays and chooses the exit status; Hear recognises them
 * by their first two characters and collects them in a RunReport.
 */
#include "RunReport.h"

#include <chrono>
#include <cstdio>

#include "engine/assets/ContentError.h"

namespace quorvel {

bool RunReport::Hear(const std::string& line) {
  if (line.rfind("L ", 0) == 0) {
    if (std::optional<LevelResult> r = DecodeLevel(line.substr(2))) {
      Levels.push_back(*r);
      return true;
    }
  } else if (line.rfind("E ", 0) == 0) {
    char text[256] = "";
    int done = 0;
    // Three conversions are enough, since the problem text is empty for a completed run. Text
    // beyond 255 characters is cut.
    Ended = std::sscanf(line.c_str(), "E %d %la %la %255[^\n]", &done, &PeakMemoryMB, &WallSeconds, text) >= 3;
    Completed = done != 0;
    Problem = text;
  } else if (line.rfind("X ", 0) == 0) {
    Refused = line.substr(2);
  }
  return false;
}

int PlayAndReport(const RunPlan& plan, const RunPool::Say& say) {
  const auto start = std::chrono::steady_clock::now();
  try {
    RunOutcome outcome = PlayRun(plan, [&](const LevelResult& r) { say("L " + EncodeLevel(r)); });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char head[96];
    std::snprintf(head, sizeof head, "E %d %a %a ", outcome.Completed ? 1 : 0, outcome.PeakMemoryMB, wall);
    say(head + outcome.Problem);
    return 0;
  } catch (const engine::ContentError& e) {
    say(std::string("X ") + e.what());
    return 2;
  }
}

void ShowProgress(int done, int count, const std::string& what) {
  constexpr int WIDTH = 30;
  // 7 of 20 done fills 30 * 7 / 20 = 10 places. A count of zero shows a full bar, which avoids
  // dividing by it.
  const int filled = count > 0 ? WIDTH * done / count : WIDTH;
  std::fprintf(stderr, "\r\033[K[%s%s] %d/%d %s", std::string(static_cast<size_t>(filled), '#').c_str(),
               std::string(static_cast<size_t>(WIDTH - filled), '.').c_str(), done, count, what.c_str());
}

}  // namespace quorvel
