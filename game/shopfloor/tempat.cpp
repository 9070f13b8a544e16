#include "game/shopfloor/tempat.h"

#include "engine/core/failure.h"
#include "engine/scene/fields.h"

namespace game {

void Tempat::showBought() const {
  // Checked access: an area listed with fewer than three looks is a scene error and stops
  // the caller with a logged failure rather than reading past the list.
  engine::at(Meja, kBoughtLook)->setActive(true);
  engine::at(Meja, kForSaleLook)->setActive(false);
  engine::at(Meja, kExtraLook)->setActive(false);
}

void Tempat::fields(engine::scene::Fields& f) {
  f.field("IDTempat", IDTempat);
  f.field("NamaTempat", NamaTempat);
  f.field("Meja", Meja);
  f.field("HargaTempat", HargaTempat);
}

}  // namespace game
