/*
 * Opens one SDL window with an OpenGL context, trying one profile and then the other, and wraps
 * the calls the frame loop makes on it. open() has to succeed before the size, full screen and
 * swap calls mean anything. The window and context handles are either both set or both null
 * afterwards, which is what lets the destructor test them one by one.
 */
#include "app/window/gl_window.h"

#include <cstdlib>
#include <cstring>

#include <SDL2/SDL.h>

#include "engine/core/log.h"

namespace app::window {
namespace {

SDL_GLContext tryContext(SDL_Window*& window, const std::string& title, int w, int h,
                         Uint32 flags, bool es) {
  // Attributes left by an earlier attempt are dropped first. They must be set before
  // SDL_CreateWindow, because the window's pixel format is chosen there; that is why the second
  // attempt needs a new window and not just a new context.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                            flags);
  if (!window) return nullptr;
  SDL_GLContext ctx = SDL_GL_CreateContext(window);
  if (!ctx) {
    SDL_DestroyWindow(window);
    // The caller's pointer is cleared so the next attempt, or the destructor, does not use a
    // destroyed window.
    window = nullptr;
  }
  return ctx;
}

}  // namespace

GlWindow::~GlWindow() {
  // The context goes before the window it was made for.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

bool GlWindow::open(const std::string& title, int width, int height, bool fullscreen,
                    bool hidden) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (hidden) flags |= SDL_WINDOW_HIDDEN;
  const char* gles = std::getenv("RODADUA_GLES");
  bool esFirst = gles && std::strcmp(gles, "1") == 0;
  // With RODADUA_GLES=1 this runs true, false (ES, then core); otherwise false, true.
  for (bool es : {esFirst, !esFirst}) {
    context_ = tryContext(window_, title, width, height, flags, es);
    if (context_) break;
  }
  if (!context_) {
    engine::log::error(std::string("No OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Adaptive vsync where offered, else plain vsync, else none (software drivers).
  vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync_) SDL_GL_SetSwapInterval(0);
  SDL_SetWindowMinimumSize(window_, 320, 180);
  return true;
}

void GlWindow::drawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::toggleFullscreen() {
  bool on = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace app::window
