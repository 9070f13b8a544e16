#pragma once
// The front end's own messages over the game: the quit question after Escape, with its
// "Ya" and "Tidak" buttons, and a short note when the sound is muted or unmuted. Drawn at
// the interface's reference scale.
#include <string>

#include "app/input/canvas_mapping.h"
#include "app/render/ui_batch.h"

namespace app::render {
class Font;
}  // namespace app::render

namespace app::window {

// What a press on the quit question means.
enum class QuitAnswer { None, Leave, Stay };

class Overlay {
 public:
  // Shows or hides the quit question.
  void setAskingToQuit(bool asking) { askingToQuit_ = asking; }
  bool askingToQuit() const { return askingToQuit_; }
  // Shows a note for a couple of seconds of real time.
  void note(std::string text, double now);
  void draw(render::UiBatch& batch, const render::Font& font, const input::CanvasMapping& mapping,
            double now) const;

  // The answer given by a press released at this window pixel (origin top left): "Ya"
  // leaves, "Tidak" stays, and anywhere else on the dimmed screen nothing happens. None
  // also while the question is not asked. While it is asked the question takes every
  // press, so nothing under it is touched.
  QuitAnswer answerAt(engine::Vec2 windowPixel, const input::CanvasMapping& mapping) const;

  // Where the question's panel and buttons are, in window pixels.
  struct QuitLayout {
    render::PixelRect panel, leave, stay;
  };
  static QuitLayout quitLayout(const input::CanvasMapping& mapping);

 private:
  bool askingToQuit_ = false;
  std::string note_;
  double noteUntil_ = 0;
};

}  // namespace app::window
