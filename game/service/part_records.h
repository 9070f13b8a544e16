#pragma once
// The parts a service customer may ask for, as the level designer lists them on the bike:
// the part number matched against a carried good, the name and picture shown on the bike,
// and the bike's own objects that a completed job shows.
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine::scene {
class Fields;
}

namespace game {

// A pair of tyres.
struct Ban {
  // Part number, matched against a tyre's `Item.ID_BAN`.
  int IDban = 0;
  // Display name.
  std::string nama;
  // The new front tyre on the bike.
  engine::ObjectRef banDepan;
  // The new rear tyre on the bike.
  engine::ObjectRef banBelakang;
  // Picture name.
  std::string gambar;
  // Designer fields in scene files.
  void fields(engine::scene::Fields& f);
};

// An exhaust.
struct Knalpot {
  // Part number, matched against an exhaust's `ItemKnalpot.ID_KNALPOT`.
  int IDKnalpot = 0;
  // Display name.
  std::string nama;
  // The new exhaust on the bike.
  engine::ObjectRef knalpot;
  // Picture name.
  std::string gambar;
  // Designer fields in scene files.
  void fields(engine::scene::Fields& f);
};

// An oil change.
struct Oliiii {
  // Part number, matched against an oil's `itemOli.ID_OLI`.
  int IDOliiii = 0;
  // Display name.
  std::string nama;
  // The fresh oil shown on the bike once the job is done.
  engine::ObjectRef oliiii;
  // Picture name.
  std::string gambar;
  // Designer fields in scene files.
  void fields(engine::scene::Fields& f);
};

}  // namespace game
