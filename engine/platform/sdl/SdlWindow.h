#pragma once
// A desktop window with an OpenGL ES 3.0 context, through SDL2. The context is current on the thread
// that opened the window for the window's whole life; the renderer needs it current while it exists.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowSettings {
  std::string Title = "Quorvel";
  // Client size in screen coordinates; the game is portrait 9:16.
  int Width = 540;
  int Height = 960;
  // A window wider than this shape (width over height) shows the game at this shape, centred, with the
  // sides painted in `SideFill` (PicturePlacement); 0 lets the picture take any shape.
  float WidestAspect = 3.0f / 4.0f;
  glm::vec4 SideFill{0.09f, 0.075f, 0.13f, 1.0f};
  bool Resizable = true;
  // A hidden window still has a working context and default framebuffer: tests and benchmarks use it.
  bool Hidden = false;
  // Off by default: the engine paces its frames itself.
  bool VSync = false;
};

class SdlWindow;

// How opening went: Window is null exactly when Error says why.
struct WindowOpening {
  std::unique_ptr<SdlWindow> Window;
  std::string Error;
};

class SdlWindow {
 public:
  // Opens the window and its ES 3.0 context. Never throws or aborts: a missing display, video driver
  // or GL ES implementation comes back in WindowOpening::Error (and is reported on stderr).
  // With no display, setting SDL_VIDEODRIVER=offscreen before the first window gives an EGL context.
  // SDL video starts with the first window that opens and stays up for the process, so the driver
  // named then serves every later window.
  static WindowOpening Open(const WindowSettings& settings = {});

  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Size of the default framebuffer in pixels (differs from the window size on high-density screens).
  glm::ivec2 DrawableSize() const;
  // Size in screen coordinates, the unit of mouse positions.
  glm::ivec2 WindowSize() const;

  void SwapBuffers();
  // Puts a hidden window on the screen (nothing when it is shown already).
  void Show();
  bool Shown() const;
  // Answers whether the driver accepted the change; some drivers refuse to turn vsync on.
  bool SetVSync(bool on);

  // Raw SDL events for the engine's input layer, which includes SDL itself. False when the queue is empty.
  bool PollRawEvent(SDL_Event& event);

  // The SDL window and its GL context, for a developer overlay that speaks SDL itself.
  SDL_Window* Native() const;
  void* NativeContext() const;

  // The GL_RENDERER and GL_VERSION strings of the context, for reports.
  std::string GlDescription() const;

 private:
  struct State;
  explicit SdlWindow(std::unique_ptr<State> state);
  std::unique_ptr<State> S;
};

}  // namespace engine
