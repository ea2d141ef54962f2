/*
 * Opens an SDL window with an OpenGL ES 3.0 context and wraps the SDL calls made on it. Open
 * checks the size, starts video once per process, sets the GL attributes, then creates window and
 * context, undoing by hand whatever exists when a step fails. Once the SdlWindow object is built,
 * its destructor does that release instead.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>

#include "engine/base/Report.h"

namespace engine {

// Keeps SDL's types out of the header. It has no destructor of its own, so dropping a State
// releases neither handle.
struct SdlWindow::State {
  SDL_Window* Window = nullptr;
  SDL_GLContext Context = nullptr;
};

SDL_Window* SdlWindow::Native() const { return S->Window; }
void* SdlWindow::NativeContext() const { return S->Context; }

namespace {

WindowOpening Refuse(std::string reason) {
  Report("window: " + reason);
  return WindowOpening{nullptr, std::move(reason)};
}

// SDL video and the GL driver start with the first window and stay up for the rest of the process:
// Mesa leaks a little on every driver unload, restarting it costs milliseconds per window, and the
// game has one window anyway. Empty on success, else why not.
std::string StartVideo() {
  static bool started = false;
  if (started) return {};
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    return std::string("SDL video did not start (driver ") + (driver ? driver : "default") + "): " + SDL_GetError() +
           "; with no display set SDL_VIDEODRIVER=offscreen";
  }
  // This load is counted apart from the one each window makes, so destroying a window does not
  // unload the driver.
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    // Put together before the subsystem quits, while there is still a current driver to name. The
    // started flag stays false, so a later Open tries again.
    std::string reason =
        std::string("no OpenGL library for SDL video driver ") + SDL_GetCurrentVideoDriver() + ": " + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return reason;
  }
  started = true;
  return {};
}

}  // namespace

WindowOpening SdlWindow::Open(const WindowSettings& settings) {
  // Checked first, so a bad size is refused without starting SDL video.
  if (settings.Width <= 0 || settings.Height <= 0) {
    return Refuse("cannot open a window of " + std::to_string(settings.Width) + "x" + std::to_string(settings.Height) +
                  " pixels");
  }
  if (std::string reason = StartVideo(); !reason.empty()) return Refuse(std::move(reason));
  // Attributes are global to SDL and read when the window and context are created: leftovers are
  // cleared and all of them set before either call.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Only finished pictures reach the window (the scene is drawn with depth offscreen): a depth buffer
  // here would be dead weight a software driver still looks after at every window pixel.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.Resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= settings.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  auto state = std::make_unique<State>();
  state->Window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings.Width, settings.Height, flags);
  if (!state->Window) {
    return Refuse(std::string("SDL could not create the window: ") + SDL_GetError());
  }
  state->Context = SDL_GL_CreateContext(state->Window);
  if (!state->Context) {
    // The error text is copied before the clean-up call, which could replace it.
    std::string reason = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
    SDL_DestroyWindow(state->Window);
    return Refuse(std::move(reason));
  }
  SDL_GL_MakeCurrent(state->Window, state->Context);
  // Epoxy reports ten times the major version plus the minor, so 3.0 is 30 and 3.2 is 32. It asks
  // the current context, hence the MakeCurrent before it.
  if (epoxy_gl_version() < 30) {
    std::string reason = "the context is older than OpenGL ES 3.0 (version " + std::to_string(epoxy_gl_version()) + ")";
    SDL_GL_DeleteContext(state->Context);
    SDL_DestroyWindow(state->Window);
    return Refuse(std::move(reason));
  }
  // The constructor is private, out of make_unique's reach.
  auto window = std::unique_ptr<SdlWindow>(new SdlWindow(std::move(state)));
  // The answer is ignored: a driver that refuses the setting does not fail the opening. The swap
  // interval belongs to the current context, so this comes after it is made current.
  window->SetVSync(settings.VSync);
  return WindowOpening{std::move(window), {}};
}

SdlWindow::SdlWindow(std::unique_ptr<State> state) : S(std::move(state)) {}

SdlWindow::~SdlWindow() {
  // The context goes before the window it was created for.
  SDL_GL_DeleteContext(S->Context);
  SDL_DestroyWindow(S->Window);
}

glm::ivec2 SdlWindow::DrawableSize() const {
  glm::ivec2 size{0};
  SDL_GL_GetDrawableSize(S->Window, &size.x, &size.y);
  return size;
}

glm::ivec2 SdlWindow::WindowSize() const {
  glm::ivec2 size{0};
  SDL_GetWindowSize(S->Window, &size.x, &size.y);
  return size;
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(S->Window); }

void SdlWindow::Show() { SDL_ShowWindow(S->Window); }

bool SdlWindow::Shown() const { return (SDL_GetWindowFlags(S->Window) & SDL_WINDOW_SHOWN) != 0; }

bool SdlWindow::SetVSync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

bool SdlWindow::PollRawEvent(SDL_Event& event) { return SDL_PollEvent(&event) == 1; }

std::string SdlWindow::GlDescription() const {
  // glGetString can answer null, for instance with no current context, and a std::string must not
  // be built from null.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
}

}  // namespace engine
