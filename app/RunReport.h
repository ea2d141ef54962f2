#pragma once
#include <string>
#include <vector>

#include "RunPool.h"
#include "SimRun.h"

namespace quorvel {

// What a run's process tells the parent, a line each: "L <attempt>" as each level ends, then
// "E <completed> <peak memory> <wall seconds> <problem>", or "X <refused content>".
struct RunReport {
  std::vector<LevelResult> Levels;
  bool Ended = false;
  bool Completed = false;
  double PeakMemoryMB = 0;
  double WallSeconds = 0;
  std::string Problem;
  std::string Refused;

  // Takes one line of the run's process; answers whether it was an attempt.
  bool Hear(const std::string& line);
};

// The child's side: plays the run and says what happened; the exit status (0, or 2 for refused
// content).
int PlayAndReport(const RunPlan& plan, const RunPool::Say& say);

// "[#####.....] done/count what", redrawn in place on standard error.
void ShowProgress(int done, int count, const std::string& what);

}  // namespace quorvel
