#include "game/core/orvek_canvas_notif.h"

#include "engine/core/failure.h"
#include "engine/core/world.h"
#include "engine/scene/fields.h"
#include "engine/tween/tween.h"

namespace game {

engine::Ref<Orvek_CanvasNotif> Orvek_CanvasNotif::instance;

void Orvek_CanvasNotif::awake() { instance = this; }

engine::GameObject& Orvek_CanvasNotif::panel(int id) { return *engine::at(ObjNotif, id); }

void Orvek_CanvasNotif::NotifCustom(int id) { startRoutine(MunculNotifKostum(id)); }

void Orvek_CanvasNotif::PopupCostum(int id, bool show) {
  if (show) {
    startRoutine(MunculPopupCostum(id));
    return;
  }
  // Only invisible: the panel stays active at zero scale.
  engine::GameObject& shrunk = panel(id);
  engine::tween::kill(shrunk);
  engine::tween::scaleTo(shrunk, engine::Vec3::zero(), kTweenSeconds).setEase(engine::tween::Ease::OutBack);
}

void Orvek_CanvasNotif::NotifCustomTutup(int id) { startRoutine(MunculNotifTutuoCostum(id)); }

engine::Routine Orvek_CanvasNotif::MunculNotifKostum(int id) { return popIn(id); }

engine::Routine Orvek_CanvasNotif::MunculPopupCostum(int id) { return popIn(id); }

void Orvek_CanvasNotif::hide(engine::GameObject& shown) {
  // One tween per panel: an older grow or shrink still running would otherwise keep writing
  // the scale of a panel that must start again from nothing.
  engine::tween::kill(shown);
  shown.setActive(false);
  shown.transform().setLocalScale(engine::Vec3::zero());
}

engine::Routine Orvek_CanvasNotif::popIn(int id) {
  hide(panel(id));
  // Hidden for one whole frame, so a panel popped in again visibly starts over.
  co_await engine::wait(0);
  // Looked up again: the panel object may have been removed while the frame passed.
  engine::GameObject& again = panel(id);
  engine::tween::kill(again);
  again.transform().setLocalScale(engine::Vec3::zero());
  again.setActive(true);
  engine::tween::scaleTo(again, engine::Vec3::one() * kShownScale, kTweenSeconds)
      .setEase(engine::tween::Ease::OutBack);
}

engine::Routine Orvek_CanvasNotif::MunculNotifTutuoCostum(int id) {
  hide(panel(id));
  co_return;
}

}  // namespace game

// Designer fields and the operations buttons may call.
RODADUA_COMPONENT(game::Orvek_CanvasNotif, "Orvek_CanvasNotif") {
  f.field("ObjNotif", c.ObjNotif);
  f.operation("NotifCustom", &game::Orvek_CanvasNotif::NotifCustom);
  f.operation("PopupCostum", &game::Orvek_CanvasNotif::PopupCostum);
  f.operation("NotifCustomTutup", &game::Orvek_CanvasNotif::NotifCustomTutup);
}
