#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/EngineFixture.h"
#include "tests/support/RunCommand.h"

namespace {

// What `quorvel balance --json` says of one profile, upgrade mode and level.
struct Figures {
  int attempts = 0;
  int wins = 0;
  double Rate() const { return attempts ? static_cast<double>(wins) / attempts : -1.0; }
};
using Key = std::tuple<std::string, bool, int>;  // bot, upgrades, level

std::map<Key, Figures> Balance(const std::string& arguments, const std::string& out) {
  const auto [text, code] = testing_support::RunCommand(std::string(QUORVEL_BINARY) + " balance --json --out " + out +
                                                        " " + arguments + " 2>/dev/null");
  EXPECT_EQ(code, 0) << text;
  std::map<Key, Figures> figures;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    const nlohmann::json j = nlohmann::json::parse(line);
    figures[{j["bot"], j["upgrades"], j["level"]}] = {j["attempts"], j["wins"]};
  }
  return figures;
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// A short report points the way the whole one must: the new player wins the first level, loses
// level 6 more often with the army it starts with than with the upgrades its gold buys, and a
// player who draws nothing loses.
TEST(Balance, AShortReportShowsTheTargetsDirection) {
  testing_support::TempDir out;
  std::map<Key, Figures> figures = Balance("--levels 1-6 --seeds 3", out.Path().string());
  auto f = [&](const char* bot, bool upgrades, int level) { return figures[Key{bot, upgrades, level}]; };
  EXPECT_EQ(f("casual", true, 1).Rate(), 1.0);
  EXPECT_EQ(f("casual", false, 1).Rate(), 1.0);
  ASSERT_GT(f("casual", true, 6).attempts, 0);
  ASSERT_GT(f("casual", false, 6).attempts, 0);
  EXPECT_LT(f("casual", false, 6).Rate(), f("casual", true, 6).Rate());
  for (int level = 1; level <= 6; ++level) EXPECT_EQ(f("idle", false, level).wins, 0) << "level " << level;

  const std::string page = Read((out.Path() / "balance.md").string());
  EXPECT_NE(page.find("## Targets"), std::string::npos);
  for (const char* chart : {"balance-win-rate.svg", "balance-length.svg"}) {
    EXPECT_NE(page.find(chart), std::string::npos) << chart;
    EXPECT_EQ(Read((out.Path() / chart).string()).rfind("<svg", 0), 0u) << chart;
  }
}

TEST(Balance, TheReportIsTheSameWhateverTheNumberOfJobs) {
  testing_support::TempDir one, three;
  const std::map<Key, Figures> a = Balance("--levels 1-2 --seeds 2 --jobs 1", one.Path().string());
  const std::map<Key, Figures> b = Balance("--levels 1-2 --seeds 2 --jobs 3", three.Path().string());
  EXPECT_FALSE(a.empty());
  for (const char* file : {"balance.md", "balance-win-rate.svg", "balance-length.svg"})
    EXPECT_EQ(Read((one.Path() / file).string()), Read((three.Path() / file).string())) << file;
}
