#include "game/garage/motor_data.h"

#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"

namespace game {

bool MotorData::ownedInSettings() const {
  // A free motorbike never needs its key: a fresh installation owns it.
  return harga == 0 || engine::Prefs::getInt(name, 0) != 0;
}

void MotorData::fields(engine::scene::Fields& f) {
  f.field("name", name);
  f.field("harga", harga);
}

}  // namespace game
