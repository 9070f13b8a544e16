/*
 * Turns the saved list of bought area numbers into what the scene shows. Start and update both go
 * through CheckIDTempat, which reads the list afresh on each call, so a purchase saved elsewhere
 * is picked up by the next frame's replay. Once the four-area condition holds, the reveal runs and
 * update stops replaying.
 */
#include "game/shopfloor/tempat_expand.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "game/core/keys.h"

namespace game {

void ExpandTempat::start() {
  for (const Tempat& area : tempatList)
    if (!area.hasAllLooks())
      engine::log::warning("ExpandTempat: area " + engine::text::fromInt(area.IDTempat) +
                           " needs three looks in Meja; the missing ones are passed over.");
  CheckIDTempat();
}

void ExpandTempat::update() {
  if (!IDterpenuhi && !DoSomethingCalled) CheckIDTempat();
}

void ExpandTempat::CheckIDTempat() {
  // With nothing saved yet, IDterpenuhi keeps its current value.
  if (!engine::Prefs::hasKey(keys::SavedIDTempat)) return;
  bool has0 = false, has1 = false, has4 = false, has5 = false;
  for (int id : keys::parseTempatList(engine::Prefs::getString(keys::SavedIDTempat))) {
    if (const Tempat* area = FindTempatByID(id)) area->showBought();
    // A number naming no area still counts toward the four-area condition.
    has0 = has0 || id == 0;
    has1 = has1 || id == 1;
    has4 = has4 || id == 4;
    has5 = has5 || id == 5;
  }
  IDterpenuhi = has0 && has1 && has4 && has5;
  // Must follow the loop: showBought hides the extra look, so a saved area 6 would otherwise lose
  // the reveal. Saved 0, 1 and 4 do nothing here; adding 5 triggers it.
  if (IDterpenuhi) DoSomethingAfterIDMet(true, true, true, true);
}

// The pointer leads into tempatList, so resizing that list invalidates it.
Tempat* ExpandTempat::FindTempatByID(int id) {
  for (Tempat& area : tempatList)
    if (area.IDTempat == id) return &area;
  return nullptr;
}

void ExpandTempat::DoSomethingAfterIDMet(bool contains0, bool contains1, bool contains4,
                                         bool contains5) {
  const bool all = contains0 && contains1 && contains4 && contains5;
  for (const Tempat& area : tempatList)
    if (all && area.IDTempat == kRevealedArea)
      if (engine::GameObject* extra = area.look(Tempat::kExtraLook)) extra->setActive(true);
  // Set even when a flag is false or no area matched.
  DoSomethingCalled = true;
}

}  // namespace game

// Designer fields and the operations buttons may call.
RODADUA_COMPONENT(game::ExpandTempat, "ExpandTempat") {
  f.field("tempatList", c.tempatList);
  f.field("IDterpenuhi", c.IDterpenuhi);
  f.operation("CheckIDTempat", &game::ExpandTempat::CheckIDTempat);
}
