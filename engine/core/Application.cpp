/*
 * Forwards the static Application and Screen calls to the ApplicationState of the current World,
 * so the values change with whichever World is current.
 */
#include "engine/core/Application.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {
namespace {
ApplicationState& A() { return World::Current().App(); }
}  // namespace

void Application::SetTargetFrameRate(int fps) { A().TargetFrameRate = fps; }
int Application::TargetFrameRate() { return A().TargetFrameRate; }
bool Application::IsFocused() { return A().Focused; }
void Application::SetFocused(bool focused) {
  ApplicationState& a = A();
  if (a.Focused == focused) return;
  // Stored before the event is raised, so a listener that asks IsFocused already sees the new
  // value.
  a.Focused = focused;
  a.FocusChanged.Invoke(focused);
}
Event<bool>& Application::FocusChanged() { return A().FocusChanged; }
void Application::Quit() { A().QuitRequested = true; }
bool Application::QuitRequested() { return A().QuitRequested; }
Event<>& Application::Quitting() { return A().Quitting; }
const std::filesystem::path& Application::DataFolder() { return A().DataFolder; }
void Application::SetDataFolder(std::filesystem::path folder) { A().DataFolder = std::move(folder); }

int Screen::Width() { return A().ScreenWidth; }
int Screen::Height() { return A().ScreenHeight; }
void Screen::SetSize(int width, int height) {
  // At least one pixel each way, since Camera divides by both: SetSize(0, 0) stores 1 by 1.
  A().ScreenWidth = std::max(1, width);
  A().ScreenHeight = std::max(1, height);
}

}  // namespace engine
