#include "game/shoppers/petunjuk_kasir.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/scene/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/view_point.h"
#include "engine/ui/widget.h"
#include "game/core/orvek_canvas_notif.h"
#include "game/garage/screen_ray.h"
#include "game/shoppers/customer_ai.h"
#include "game/shoppers/kasir.h"

namespace game {

namespace {
// Counter-clockwise from "right", a glyph every 45 degrees.
constexpr const char* kGlyphs[8] = {"\u2192", "\u2197", "\u2191", "\u2196",
                                    "\u2190", "\u2199", "\u2193", "\u2198"};
}  // namespace

std::string PetunjukKasir::glyphFor(engine::Vec2 d) {
  if (d.x == 0 && d.y == 0) return kGlyphs[6];
  const float degrees = std::atan2(d.y, d.x) * engine::kRad2Deg;
  const int octant = static_cast<int>(std::lround(degrees / 45.0f));
  return kGlyphs[((octant % 8) + 8) % 8];
}

engine::Vec2 PetunjukKasir::edgePoint(engine::Vec2 d, engine::Vec2 size, Margins m) {
  if (d.x == 0 && d.y == 0) d = {0, -1};
  const engine::Vec2 centre = size * 0.5f;
  // How far the arrow may go from the centre each way; a screen too small for the margins
  // keeps it at the centre rather than past the other side.
  const float reachX = std::max(0.0f, d.x > 0 ? size.x - m.right - centre.x : centre.x - m.left);
  const float reachY = std::max(0.0f, d.y > 0 ? size.y - m.top - centre.y : centre.y - m.bottom);
  float t = std::numeric_limits<float>::infinity();
  if (d.x != 0) t = std::min(t, reachX / std::fabs(d.x));
  if (d.y != 0) t = std::min(t, reachY / std::fabs(d.y));
  return centre + d * t;
}

bool PetunjukKasir::shopperWaits() const {
  const Kasir* counter = kasir.get();
  if (!counter) return false;
  return std::any_of(counter->customersInKasir.begin(), counter->customersInKasir.end(),
                     [](const engine::Ref<CustomerAI>& c) { return static_cast<bool>(c); });
}

void PetunjukKasir::showArrow(bool shown) {
  if (engine::ui::Text* arrow = panah.get())
    if (arrow->gameObject().activeSelf() != shown) arrow->gameObject().setActive(shown);
}

bool PetunjukKasir::pointArrow() {
  engine::ui::Text* arrow = panah.get();
  const engine::GameObject* target = tujuan ? tujuan.get() : kasir ? &kasir->gameObject() : nullptr;
  const engine::Camera* camera = view::mainCamera(world());
  if (!arrow || !target || !camera) return false;
  const engine::ui::Canvas* canvas = engine::ui::canvasFrame(arrow->gameObject()).canvas;
  if (!canvas) return false;
  const engine::Vec2 size = canvas->size();
  if (size.x <= 0 || size.y <= 0) return false;
  const engine::ui::ViewPoint seen =
      engine::ui::worldToViewport(*camera, target->transform().position(), size.x / size.y);
  if (seen.inView()) return false;
  // In front, the way to the counter is where it would show on the screen. Behind, the
  // mirrored point flips up and down, so the arrow goes by the counter's place seen from
  // above instead: to the side it lies on, and down for behind.
  const engine::Vec2 d = seen.depth > 0
                             ? engine::Vec2{(seen.viewport.x - 0.5f) * size.x, (seen.viewport.y - 0.5f) * size.y}
                             : engine::Vec2{seen.local.x, seen.local.z};
  arrow->text = glyphFor(d);
  if (auto* widget = arrow->gameObject().getComponent<engine::ui::Widget>())
    widget->setAnchoredPosition(edgePoint(d, size, {jarakKiri, jarakKanan, jarakAtas, jarakBawah}));
  return true;
}

void PetunjukKasir::update() {
  Orvek_CanvasNotif* notif = Orvek_CanvasNotif::instance.get();
  engine::GameObject* panel = nullptr;
  if (notif && panelIndex >= 0 && static_cast<size_t>(panelIndex) < notif->ObjNotif.size())
    panel = notif->ObjNotif[static_cast<size_t>(panelIndex)].get();
  if (!panel || !kasir) {
    // Said once: the notice and the queue it is about are scene content.
    if (!reported_)
      engine::log::warning("PetunjukKasir: needs the counter and notification panel " +
                           engine::text::fromInt(panelIndex) + "; the arrow stays hidden.");
    reported_ = true;
    showArrow(false);
    return;
  }
  if (!panel->activeSelf()) tookDown_ = false;
  // A panel shrunk away is left active at (about) nothing: that is not up.
  constexpr float kVisibleScale = 0.05f;
  bool up = panel->activeSelf() && panel->transform().localScale().x > kVisibleScale && !tookDown_;
  const bool waits = shopperWaits();
  if (up && !waits) {
    notif->PopupCostum(panelIndex, false);
    tookDown_ = true;
    up = false;
  }
  showArrow(up && pointArrow());
}

}  // namespace game

// Designer fields.
RODADUA_COMPONENT(game::PetunjukKasir, "PetunjukKasir") {
  f.field("kasir", c.kasir);
  f.field("tujuan", c.tujuan);
  f.field("panah", c.panah);
  f.field("panelIndex", c.panelIndex);
  f.field("jarakKiri", c.jarakKiri);
  f.field("jarakKanan", c.jarakKanan);
  f.field("jarakAtas", c.jarakAtas);
  f.field("jarakBawah", c.jarakBawah);
}
