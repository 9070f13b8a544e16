/*
 * Two stateless hooks over the notification canvas and the ad manager; the once-only flag belongs
 * to the caller, so clearing it lets the warning run again.
 */
#include "game/rewards/ad_hooks.h"

#include "engine/core/log.h"
#include "game/core/orvek_canvas_notif.h"
#include "game/rewards/ads_manager.h"

namespace game::adhooks {

namespace {
// The advertisement warning's panel on the notification canvas.
constexpr int kWarningPanel = 3;
}  // namespace

void showNotification(bool& shown) {
  if (shown) return;
  Orvek_CanvasNotif& canvas = *Orvek_CanvasNotif::instance;
  // The panel's routine is started on the canvas, not on the caller.
  canvas.startRoutine(canvas.MunculNotifKostum(kWarningPanel));
  engine::log::info("Iklan akan muncul dalam 1 menit");
  shown = true;
}

void requestAd() {
  AdsManager::instance->RequestAd();
  engine::log::info("Muncul iklan...");
}

}  // namespace game::adhooks
