#pragma once
// The SDL window and its OpenGL context: 3.3 core where the driver offers it, else ES 3.0
// (RODADUA_GLES=1 asks for ES first). Full screen toggles on request.
#include <string>

struct SDL_Window;

namespace app::window {

class GlWindow {
 public:
  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Opens the window; false and a log line when no window or context could be made.
  bool open(const std::string& title, int width, int height, bool fullscreen, bool hidden);
  // The SDL window (for its id, size and flags).
  SDL_Window* handle() const { return window_; }
  // Drawable size in pixels.
  void drawableSize(int& width, int& height) const;
  // Desktop full screen on, or back to the window.
  void toggleFullscreen();
  // Shows the frame just drawn.
  void swap();
  // True when swap waits for the display's refresh.
  bool vsync() const { return vsync_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
};

}  // namespace app::window
