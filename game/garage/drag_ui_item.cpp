/*
 * Turns one drag gesture into a moving menu entry, an optional preview in the world and possibly a
 * new object. The start records the home position; the beginning of a drag records where the entry
 * and the pointer were, and each later move is measured from those two points. The end starts the
 * glide home, removes the preview, then casts the ray that decides whether CreateObject runs.
 * Being disabled while a preview is alive tidies up without dropping anything.
 */
#include "game/garage/drag_ui_item.h"

#include <optional>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/fields.h"
#include "game/garage/screen_ray.h"

namespace game {

namespace {
float aspectOf(const engine::ui::PointerEvent& e) {
  // A canvas of zero height counts as square, which avoids dividing by zero.
  return e.canvasSize.y > 0 ? e.canvasSize.x / e.canvasSize.y : 1.0f;
}

std::optional<engine::Vec2> pointerInCanvas(const engine::Ref<engine::ui::Widget>& canvas,
                                            const engine::ui::PointerEvent& e) {
  return engine::ui::canvasToLocal(canvas->gameObject(), e.position);
}
}  // namespace

void DragUIItem::start() {
  const engine::Vec3 p = UIDragElement->transform().localPosition();
  mOriginalPosition = {p.x, p.y};
}

void DragUIItem::onBeginDrag(const engine::ui::PointerEvent& e) {
  mOriginalPanelLocalPosition = UIDragElement->transform().localPosition();
  if (std::optional<engine::Vec2> p = pointerInCanvas(Canvas, e)) mOriginalLocalPointerPosition = *p;
  if (engine::GameObject* preview = PreviewPrefab.get()) {
    // Spawned anywhere: the move that follows at once puts it under the finger.
    previewInstance = &world().instantiate(*preview, mOriginalPanelLocalPosition, engine::Quat::identity());
  }
}

void DragUIItem::onDrag(const engine::ui::PointerEvent& e) {
  std::optional<engine::Vec2> p = pointerInCanvas(Canvas, e);
  if (!p) return;
  // Measured from the grab point, so the entry keeps its distance from the finger instead of
  // jumping to it: grabbed at (100, 50) with the pointer now at (130, 40), it sits (30, -10) from
  // where it began.
  const engine::Vec2 moved = *p - mOriginalLocalPointerPosition;
  UIDragElement->transform().setLocalPosition({mOriginalPanelLocalPosition.x + moved.x,
                                               mOriginalPanelLocalPosition.y + moved.y,
                                               mOriginalPanelLocalPosition.z});
  engine::GameObject* preview = previewInstance.get();
  if (!preview) return;
  if (engine::Camera* camera = view::mainCamera(world()))
    preview->transform().setPosition(view::screenToWorldPoint(*camera, e.viewport(), aspectOf(e), kPreviewDepth));
}

void DragUIItem::onEndDrag(const engine::ui::PointerEvent& e) {
  startRoutine(Coroutine_MoveUIElement(UIDragElement, mOriginalPosition, kReturnSeconds));
  if (engine::GameObject* preview = previewInstance.get()) world().destroy(*preview);
  // Cleared so that a later onDisable doesn't take this finished drag for one still running.
  previewInstance.reset();
  engine::Camera* camera = view::mainCamera(world());
  if (!camera) return;
  const view::Ray ray = view::screenPointToRay(*camera, e.viewport(), aspectOf(e));
  engine::RaycastHit hit;
  if (world().system<engine::PhysicsWorld>().raycast(ray.origin, ray.direction, hit, kDropReach))
    CreateObject(hit.point);
}

void DragUIItem::onDisable() {
  engine::GameObject* preview = previewInstance.get();
  if (!preview) return;
  world().destroy(*preview);
  previewInstance.reset();
  if (engine::ui::Widget* w = UIDragElement.get())
    w->transform().setLocalPosition({mOriginalPosition.x, mOriginalPosition.y, 0});
}

void DragUIItem::CreateObject(engine::Vec3 position) {
  engine::GameObject* prefab = PrefabToInstantiate.get();
  if (!prefab) {
    engine::log::info("No prefab to instantiate");
    return;
  }
  world().instantiate(*prefab, position, engine::Quat::identity());
}

engine::Routine DragUIItem::Coroutine_MoveUIElement(engine::Ref<engine::ui::Widget> r,
                                                    engine::Vec2 targetPosition, double duration) {
  engine::Vec3 from = r->transform().localPosition();
  const engine::Vec2 start{from.x, from.y};
  double elapsed = 0;
  while (true) {
    co_await engine::endOfFrame();
    // Tested before the division, so a duration of zero goes straight to the target. With 0.5
    // seconds and frames of 0.2, the steps land at 0, 0.4 and 0.8 of the way, and the line after
    // the loop places the entry exactly.
    if (elapsed >= duration) break;
    const float t = engine::clamp01(static_cast<float>(elapsed / duration));
    const engine::Vec2 at = start + (targetPosition - start) * t;
    r->transform().setLocalPosition({at.x, at.y, 0});
    elapsed += world().time().deltaTime;
  }
  r->transform().setLocalPosition({targetPosition.x, targetPosition.y, 0});
}

}  // namespace game

// Designer fields of a draggable menu entry.
RODADUA_COMPONENT(game::DragUIItem, "DragUIItem") {
  f.field("PrefabToInstantiate", c.PrefabToInstantiate);
  f.field("PreviewPrefab", c.PreviewPrefab);
  f.field("UIDragElement", c.UIDragElement);
  f.field("Canvas", c.Canvas);
}
