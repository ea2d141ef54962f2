/*
 * Forwards static input and cursor calls to the InputState of the current engine, looked up anew
 * on each call. No state is kept here, so switching engines switches the input that game code
 * sees.
 */
#include "engine/runtime/Input.h"

#include "engine/runtime/Engine.h"

namespace engine {
namespace {
InputState& S() { return Engine::Current().GetInput(); }
}  // namespace

int Input::TouchCount() { return static_cast<int>(S().Touches().size()); }
// An index outside the list, negative ones included, gives a default Touch: with two touches, only
// 0 and 1 reach the list.
Touch Input::GetTouch(int index) {
  const auto& t = S().Touches();
  return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}
bool Input::GetMouseButton(int button) { return S().ButtonHeld(button); }
bool Input::GetMouseButtonDown(int button) { return S().ButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return S().ButtonUp(button); }
glm::vec2 Input::MousePosition() { return S().Pointer(); }
bool Input::GetKey(Key key) { return S().KeyHeld(key); }
bool Input::GetKeyDown(Key key) { return S().KeyDown(key); }
bool Input::SimulateMouseWithTouches() { return S().SimulateMouseWithTouches; }
void Input::SetSimulateMouseWithTouches(bool value) { S().SimulateMouseWithTouches = value; }
void Cursor::SetVisible(bool visible) { S().CursorVisible = visible; }
bool Cursor::Visible() { return S().CursorVisible; }

}  // namespace engine
