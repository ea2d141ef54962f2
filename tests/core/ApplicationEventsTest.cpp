/*
 * Feeds focus changes and a quit request to an engine that lives in an inner block, and records
 * what the listeners hear. The records stand outside that block, because quitting is raised only
 * as the engine is destroyed at its closing brace.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"

using namespace engine;

TEST(ApplicationEvents, FocusChangesAreRaisedOnceEachAndQuittingOnceWhileTheSceneIsLoaded) {
  std::vector<bool> focus;
  int quits = 0;
  size_t rootsAtQuit = 0;
  {
    Engine e;
    GameObject::Create("Manager");
    Application::FocusChanged().AddListener([&](bool f) { focus.push_back(f); });
    Application::Quitting().AddListener([&] {
      ++quits;
      rootsAtQuit = SceneManager::GetActiveScene().RootCount();
    });
    Application::SetFocused(true);  // no change
    Application::SetFocused(false);
    Application::SetFocused(false);
    Application::SetFocused(true);
    e.Step(1.0 / 60.0);
    Application::Quit();
    EXPECT_EQ(quits, 0) << "Quit only asks; the game ends when the engine does";
  }
  // Four calls but two real changes, so two events.
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(rootsAtQuit, 1u);
}
