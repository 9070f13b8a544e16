/*
 * Binds each part record's members to named scene fields; the three records share a name and a
 * picture, and differ in their number and in the bike objects they refer to.
 */
#include "game/service/part_records.h"

#include "engine/scene/fields.h"

namespace game {

void Ban::fields(engine::scene::Fields& f) {
  f.field("IDban", IDban);
  f.field("nama", nama);
  f.field("banDepan", banDepan);
  f.field("banBelakang", banBelakang);
  f.field("gambar", gambar);
}

void Knalpot::fields(engine::scene::Fields& f) {
  f.field("IDKnalpot", IDKnalpot);
  f.field("nama", nama);
  f.field("knalpot", knalpot);
  f.field("gambar", gambar);
}

void Oliiii::fields(engine::scene::Fields& f) {
  f.field("IDOliiii", IDOliiii);
  f.field("nama", nama);
  f.field("oliiii", oliiii);
  f.field("gambar", gambar);
}

}  // namespace game
