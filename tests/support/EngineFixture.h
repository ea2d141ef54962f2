#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/runtime/Engine.h"

namespace engine {
class Scene;
}

namespace testing_support {

constexpr double FRAME = 1.0 / 60.0;

// A fresh headless engine per test: fixed frame time, seeded random numbers.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : Runtime(std::make_unique<engine::Engine>(engine::EngineOptions{})) {}

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Runtime->Step(FRAME);
  }
  void Seconds(double s) { Runtime->StepSeconds(s, FRAME); }

  std::unique_ptr<engine::Engine> Runtime;
};

// A temporary folder removed with the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return Folder; }
  std::filesystem::path operator/(const std::string& s) const { return Folder / s; }

 private:
  std::filesystem::path Folder;
};

// Writes a file (creating folders).
void WriteFile(const std::filesystem::path& file, const std::string& text);

// Writes `text` as the scene file scenes/s.json under `root` (the engine's asset folder), makes it
// the whole build list and loads it; a bad file throws ContentError.
engine::Scene& LoadSceneText(const std::filesystem::path& root, const std::string& text);
// The error that loading `text` so gives, or "" when it loads.
std::string SceneTextError(const std::filesystem::path& root, const std::string& text);

}  // namespace testing_support
