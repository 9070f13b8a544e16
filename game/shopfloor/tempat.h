#pragma once
// One shop area as the level designer lists it in ExpandTempat: its number, its name, the
// looks it switches between and its price.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine::scene {
class Fields;
}

namespace game {

struct Tempat {
  // Element of `Meja` shown once the area is bought.
  static constexpr int kBoughtLook = 0;
  // Element hidden once bought: the for-sale look.
  static constexpr int kForSaleLook = 1;
  // Element hidden once bought; area 6 shows it again when areas 0, 1, 4 and 5 are bought.
  static constexpr int kExtraLook = 2;

  // The area number (unique; lookups take the first match).
  int IDTempat = 0;
  // The area's name, used in log lines.
  std::string NamaTempat;
  // The looks, at least three (see the element numbers above).
  std::vector<engine::ObjectRef> Meja;
  // Price in coins.
  int HargaTempat = 0;

  // Shows the bought look and hides the other two; looks missing from `Meja` are passed over.
  void showBought() const;
  // Element `element` of `Meja`, or nullptr when the list is shorter or the object is gone.
  engine::GameObject* look(int element) const;
  // True when all three looks are set.
  bool hasAllLooks() const;
  // The record's designer fields, for the scene files.
  void fields(engine::scene::Fields& f);
};

}  // namespace game
