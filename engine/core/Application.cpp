#include "engine/core/Application.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {
namespace {
ApplicationState& A() { return World::Current().App(); }
}  // namespace

void Application::SetTargetFrameRate(int fps) { A().targetFrameRate = fps; }
int Application::TargetFrameRate() { return A().targetFrameRate; }
bool Application::IsFocused() { return A().focused; }
void Application::SetFocused(bool focused) {
  ApplicationState& a = A();
  if (a.focused == focused) return;
  a.focused = focused;
  a.focusChanged.Invoke(focused);
}
Event<bool>& Application::FocusChanged() { return A().focusChanged; }
void Application::Quit() { A().quitRequested = true; }
bool Application::QuitRequested() { return A().quitRequested; }
Event<>& Application::Quitting() { return A().quitting; }
const std::filesystem::path& Application::DataFolder() { return A().dataFolder; }
void Application::SetDataFolder(std::filesystem::path folder) { A().dataFolder = std::move(folder); }

int Screen::Width() { return A().screenWidth; }
int Screen::Height() { return A().screenHeight; }
void Screen::SetSize(int width, int height) {
  A().screenWidth = std::max(1, width);
  A().screenHeight = std::max(1, height);
}

}  // namespace engine
