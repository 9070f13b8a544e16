/*
 * Copies the bike's state into whichever widgets are set, every frame, and changes nothing on the
 * bike.
 */
#include "game/racing/bike_hud.h"

#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/fields.h"
#include "game/racing/ai_bike_control.h"

namespace game {

void BikeHud::update() {
  const AIBikeControl* b = bike.get();
  if (!b) return;
  if (engine::ui::Text* t = speedText.get()) t->text = std::to_string(static_cast<int>(std::lround(b->speed)));
  if (engine::ui::Text* t = gearText.get()) {
    // Neutral is tested first because a manual gearbox holds currentGear at 0 in both neutral and
    // reverse.
    std::string gear = b->NeutralGear ? "N" : b->currentGear == 0 ? "R" : std::to_string(b->currentGear);
    t->text = "Gigi " + gear;
  }
  // Text and bar share this clamped value, so they agree: 35 reads as 35% and scales the bar to
  // 0.35.
  const float reserve = engine::clamp(b->powerShift, 0, 100);
  if (engine::ui::Text* t = boostText.get())
    t->text = "Nitro " + std::to_string(static_cast<int>(std::lround(reserve))) + "%";
  if (engine::GameObject* bar = boostBar.get()) {
    engine::Vec3 s = bar->transform().localScale();
    bar->transform().setLocalScale({reserve / 100, s.y, s.z});
  }
}

}  // namespace game

RODADUA_COMPONENT(game::BikeHud, "BikeHud") {
  f.field("bike", c.bike);
  f.field("speedText", c.speedText);
  f.field("gearText", c.gearText);
  f.field("boostText", c.boostText);
  f.field("boostBar", c.boostBar);
}
