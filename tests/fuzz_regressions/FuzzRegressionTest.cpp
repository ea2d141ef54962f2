// Every input a fuzz harness ever failed on is kept in tests/data/fuzz/<harness>/ and fed again here, to
// the same entry point the harness uses; the harnesses' seed corpus is fed too.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

// With the error_code a missing folder gives an empty list instead of an exception. The order of
// directory entries is unspecified, so they are sorted to make runs repeatable.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

namespace quorvel_fuzz {
// gtest finds this by the namespace of its argument, so it has to stand beside Target.
void PrintTo(const Target& target, std::ostream* out) { *out << target.Name; }
}  // namespace quorvel_fuzz

namespace {

class FuzzInputs : public ::testing::TestWithParam<quorvel_fuzz::Target> {};

TEST_P(FuzzInputs, AreReadOrRefusedWithoutFault) {
  const quorvel_fuzz::Target& target = GetParam();
  const fs::path data = QUORVEL_TEST_DATA_DIR;
  std::vector<fs::path> files = FilesIn(data / "fuzz" / target.Name);
  const std::vector<fs::path> seeds =
      FilesIn(fs::path(QUORVEL_ASSETS_DIR).parent_path() / "fuzz" / "corpus" / target.Name);
  // Recorded failures may be absent, but without seeds the test could pass having run nothing.
  ASSERT_FALSE(seeds.empty()) << "no seed corpus for " << target.Name;
  files.insert(files.end(), seeds.begin(), seeds.end());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
      // Returning normally is the whole requirement. An exception is noted with its file and the
      // loop goes on to the next input.
      target.Run(bytes);
    } catch (const std::exception& e) {
      ADD_FAILURE() << file << ": " << e.what();
    }
  }
}

// Targets() is called once for each end of the range, so both calls must refer to the same
// sequence. The names become test names, which gtest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Harness, FuzzInputs,
                         ::testing::ValuesIn(quorvel_fuzz::Targets().begin(), quorvel_fuzz::Targets().end()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
