/*
 * Draws the quit question and the short note, and tells which button a press hits. Drawing and
 * hit-testing both take their rectangles from quitLayout, so a button answers exactly where it is
 * seen. Sizes are reference units multiplied by the mapping's scale, giving window pixels. note()
 * and draw() must be given times from the same clock.
 */
#include "app/window/overlay.h"

namespace app::window {
namespace {

// All four edges count as inside.
bool inside(const render::PixelRect& r, engine::Vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

}  // namespace

void Overlay::note(std::string text, double now) {
  note_ = std::move(text);
  // A new note replaces the old one and restarts the two units of time.
  noteUntil_ = now + 2;
}

Overlay::QuitLayout Overlay::quitLayout(const input::CanvasMapping& mapping) {
  const float s = mapping.scale();
  const engine::Vec2 size = mapping.windowSize();
  QuitLayout l;
  // Wide enough for the question in one line; buttons big enough for a thumb.
  l.panel = {size.x * 0.5f - 560 * s, size.y * 0.5f - 230 * s, 1120 * s, 460 * s};
  const float buttonW = 380 * s, buttonH = 130 * s, gap = 80 * s;
  const float top = l.panel.y + 190 * s;
  // In a 1920x1080 window at scale 1 the panel starts at (400, 310) and the buttons at y 500:
  // leave spans x 540 to 920 and stay 1000 to 1380, 80 apart around the centre at 960.
  l.leave = {size.x * 0.5f - gap * 0.5f - buttonW, top, buttonW, buttonH};
  l.stay = {size.x * 0.5f + gap * 0.5f, top, buttonW, buttonH};
  return l;
}

QuitAnswer Overlay::answerAt(engine::Vec2 p, const input::CanvasMapping& mapping) const {
  if (!askingToQuit_) return QuitAnswer::None;
  QuitLayout l = quitLayout(mapping);
  if (inside(l.leave, p)) return QuitAnswer::Leave;
  if (inside(l.stay, p)) return QuitAnswer::Stay;
  return QuitAnswer::None;
}

void Overlay::draw(render::UiBatch& batch, const render::Font& font,
                   const input::CanvasMapping& mapping, double now) const {
  const float s = mapping.scale();
  const engine::Vec2 size = mapping.windowSize();
  render::TextLayoutOptions text;
  text.alignX = 0.5f;
  text.alignY = 0.5f;
  if (askingToQuit_) {
    QuitLayout l = quitLayout(mapping);
    // Submitted back to front: the dimming, the panel, then the buttons and their labels.
    batch.rect({0, 0, size.x, size.y}, {0, 0, 0, 0.55f});
    batch.rect(l.panel, {0.12f, 0.14f, 0.18f, 0.95f});
    text.pixelSize = 64 * s;
    batch.text(font, "Keluar dari permainan?", {l.panel.x, l.panel.y + 30 * s, l.panel.w, 140 * s},
               text, engine::Color::white());
    batch.rect(l.leave, {0.75f, 0.22f, 0.2f, 1});
    batch.rect(l.stay, {0.2f, 0.55f, 0.3f, 1});
    text.pixelSize = 56 * s;
    batch.text(font, "Ya", l.leave, text, engine::Color::white());
    batch.text(font, "Tidak", l.stay, text, engine::Color::white());
    text.pixelSize = 34 * s;
    batch.text(font, "Esc sekali lagi juga keluar.",
               {l.panel.x, l.stay.y + l.stay.h + 20 * s, l.panel.w, 80 * s}, text,
               {0.8f, 0.83f, 0.88f, 1});
  }
  // The text is not cleared when its time is up; the comparison alone hides it, from noteUntil_
  // on.
  if (!note_.empty() && now < noteUntil_) {
    render::PixelRect box{size.x * 0.5f - 300 * s, 40 * s, 600 * s, 90 * s};
    batch.rect(box, {0, 0, 0, 0.6f});
    text.pixelSize = 44 * s;
    batch.text(font, note_, box, text, engine::Color::white());
  }
}

}  // namespace app::window
