// The garage's opening: the turntable seen from four cameras two seconds apart, then the
// buttons slide in from off screen. Positions are screen units (canvas pixels), scaled by
// the screen's width over 1080 where the layout was drawn for that. The layout was drawn
// for a 16:9 screen: on the reference canvas every button ends exactly there, and on a
// wider or taller one each keeps its distance from the screen edge it is anchored to (the
// screen's width would send the top row off a 20:9 phone and down over the motorbike on a
// 4:3 tablet).
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget.h"
#include "game/garage/canvas_place.h"
#include "game/garage/shop_manager.h"

namespace game {

namespace {
constexpr float kSlideSeconds = 0.6f;
constexpr double kViewSeconds = 2.0;
constexpr double kRowsToManualSeconds = 1.0;
constexpr float kLayoutWidth = 1080;
// The width assumed when no button hangs under a canvas.
constexpr float kReferenceWidth = 1920;

void showOnly(const std::vector<engine::ObjectRef>& cameras, size_t shown) {
  for (size_t i = 0; i < cameras.size(); ++i)
    if (engine::GameObject* c = cameras[i].get()) c->setActive(i == shown);
}

// Slides a widget so that its pivot reaches `x` or `y` of the reference layout (the other
// axis stays where it is).
void slide(const engine::Ref<engine::ui::Widget>& widget, std::optional<float> x, std::optional<float> y) {
  engine::ui::Widget* w = widget.get();
  if (!w) return;
  engine::GameObject& o = w->gameObject();
  std::optional<engine::Vec2> pivot = canvas::pivotPosition(o);
  if (!pivot) return;
  const engine::Vec2 at = canvas::anchoredPoint(o, {x.value_or(0), y.value_or(0)});
  const engine::Vec3 to = canvas::localPositionFor(o, {x ? at.x : pivot->x, y ? at.y : pivot->y});
  const unsigned axis = x ? engine::tween::Axes::X : engine::tween::Axes::Y;
  engine::tween::moveLocalTo(o, to, kSlideSeconds, axis).setEase(engine::tween::Ease::OutBack);
}

// The width of the screen the layout was drawn for: the canvas's reference width.
float screenWidth(const ShopManager& shop) {
  for (const auto* list : {&shop.TombolAtas, &shop.TombolManual, &shop.TombolBawah})
    for (const auto& w : *list)
      if (const engine::ui::Widget* widget = w.get())
        if (const engine::ui::CanvasFrame f = engine::ui::canvasFrame(widget->gameObject()); f.canvas)
          return f.canvas->referenceResolution.x;
  return kReferenceWidth;
}
}  // namespace

engine::Routine ShopManager::CountdownCoroutine() {
  if (Kamera.size() < 4 || TombolManual.size() < 5) {
    engine::log::warning("ShopManager: the opening needs 4 cameras in Kamera and 5 buttons in TombolManual; found " +
                         std::to_string(Kamera.size()) + " and " + std::to_string(TombolManual.size()) + ".");
    co_return;
  }
  const float r = screenWidth(*this) / kLayoutWidth;
  showOnly(Kamera, 0);
  co_await engine::wait(kViewSeconds);
  showOnly(Kamera, 1);
  co_await engine::wait(kViewSeconds);
  showOnly(Kamera, 2);
  co_await engine::wait(kViewSeconds);
  showOnly(Kamera, 3);
  for (const auto& w : TombolAtas) slide(w, std::nullopt, r * 550);
  for (const auto& w : TombolBawah) slide(w, std::nullopt, 145.0f);
  co_await engine::wait(kRowsToManualSeconds);
  slide(TombolManual[0], 145.0f, std::nullopt);
  slide(TombolManual[1], std::nullopt, r * 260);
  slide(TombolManual[2], std::nullopt, r * 400);
  slide(TombolManual[3], std::nullopt, 655.0f);
  slide(TombolManual[4], 125.0f, std::nullopt);
}

}  // namespace game
