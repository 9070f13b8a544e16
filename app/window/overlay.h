#pragma once
// The front end's own messages over the game: the quit question after Escape and a short
// note when the sound is muted or unmuted. Drawn at the interface's reference scale.
#include <string>

#include "app/input/canvas_mapping.h"

namespace app::render {
class UiBatch;
class Font;
}  // namespace app::render

namespace app::window {

class Overlay {
 public:
  // Shows or hides the quit question.
  void setAskingToQuit(bool asking) { askingToQuit_ = asking; }
  bool askingToQuit() const { return askingToQuit_; }
  // Shows a note for a couple of seconds of real time.
  void note(std::string text, double now);
  void draw(render::UiBatch& batch, const render::Font& font, const input::CanvasMapping& mapping,
            double now) const;

 private:
  bool askingToQuit_ = false;
  std::string note_;
  double noteUntil_ = 0;
};

}  // namespace app::window
