/*
 * Checks how the words of a command line become options or a refusal. Both tests go through one
 * helper that builds an argv and calls CommandLine::Parse. A good line is read back field by
 * field, while a refused one gives an empty optional and a message in the error string.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quorvel::CommandLine;

// Parses the words as a command line after the program's name.
std::optional<CommandLine> Parse(std::vector<std::string> words, std::string& error) {
  // argv holds non-const pointers, hence the cast. The other entries point into the words, which
  // are passed by value and live until Parse returns.
  std::vector<char*> argv = {const_cast<char*>("quorvel")};
  for (std::string& w : words) argv.push_back(w.data());
  return CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(CommandLine, EachArgumentIsReadOnceAsAFlagOrItsValue) {
  std::string error;
  // Mixes both spellings, --name=value and --name value; the range 2-4 is split into first and
  // last level.
  std::optional<CommandLine> c =
      Parse({"sim", "--lang=fr", "--data-dir", "/tmp/q", "--levels", "2-4", "--json"}, error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->Command, "sim");
  EXPECT_EQ(c->Lang, "fr");
  EXPECT_EQ(c->DataDir, "/tmp/q");
  EXPECT_EQ(c->FirstLevel, 2);
  EXPECT_EQ(c->LastLevel, 4);
  EXPECT_TRUE(c->Json);
  // A folder named like a flag is read as the folder, not as a second data folder.
  c = Parse({"--input-script", "taps.txt", "--data-dir=/a", "--data-dir=/b"}, error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->DataDir, "/b") << "the last one wins";
  EXPECT_EQ(c->InputScript, "taps.txt");
}

TEST(CommandLine, MissingEmptyAndBorrowedValuesAreRefused) {
  struct Case {
    std::vector<std::string> words;
    const char* refusal;
  };
  const Case cases[] = {
      {{"--lang", "--data-dir=/tmp/x"}, "--lang needs a value, not the option --data-dir=/tmp/x"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--data-dir="}, "--data-dir needs a folder"},
      {{"--input-script", ""}, "--input-script needs a file name"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "-1"}, "--frames needs a whole number"},
      {{"--seed", "-3"}, "--seed needs a whole number"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--dta-dir", "/tmp"}, "unknown option --dta-dir"},
      {{"play", "sim"}, "unknown command sim"},
      {{"--at", "2"}, "--at gives the time of a --screenshot"},
      {{"--window", "540x0"}, "--window needs WIDTHxHEIGHT"},
      {{"--window=640x480", "--headless"}, "--window opens a window and cannot run --headless"},
      {{"replay"}, "replay needs the file to play"},
      {{"replay", "--headless"}, "replay needs the file to play"},
      {{"play", "--verify"}, "--verify checks a replay"},
      {{"replay", "a.qreplay", "--record", "b.qreplay"}, "--record names the replay of a game played"},
      {{"--record", ""}, "--record needs a file name"},
  };
  for (const Case& c : cases) {
    // A new string for each case, so the message of one cannot pass for that of the next.
    std::string error;
    EXPECT_FALSE(Parse(c.words, error)) << c.refusal;
    // Position 0 means that the message starts with the expected text; whatever follows it is left
    // open.
    EXPECT_EQ(error.find(c.refusal), 0u) << error;
  }
}

}  // namespace
