/*
 * Tries a size-capped file read on six kinds of path and expects either the whole text or a
 * refusal that says why. A path with no expected refusal must be read; the others must give no
 * text.
 */
#include "engine/core/BoundedRead.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/EngineFixture.h"

namespace {

using testing_support::TempDir;

TEST(BoundedRead, OnlyARegularFileWithinTheCapIsRead) {
  TempDir dir;
  testing_support::WriteFile(dir / "small.txt", "0.5 key G\n");
  testing_support::WriteFile(dir / "large.txt", std::string(101, 'x'));
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);  // no writer: opening it plainly would block
  struct Case {
    const char* name;
    std::filesystem::path file;
    const char* refusal;  // none: read
  };
  // An endless device never reaches an end of file and a FIFO without a writer can block the open,
  // so a wrong answer here may hang the test.
  const Case cases[] = {
      {"a small file", dir / "small.txt", nullptr},
      {"a file past the cap", dir / "large.txt", "holds more than 100 bytes"},
      {"an endless device", "/dev/zero", "is a device"},
      {"a FIFO without a writer", dir / "fifo", "is a FIFO"},
      {"a directory", dir.Path(), "is a directory"},
      {"nothing there", dir / "missing", "cannot be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const std::optional<std::string> text = engine::ReadBoundedFile(c.file, 100, error);
    if (!c.refusal) {
      ASSERT_TRUE(text) << error;
      EXPECT_EQ(*text, "0.5 key G\n");
    } else {
      EXPECT_FALSE(text);
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    }
  }
  // The same 101 bytes were refused above under a cap of 100.
  std::string error;
  EXPECT_TRUE(engine::ReadBoundedFile(dir / "large.txt", 101, error)) << "exactly the cap is read";
}

}  // namespace
