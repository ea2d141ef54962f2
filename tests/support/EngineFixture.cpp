/*
 * Gives each test a folder of its own and feeds scene text through the engine's real loader.
 * SceneTextError goes through LoadSceneText, so good and bad scenes take the same path.
 */
#include "tests/support/EngineFixture.h"

#include <unistd.h>
#include <atomic>
#include <fstream>

#include "engine/assets/ContentError.h"
#include "engine/core/SceneManager.h"

namespace testing_support {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  Folder = std::filesystem::temp_directory_path() /
           ("quorvel-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  // Process ids come round again, so a killed run may have left a folder of this name; its files
  // must not leak in.
  std::filesystem::remove_all(Folder);
  std::filesystem::create_directories(Folder);
}

TempDir::~TempDir() {
  std::error_code ec;
  // With an error code a failed removal does not throw, which in a destructor would end the
  // process.
  std::filesystem::remove_all(Folder, ec);
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
}

engine::Scene& LoadSceneText(const std::filesystem::path& root, const std::string& text) {
  WriteFile(root / "scenes/s.json", text);
  engine::SceneManager::SetBuildList({"scenes/s.json"});
  return engine::SceneManager::LoadScene(0);
}

std::string SceneTextError(const std::filesystem::path& root, const std::string& text) {
  try {
    LoadSceneText(root, text);
  } catch (const engine::ContentError& e) {
    return e.what();
  }
  return "";
}

}  // namespace testing_support
