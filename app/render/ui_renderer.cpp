#include "app/render/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/render/field_text.h"
#include "app/render/font.h"
#include "app/render/ui_batch.h"
#include "app/render/view_math.h"
#include "app/render/world_canvas.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/joystick.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/slider.h"

namespace app::render {
namespace {

using engine::Color;
using engine::ui::TextAlignment;

Color faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

void alignmentOf(TextAlignment a, TextLayoutOptions& o) {
  int i = static_cast<int>(a);
  o.alignX = 0.5f * static_cast<float>(i % 3);
  o.alignY = 0.5f * static_cast<float>(i / 3);
}

// True for the stick's own widget and its knob: they are drawn round.
bool isStickPart(const engine::GameObject& o) {
  if (o.getComponent<engine::ui::Joystick>()) return true;
  const engine::GameObject* parent = o.parent();
  if (!parent) return false;
  auto* stick = parent->getComponent<engine::ui::Joystick>();
  if (!stick) return false;
  engine::GameObject* knob = stick->handle.get();
  if (!knob) knob = parent->child(0);
  return knob == &o;
}

// One widget in pixels: `s` pixels per canvas unit, `height` the target's height in pixels
// (canvas y runs up, pixels run down).
void drawWidget(const engine::ui::WidgetView& v, UiBatch& batch, const Font& font, float s,
                float windowHeight, double seconds) {
  if (!v.object || v.alpha <= 0.001f) return;
  const engine::GameObject& o = *v.object;
  engine::Vec2 size = v.rect.size();
  if (size.x <= 0 || size.y <= 0) return;
  PixelRect r{v.rect.min.x * s, windowHeight - v.rect.max.y * s, size.x * s, size.y * s};
  engine::Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  const bool round = isStickPart(o);

  if (auto* image = o.getComponent<engine::ui::Image>(); image && image->enabled()) {
    Color c = faded(image->color, v.alpha);
    // An unknown name falls back to the plain shape (the batch has said so once).
    if (image->sprite.empty() || !batch.icon(r, image->sprite, c)) {
      if (round)
        batch.disc(centre, std::min(r.w, r.h) * 0.5f, c);
      else
        batch.rect(r, c);
    }
  } else if (auto* stick = o.getComponent<engine::ui::Joystick>(); stick && stick->enabled()) {
    // A stick built without pictures still has to be seen: a ring and, if it has no
    // knob object, a knob at its current direction.
    float radius = std::min(r.w, r.h) * 0.5f;
    batch.disc(centre, radius, faded({1, 1, 1, 0.35f}, v.alpha));
    batch.disc(centre, radius * 0.92f, faded({0.1f, 0.1f, 0.12f, 0.35f}, v.alpha));
    if (!stick->handle.get() && o.children().empty()) {
      engine::Vec2 d = stick->direction();
      batch.disc({centre.x + d.x * radius * stick->handleRange * 0.6f,
                  centre.y - d.y * radius * stick->handleRange * 0.6f},
                 radius * 0.4f, faded({1, 1, 1, 0.8f}, v.alpha));
    }
  }

  if (auto* slider = o.getComponent<engine::ui::Slider>();
      slider && slider->enabled() && o.children().empty()) {
    float t = slider->normalizedValue();
    PixelRect track{r.x, centre.y - r.h * 0.15f, r.w, r.h * 0.3f};
    batch.rect(track, faded({0.25f, 0.25f, 0.28f, 1}, v.alpha));
    batch.rect({track.x, track.y, track.w * t, track.h}, faded({0.95f, 0.65f, 0.1f, 1}, v.alpha));
    batch.disc({r.x + r.w * t, centre.y}, r.h * 0.45f, faded(Color::white(), v.alpha));
  }

  if (!font.loaded()) return;
  if (auto* text = o.getComponent<engine::ui::Text>(); text && text->enabled() && !text->text.empty()) {
    TextLayoutOptions opt;
    opt.pixelSize = text->fontSize * v.scale.y * s;
    alignmentOf(text->alignment, opt);
    if (opt.pixelSize >= 1) batch.text(font, text->text, r, opt, faded(text->color, v.alpha));
  }
  if (auto* field = o.getComponent<engine::ui::InputField>(); field && field->enabled()) {
    TextLayoutOptions opt;
    opt.pixelSize = std::min(r.h * 0.55f, 40 * v.scale.y * s);
    opt.alignY = 0.5f;
    opt.wrap = false;
    float pad = std::min(r.w * 0.05f, 16 * s);
    PixelRect inner{r.x + pad, r.y, r.w - 2 * pad, r.h};
    bool empty = field->text.empty();
    Color ink = empty ? Color{0.45f, 0.45f, 0.48f, 1} : Color{0.08f, 0.08f, 0.1f, 1};
    engine::Vec2 used{0, 0};
    if (!empty || !field->placeholder.empty()) {
      // Typing shows the end, where the caret is; a field at rest shows the start.
      const std::string shown = visibleFieldText(font, empty ? field->placeholder : field->text, inner.w,
                                                 opt.pixelSize, field->focused() ? FieldEnd::End : FieldEnd::Start);
      used = batch.text(font, shown, inner, opt, faded(ink, v.alpha));
    }
    if (field->focused() && std::fmod(seconds, 1.0) < 0.6) {
      float x = inner.x + (empty ? 0 : used.x) + 2;
      batch.rect({x, centre.y - opt.pixelSize * 0.6f, std::max(2.0f, s * 3), opt.pixelSize * 1.2f},
                 faded({0.08f, 0.08f, 0.1f, 1}, v.alpha));
    }
  }
}

}  // namespace

void UiRenderer::draw(const engine::World& world, const ViewSetup& view, UiBatch& batch, const Font& font,
                      const input::CanvasMapping& mapping, double seconds) const {
  // World canvases first, each in its own pass against the world's depth, so that the
  // screen's widgets stay on top of every label.
  engine::Vec2 window = mapping.windowSize();
  glm::mat4 viewProj =
      projectionMatrix(view.fieldOfView, window.y > 0 ? window.x / window.y : 1, view.nearClip,
                       view.farClip) *
      viewMatrix(view.position, view.rotation);
  for (const engine::ui::Canvas* canvas : worldCanvasesBackToFront(world, view)) {
    float height = canvas->size().y;
    for (const engine::ui::WidgetView& v : worldCanvasWidgets(*canvas))
      drawWidget(v, batch, font, 1, height, seconds);
    batch.flushInWorld(viewProj * worldCanvasMatrix(*canvas, view));
  }
  const float s = mapping.scale();
  for (const engine::ui::WidgetView& v : engine::ui::widgetsInDrawOrder(world))
    drawWidget(v, batch, font, s, window.y, seconds);
}

}  // namespace app::render
