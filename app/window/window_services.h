#pragma once
// The window's side of the engine's services, for the length of a window run: addresses
// open in the system browser through SDL (xdg-open run directly when SDL cannot), and the
// advertising stand-in shows its full-screen panel instead of answering at once.
namespace app::window {

class WindowServices {
 public:
  WindowServices();
  // Back to headless: addresses are logged, advertisements answer at once.
  ~WindowServices();
  WindowServices(const WindowServices&) = delete;
  WindowServices& operator=(const WindowServices&) = delete;
};

}  // namespace app::window
