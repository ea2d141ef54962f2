/*
 * Runs the game's "sim" command as a child process and checks what it reports, what it refuses and
 * what it leaves on disk. With --json it prints one JSON object for each level played; one helper
 * collects that text and another parses it. Repeat runs are compared as whole text, so a single
 * differing character fails. The last test drives the command from a shell script, because it has
 * to signal the processes while they run.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "tests/support/RunCommand.h"

namespace {

// A line that is not valid JSON makes parse throw, which fails the calling test, so stray text in
// the output does not go unnoticed.
std::vector<nlohmann::json> Lines(const std::string& text) {
  std::vector<nlohmann::json> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(nlohmann::json::parse(line));
  return out;
}

// Drops stderr so that just the report reaches the parser and the text comparisons. The exit code
// is dropped too; tests that need it call RunCommand themselves.
std::string Sim(const std::string& arguments) {
  return testing_support::RunCommand(std::string(QUORVEL_BINARY) + " sim " + arguments + " 2>/dev/null").first;
}

}  // namespace

TEST(Sim, TheBotPlaysLevelsThroughAndTheSameSeedGivesTheSameRun) {
  const std::string first = Sim("--levels 1-3 --seed 7 --json");
  const std::vector<nlohmann::json> levels = Lines(first);
  ASSERT_GE(levels.size(), 3u) << first;
  // A lost level is played again and a won one leads to the next. Results of win, loss, win, win
  // must therefore carry the levels 1, 2, 2, 3.
  int expected = 1;
  for (const nlohmann::json& l : levels) {
    EXPECT_EQ(l["level"], expected) << l;
    EXPECT_EQ(l["seed"], 7);
    EXPECT_TRUE(l["result"] == "win" || l["result"] == "loss");
    EXPECT_GT(l["game_seconds"].get<double>(), 0.0);
    EXPECT_GT(l["computer_units"].get<int>(), 0);
    for (const char* type : {"FIGHTER", "GUNNER", "WALL"}) {
      EXPECT_TRUE(l["units_drawn"].contains(type));
      EXPECT_GE(l["unit_levels"][type].get<int>(), 1);
    }
    if (l["result"] == "win") ++expected;
  }
  // With the loop's check, this shows that the run ended by winning level 3 and did not give up on
  // the way.
  EXPECT_EQ(levels.back()["level"], 3);
  EXPECT_EQ(levels.back()["result"], "win");
  EXPECT_EQ(Sim("--levels 1-3 --seed 7 --json"), first);
}

// Each run plays in a process of its own, so its output depends on its seed alone.
TEST(Sim, RunsAreTheSameWhateverTheNumberOfJobs) {
  const std::string args = "--bot casual --levels 1-2 --runs 3 --seed 5 --json";
  const std::string one = Sim(args + " --jobs 1");
  // Three runs of two levels give at least six lines, and more when a level is lost and repeated.
  EXPECT_GE(Lines(one).size(), 6u);
  EXPECT_EQ(Sim(args + " --jobs 3"), one);
}

TEST(Sim, BadLevelRangesAndProfilesAreRefused) {
  // The list covers reversed, zero and non-numeric values, an unknown bot, and options whose value
  // is left out.
  for (const char* bad :
       {"--levels 3-1", "--levels 0-2", "--levels x", "--runs 0", "--level", "--bot nobody", "--bot", "--jobs 0"}) {
    const auto [text, code] = testing_support::RunCommand(std::string(QUORVEL_BINARY) + " sim " + bad + " 2>&1");
    EXPECT_EQ(code, 2) << bad << ": " << text;
  }
}

TEST(Sim, ItsRunFolderGoesWhenItIsStoppedAndAKilledRunsFolderAtTheNextRun) {
  testing_support::TempDir temp;
  const std::string dir = temp.Path().string();
  const std::string env = "TMPDIR=" + dir + " ";
  // Starts a long sim, waits until its run has made its folder, then sends `signal` to the process
  // named by `whom` ("$p": the sim; "$run": the run's own process, named in its folder), and answers
  // how the sim ended and what is left in the temporary folder once its processes are gone.
  auto stopWith = [&](const std::string& signal, const std::string& whom) {
    // The script waits up to 600 × 0.05 = 30 s for the run's folder and cuts the process number
    // out of its name. After the signal it prints the sim's exit status, then waits up to 5 s for
    // the run to vanish before listing the folder, as an earlier listing could still show files
    // being removed.
    return testing_support::RunCommand(
               env + QUORVEL_BINARY + " sim --levels 1-100 >/dev/null 2>&1 & p=$!; " + "for i in $(seq 600); do ls " +
               dir + " | grep -q quorvel-sim && break; sleep 0.05; done; " + "run=$(ls " + dir +
               " | sed -n 's/^quorvel-sim-\\([0-9]*\\)-.*/\\1/p'); " + "kill -" + signal + " " + whom +
               "; wait $p; echo $?; " +
               "for i in $(seq 100); do kill -0 $run 2>/dev/null || break; sleep 0.05; done; ls " + dir)
        .first;
  };
  // A shell reports death by a signal as 128 plus its number: 143 for TERM (15), 129 for HUP (1).
  // Comparing the whole text also proves that the listing after the status was empty.
  EXPECT_EQ(stopWith("TERM", "$p"), "143\n") << "ended by the signal, its run with it, nothing left";
  EXPECT_EQ(stopWith("HUP", "$p"), "129\n");
  EXPECT_EQ(stopWith("TERM", "$run"), "2\n") << "a run stopped on its own ends the sim without its report";
  const std::string killed = stopWith("KILL", "$run");
  EXPECT_NE(killed.find("quorvel-sim-"), std::string::npos) << "SIGKILL cannot be caught: " << killed;
  // Uses the same TMPDIR as the killed run, since the leftover folder has to be where this run
  // looks.
  testing_support::RunCommand(env + QUORVEL_BINARY + " sim --level 1 --no-upgrades >/dev/null 2>&1");
  EXPECT_TRUE(std::filesystem::is_empty(temp.Path())) << "the next run removes what the killed one left";
}
