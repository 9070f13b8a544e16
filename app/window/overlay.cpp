#include "app/window/overlay.h"

#include "app/render/ui_batch.h"

namespace app::window {

void Overlay::note(std::string text, double now) {
  note_ = std::move(text);
  noteUntil_ = now + 2;
}

void Overlay::draw(render::UiBatch& batch, const render::Font& font,
                   const input::CanvasMapping& mapping, double now) const {
  const float s = mapping.scale();
  const engine::Vec2 size = mapping.windowSize();
  render::TextLayoutOptions text;
  text.alignX = 0.5f;
  text.alignY = 0.5f;
  if (askingToQuit_) {
    batch.rect({0, 0, size.x, size.y}, {0, 0, 0, 0.55f});
    render::PixelRect panel{size.x * 0.5f - 560 * s, size.y * 0.5f - 170 * s, 1120 * s, 340 * s};
    batch.rect(panel, {0.12f, 0.14f, 0.18f, 0.95f});
    text.pixelSize = 64 * s;
    batch.text(font, "Keluar dari permainan?", {panel.x, panel.y + 30 * s, panel.w, 150 * s}, text,
               engine::Color::white());
    text.pixelSize = 40 * s;
    batch.text(font, "Tekan Esc lagi untuk keluar, tombol lain untuk kembali.",
               {panel.x, panel.y + 180 * s, panel.w, 110 * s}, text, {0.85f, 0.88f, 0.92f, 1});
  }
  if (!note_.empty() && now < noteUntil_) {
    render::PixelRect box{size.x * 0.5f - 300 * s, 40 * s, 600 * s, 90 * s};
    batch.rect(box, {0, 0, 0, 0.6f});
    text.pixelSize = 44 * s;
    batch.text(font, note_, box, text, engine::Color::white());
  }
}

}  // namespace app::window
