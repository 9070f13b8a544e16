#include "game/shopfloor/tempat.h"

#include "engine/scene/fields.h"

namespace game {

void Tempat::showBought() const {
  // An area listed with fewer looks is a scene error, reported once when the registry starts;
  // the registry replays the list every frame, so failing here would repeat it every frame
  // and leave the areas after it in their for-sale look.
  if (engine::GameObject* bought = look(kBoughtLook)) bought->setActive(true);
  if (engine::GameObject* forSale = look(kForSaleLook)) forSale->setActive(false);
  if (engine::GameObject* extra = look(kExtraLook)) extra->setActive(false);
}

engine::GameObject* Tempat::look(int element) const {
  if (element < 0 || static_cast<size_t>(element) >= Meja.size()) return nullptr;
  return Meja[static_cast<size_t>(element)].get();
}

bool Tempat::hasAllLooks() const { return look(kBoughtLook) && look(kForSaleLook) && look(kExtraLook); }

void Tempat::fields(engine::scene::Fields& f) {
  f.field("IDTempat", IDTempat);
  f.field("NamaTempat", NamaTempat);
  f.field("Meja", Meja);
  f.field("HargaTempat", HargaTempat);
}

}  // namespace game
