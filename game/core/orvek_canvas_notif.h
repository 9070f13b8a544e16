#pragma once
// The notification canvas: designer-built panels (offers, warnings, the not-enough-money
// notice, claim-code results) that any component pops in, shrinks away or closes by index.
// A popped-in panel is hidden for one frame, then grows to scale 5 with a slight overshoot.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace game {

class Orvek_CanvasNotif : public engine::Behaviour<Orvek_CanvasNotif> {
 public:
  // The canvas every component raises panels through; the latest one created.
  static engine::Ref<Orvek_CanvasNotif> instance;
  // Uniform scale of a shown panel.
  static constexpr float kShownScale = 5;
  // Seconds of the grow and shrink tweens.
  static constexpr float kTweenSeconds = 0.5f;

  // The panels, by index: 0 area offer, 1 not enough money, 2 shopper waiting at the
  // cashier, 3 advertisement warning, 4 claim code accepted, 5 claim code refused.
  std::vector<engine::ObjectRef> ObjNotif;

  // Claims `instance`.
  void awake() override;

  // Pops panel `id` in.
  void NotifCustom(int id);
  // Pops panel `id` in (`show`) or shrinks it away to zero scale, leaving it active.
  void PopupCostum(int id, bool show);
  // Closes panel `id` at once (bound to the panels' close controls).
  void NotifCustomTutup(int id);

  // The pop-in behind NotifCustom: hide, wait a frame, grow.
  engine::Routine MunculNotifKostum(int id);
  // The pop-in behind PopupCostum(id, true); the same steps.
  engine::Routine MunculPopupCostum(int id);
  // The close behind NotifCustomTutup.
  engine::Routine MunculNotifTutuoCostum(int id);

 private:
  engine::GameObject& panel(int id);
  // Deactivates a panel at zero scale and stops its tweens.
  static void hide(engine::GameObject& shown);
  engine::Routine popIn(int id);
};

}  // namespace game
