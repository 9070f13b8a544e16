/*
 * Scales the turn by the frame time, so the speed does not depend on the frame rate: at 20 degrees
 * a second, a 0.5 second step turns 10 degrees.
 */
#include "game/garage/turntable.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/scene/fields.h"

namespace game {

void Turntable::update() {
  transform().rotate({0, degreesPerSecond * world().time().deltaTime, 0}, true);
}

}  // namespace game

// Designer fields of the turntable.
RODADUA_COMPONENT(game::Turntable, "Turntable") { f.field("degreesPerSecond", c.degreesPerSecond); }
