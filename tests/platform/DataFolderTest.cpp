/*
 * Checks how the folder for the player's data is picked and made. Choose ranks a folder named on
 * the command line over XDG_DATA_HOME and that over HOME, and tells which one it used. Resolve
 * goes on to create the folder, or answers none when it can't. The environment is passed in as a
 * lookup function, so the tests never touch the real variables.
 */
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../prefs/TempFolder.h"

namespace {

using engine::DataFolder;
using engine::EnvironmentLookup;
using Source = DataFolder::Source;

EnvironmentLookup Variables(std::map<std::string, std::string> variables) {
  // The map moves into the lambda, so the lookup owns its data and may outlive this call.
  return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
    const auto found = variables.find(std::string(name));
    // A variable set to "" comes back as an empty string, not as none; the empty XDG_DATA_HOME
    // case depends on that difference.
    return found != variables.end() ? std::optional(found->second) : std::nullopt;
  };
}

struct ChoiceCase {
  const char* name;
  // None means no folder was named, whereas an empty path is a name that was given and stops the
  // search with Source::None.
  std::optional<std::filesystem::path> named;
  std::map<std::string, std::string> variables;
  std::filesystem::path expectedPath;
  Source expectedSource;
};

TEST(DataFolder, TheNamedFolderBeatsXdgDataHomeWhichBeatsHome) {
  const std::map<std::string, std::string> both = {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ann"}};
  const ChoiceCase cases[] = {
      {"named wins", "/tmp/q", both, "/tmp/q", Source::CommandLine},
      {"relative name kept as given", "saves", both, "saves", Source::CommandLine},
      {"an empty name names no folder, never the player's", "", both, "", Source::None},
      {"xdg", std::nullopt, both, "/xdg/quorvel", Source::XdgDataHome},
      {"empty xdg counts as unset",
       std::nullopt,
       {{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}},
       "/home/ann/.local/share/quorvel",
       Source::Home},
      {"relative xdg is ignored",
       std::nullopt,
       {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/ann"}},
       "/home/ann/.local/share/quorvel",
       Source::Home},
      {"home", std::nullopt, {{"HOME", "/home/ann"}}, "/home/ann/.local/share/quorvel", Source::Home},
      {"nothing", std::nullopt, {}, "", Source::None},
  };
  // The output of all cases is gathered together, so the checks at the end prove that each message
  // appears, not which case wrote it.
  testing::internal::CaptureStderr();
  for (const ChoiceCase& c : cases) {
    const DataFolder::Choice choice = DataFolder::Choose(c.named, Variables(c.variables));
    EXPECT_EQ(choice.Path, c.expectedPath) << c.name;
    EXPECT_EQ(choice.Origin, c.expectedSource) << c.name;
  }
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("--data-dir"), std::string::npos) << "an empty name is reported";
  EXPECT_NE(messages.find("XDG_DATA_HOME"), std::string::npos) << "a relative XDG_DATA_HOME is reported";
}

TEST(DataFolder, ResolveCreatesTheMissingFolder) {
  quorvel_test::TempFolder temp;
  // Three levels are missing here, deep, er and quorvel, and one call must make them all.
  const auto resolved = DataFolder::Resolve({}, Variables({{"XDG_DATA_HOME", (temp / "deep/er").string()}}));
  ASSERT_TRUE(resolved.has_value());
  EXPECT_EQ(*resolved, temp / "deep/er/quorvel");
  EXPECT_TRUE(std::filesystem::is_directory(*resolved));
}

TEST(DataFolder, ResolveAnswersNoneWhenTheFolderCannotBeMade) {
  quorvel_test::TempFolder temp;
  // A plain file where a parent folder should be makes creation fail whatever rights the test runs
  // with.
  quorvel_test::WriteFile(temp / "file", "x");
  const std::string underFile = (temp / "file" / "sub").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(DataFolder::Resolve(std::filesystem::path(underFile), Variables({})), std::nullopt);
  EXPECT_EQ(DataFolder::Resolve({}, Variables({})), std::nullopt);
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find(underFile), std::string::npos) << messages;
}

}  // namespace
