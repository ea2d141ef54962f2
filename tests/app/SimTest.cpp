#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "tests/support/RunCommand.h"

namespace {

std::vector<nlohmann::json> Lines(const std::string& text) {
  std::vector<nlohmann::json> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(nlohmann::json::parse(line));
  return out;
}

std::string Sim(const std::string& arguments) {
  return testing_support::RunCommand(std::string(QUORVEL_BINARY) + " sim " + arguments + " 2>/dev/null").first;
}

}  // namespace

TEST(Sim, TheBotPlaysLevelsThroughAndTheSameSeedGivesTheSameRun) {
  const std::string first = Sim("--levels 1-3 --seed 7 --json");
  const std::vector<nlohmann::json> levels = Lines(first);
  ASSERT_GE(levels.size(), 3u) << first;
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
  EXPECT_EQ(levels.back()["level"], 3);
  EXPECT_EQ(levels.back()["result"], "win");
  EXPECT_EQ(Sim("--levels 1-3 --seed 7 --json"), first);
}

TEST(Sim, BadLevelRangesAreRefused) {
  for (const char* bad : {"--levels 3-1", "--levels 0-2", "--levels x", "--runs 0", "--level"}) {
    const auto [text, code] =
        testing_support::RunCommand(std::string(QUORVEL_BINARY) + " sim " + bad + " 2>&1");
    EXPECT_EQ(code, 2) << bad << ": " << text;
  }
}

TEST(Sim, ItsRunFolderGoesWhenItIsStoppedAndAKilledRunsFolderAtTheNextRun) {
  testing_support::TempDir temp;
  const std::string env = "TMPDIR=" + temp.Path().string() + " ";
  const std::string sim = env + QUORVEL_BINARY + " sim --levels 1-100 >/dev/null 2>&1 & p=$!; ";
  // Waits until the run has made its folder, then ends it with the signal.
  auto stopWith = [&](const char* signal) {
    return testing_support::RunCommand(
               sim + "for i in $(seq 600); do ls " + temp.Path().string() + " | grep -q quorvel-sim && break; sleep 0.05; done; kill -" +
               signal + " $p; wait $p; echo $?; ls " + temp.Path().string())
        .first;
  };
  EXPECT_EQ(stopWith("TERM"), "143\n") << "ended by the signal, nothing left";
  EXPECT_EQ(stopWith("INT"), "130\n");
  const std::string killed = stopWith("KILL");
  EXPECT_NE(killed.find("quorvel-sim-"), std::string::npos) << "SIGKILL cannot be caught: " << killed;
  testing_support::RunCommand(env + QUORVEL_BINARY + " sim --level 1 --no-upgrades >/dev/null 2>&1");
  EXPECT_TRUE(std::filesystem::is_empty(temp.Path())) << "the next run removes what the killed one left";
}
