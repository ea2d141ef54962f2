/*
 * Checks the engine's line reporting: the prefix, the line ends, nested captures, several threads
 * at once, and a refused scene load. A ReportCapture takes the lines while it lives, and the
 * innermost one gets them, so its scope decides which lines a test sees.
 */
#include "engine/base/Report.h"

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

using engine::ReportCapture;

TEST(Report, EveryLineCarriesTheOnePrefixAndLosesItsLineEnd) {
  ReportCapture capture;
  engine::Report("physics: collider 3: refused\n");
  engine::ReportLine() << "nav: " << 12 << " agents, radius " << 0.5f;
  engine::Report("");
  // The newline passed in is dropped, and an empty report still makes a line with just the prefix.
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"quorvel: physics: collider 3: refused",
                                                       "quorvel: nav: 12 agents, radius 0.5", "quorvel: "}));
  EXPECT_EQ(capture.Text(), "quorvel: physics: collider 3: refused\nquorvel: nav: 12 agents, radius 0.5\nquorvel: \n");
}

TEST(Report, AnInnerCaptureTakesTheLinesWhileItLivesThenTheOuterOneHasThemAgain) {
  ReportCapture outer;
  engine::Report("first");
  {
    ReportCapture inner;
    engine::Report("second");
    EXPECT_EQ(inner.Lines(), std::vector<std::string>{"quorvel: second"});
  }
  // The inner capture ended with its block, so this line goes to the outer one again.
  engine::Report("third");
  EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"quorvel: first", "quorvel: third"}));
}

TEST(Report, LinesFromManyThreadsArriveWhole) {
  ReportCapture capture;
  constexpr int THREADS = 4;
  constexpr int LINES = 200;
  std::vector<std::thread> workers;
  for (int t = 0; t < THREADS; ++t)
    workers.emplace_back([t] {
      // The temporary lives until the end of the statement, so the pieces come out as one line.
      for (int i = 0; i < LINES; ++i) engine::ReportLine() << "worker " << t << " line " << i;
    });
  for (std::thread& w : workers) w.join();
  const std::vector<std::string> lines = capture.Lines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(THREADS * LINES));
  // Holds the line number expected next from each worker. Lines of different workers may mix
  // freely, but those of one must run from 0 to 199.
  std::vector<int> next(THREADS, 0);
  for (const std::string& line : lines) {
    int t = -1, i = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "quorvel: worker %d line %d", &t, &i), 2) << line;
    ASSERT_TRUE(t >= 0 && t < THREADS) << line;
    EXPECT_EQ(i, next[static_cast<size_t>(t)]++) << "each thread's lines in its own order";
  }
}

using ReportFromTheEngine = testing_support::EngineTest;

TEST_F(ReportFromTheEngine, ARefusalReachesTheSinkAndNotStderr) {
  engine::SceneManager::SetBuildList({"scenes/a.json"});
  testing::internal::CaptureStderr();
  std::vector<std::string> lines;
  {
    ReportCapture capture;
    // The build list has one entry, so index 7 is refused with a null result and a report, not an
    // exception.
    EXPECT_EQ(engine::SceneManager::LoadSceneAsync(7), nullptr);
    lines = capture.Lines();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(lines,
            std::vector<std::string>{"quorvel: scene: build index 7 is not in the build list; nothing is loaded"});
}
