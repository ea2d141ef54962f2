/*
 * Runs the game binary as a child process and checks that a recorded level plays back to the same
 * outcome, and that an unfit file is turned away. The suite setup plays one level and records it.
 * Most tests then start from that recording: they replay it as it is, or load it, alter it, write
 * the copy beside it and pass that to the binary. Results are judged by exit code and printed
 * text: 0 for a match, 1 for a difference, 2 for a refusal. The last test plays into a data folder
 * of its own to see which replays are kept.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "engine/replay/ReplayFile.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

// Stderr is merged into stdout, so the tests can match a message wherever the game prints it, and
// a failed check can show the whole output. The second value is compared with the expected exit
// codes.
std::pair<std::string, int> Quorvel(const std::string& arguments) {
  return testing_support::RunCommand(std::string(QUORVEL_BINARY) + " " + arguments + " 2>&1");
}

// One level played headless by the bot and recorded, shared by the tests below (it takes a few
// seconds to play).
class Replay : public testing::Test {
 protected:
  // Runs once before the first test of the suite. The recording is read by several tests, so a
  // test that changes it must work on a loaded copy and write that under another name.
  static void SetUpTestSuite() {
    folder = new testing_support::TempDir();
    recorded = folder->Path() / "level.qreplay";
    const auto [out, code] = Quorvel("play --headless --autoplay --seed 7 --frames 4200 --data-dir " +
                                     (folder->Path() / "data").string() + " --record " + recorded.string());
    ASSERT_EQ(code, 0) << out;
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }

  // Returns a value, so it cannot use gtest's ASSERT macros, which need a void function. A failed
  // load is recorded as a failure and an empty ReplayFile is returned, so the caller goes on with
  // no data.
  static engine::ReplayFile Load(const fs::path& path) {
    std::string error;
    auto file = engine::ReplayFile::Load(path, std::nullopt, error);
    EXPECT_TRUE(file) << error;
    return file.value_or(engine::ReplayFile{});
  }
  // Saves under the suite's shared folder, so each caller needs a file name that no other test
  // uses.
  static fs::path Written(const engine::ReplayFile& file, const std::string& name) {
    std::string error;
    const fs::path path = folder->Path() / name;
    EXPECT_TRUE(file.Save(path, error)) << error;
    return path;
  }

  static testing_support::TempDir* folder;
  static fs::path recorded;
};

testing_support::TempDir* Replay::folder = nullptr;
fs::path Replay::recorded;

TEST_F(Replay, ABotLevelRecordedHeadlessPlaysBackToTheSameResultFrameAndGold) {
  const engine::ReplayFile file = Load(recorded);
  ASSERT_EQ(engine::ReplayFile::Find(file.End, "level"), "1");
  // These values stay text, because they are pasted into the line expected from the replay command
  // further down.
  const std::string result = *engine::ReplayFile::Find(file.End, "result");
  const std::string frame = *engine::ReplayFile::Find(file.End, "frame");
  const std::string gold = *engine::ReplayFile::Find(file.End, "gold");
  // The frame noted at the end must equal the number of frames stored, so a recording cut short or
  // running on would show here.
  EXPECT_EQ(std::to_string(file.FrameCount()), frame);
  EXPECT_FALSE(file.Events.empty());
  EXPECT_GT(file.Marks.size(), 30u);  // a level lasts more than half a minute

  const auto [out, code] = Quorvel("replay " + recorded.string() + " --headless --verify");
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(
      out.find(std::string("level 1 ") + (result == "win" ? "won" : "lost") + " at frame " + frame + ", gold " + gold),
      std::string::npos)
      << out;
  EXPECT_NE(out.find("as recorded"), std::string::npos) << out;
}

TEST_F(Replay, AnAlteredTouchIsFoundAtTheFirstFrameWhoseStateDiffers) {
  engine::ReplayFile file = Load(recorded);
  // A stroke drawn half-way through the level (a finger that moves before it lifts), drawn a little
  // to the side: its units come down elsewhere.
  const uint64_t half = file.FrameCount() / 2;
  auto& events = file.Events;
  auto isTouch = [](const engine::ReplayFile::FrameEvent& e, engine::TouchPhase phase) {
    return e.Input.Type == engine::InputState::Event::TouchEvent && e.Input.Phase == phase;
  };
  // end() doubles as "not found yet" and stops the loop at the first match. A match is a Began
  // event in the second half with a Moved event directly after it; a plain tap does not count.
  auto stroke = events.end();
  for (auto e = events.begin(); e != events.end() && stroke == events.end(); ++e) {
    if (e->Frame < half || !isTouch(*e, engine::TouchPhase::Began)) continue;
    auto next = std::next(e);
    if (next != events.end() && isTouch(*next, engine::TouchPhase::Moved)) stroke = e;
  }
  ASSERT_NE(stroke, events.end());
  const uint64_t altered = stroke->Frame;
  // Moves the whole stroke and not just its first point: events of other touches are skipped by
  // Id, and the loop stops after this touch's Ended event.
  for (auto e = stroke; e != events.end(); ++e) {
    if (e->Input.Type != engine::InputState::Event::TouchEvent || e->Input.Id != stroke->Input.Id) continue;
    // The shift goes towards the other side of x = 270, so a point near an edge is not pushed
    // further out: 100 becomes 180, and 400 becomes 320.
    e->Input.Position.x += e->Input.Position.x < 270.0f ? 80.0f : -80.0f;
    if (isTouch(*e, engine::TouchPhase::Ended)) break;
  }
  const auto [out, code] = Quorvel("replay " + Written(file, "altered.qreplay").string() + " --headless --verify");
  EXPECT_EQ(code, 1) << out;
  std::smatch m;
  const std::string text = out;
  ASSERT_TRUE(
      std::regex_search(text, m, std::regex("first differs at frame ([0-9]+) \\(it was the same at frame ([0-9]+)\\)")))
      << out;
  // The two captured numbers bracket the change. For a stroke altered at frame 2000, the last
  // equal frame must be below 2000 and the first differing one must lie from 2000 to 2121.
  const uint64_t differs = std::stoull(m[1]), same = std::stoull(m[2]);
  EXPECT_GE(differs, altered);
  EXPECT_LT(same, altered);
  // Marks are a game second apart: the difference is found at the first or second one after the change.
  EXPECT_LE(differs, altered + 2 * 60 + 1);
}

TEST_F(Replay, DamagedForeignAndStrangeFilesAreRefused) {
  // Binary mode on both the read and the writes keeps the bytes exact, so the damage made below is
  // the sole difference from the recording.
  std::ifstream in(recorded, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto write = [&](const std::string& name, const std::string& bytes) {
    const fs::path p = folder->Path() / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  };
  std::string flipped = text;
  flipped[flipped.size() / 2] ^= 0x01;
  // Goes through Save and not through raw bytes, so the file is well formed and is refused for its
  // build, not for damage.
  engine::ReplayFile foreign = Load(recorded);
  foreign.Build = "0123456789abcdef";
  // The files are written while this table is being filled in. The last entry is just a path, so
  // that file does not exist when the game looks for it.
  const struct {
    fs::path file;
    const char* says;
  } cases[] = {
      {write("flipped.qreplay", flipped), "is damaged"},
      {write("cut.qreplay", text.substr(0, text.size() * 2 / 3)), "is damaged"},
      {write("empty.qreplay", ""), "is not a replay"},
      {write("other.qreplay", "{\"not\": \"a replay\"}\n"), "is not a replay"},
      {Written(foreign, "foreign.qreplay"), "another build of the game"},
      {folder->Path() / "missing.qreplay", "cannot be opened"},
  };
  for (const auto& c : cases) {
    const auto [out, code] = Quorvel("replay " + c.file.string() + " --headless --verify");
    // Code 2 keeps "could not be replayed" apart from code 1, which the altered recording gets for
    // a replay that ran and differed.
    EXPECT_EQ(code, 2) << c.file << "\n" << out;
    EXPECT_NE(out.find("refused"), std::string::npos) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.file << "\n" << out;
  }
}

TEST_F(Replay, PlayingKeepsTheTenNewestReplaysInTheDataFolder) {
  const fs::path data = folder->Path() / "kept";
  fs::create_directories(data / "replays");
  // Creates twelve empty files numbered 10 to 21. Their names sort by age, and the year 2000 puts
  // them before a replay recorded now.
  for (int i = 0; i < 12; ++i)
    std::ofstream(data / "replays" / ("20000101-000000-" + std::to_string(10 + i) + "-level1.qreplay"));
  const auto [out, code] = Quorvel("play --headless --autoplay --seed 7 --frames 4200 --data-dir " + data.string());
  ASSERT_EQ(code, 0) << out;
  std::vector<fs::path> kept;
  for (const auto& e : fs::directory_iterator(data / "replays")) kept.push_back(e.path().filename());
  // Directory iteration has no set order, so the names are sorted to put the oldest first and the
  // newest last.
  std::sort(kept.begin(), kept.end());
  ASSERT_EQ(kept.size(), 10u);
  // Twelve old files and the new replay make thirteen. Keeping ten removes 10, 11 and 12, which
  // leaves 13 to 21 and the new one.
  EXPECT_EQ(kept.front(), "20000101-000000-13-level1.qreplay");  // the oldest three went
  // The last name must be the replay just recorded: the older files are empty and could not verify
  // with code 0.
  const auto [replayed, replayCode] =
      Quorvel("replay " + (data / "replays" / kept.back()).string() + " --headless --verify");
  EXPECT_EQ(replayCode, 0) << replayed;
}

}  // namespace
