/*
 * Draws one exhaust at random from the list, shows it as the request and compares the goods the
 * player offers with it, leaving the draw and the stack handling to ServiceJob. The drawn record
 * is the shared state: chooseRequiredPart() must have filled it before an exhaust is offered or
 * the new part shown, because those steps read it directly.
 */
#include "game/service/service_knalpot.h"

#include "engine/scene/fields.h"
#include "game/shopfloor/item.h"

namespace game {

const ServiceJob::Texts& ServiceKnalpot::texts() const {
  static const Texts t{
      "Tidak ada knalpot yang tersedia.",
      "Knalpot yang diperlukan tidak tersedia.",
      "Knalpot yang diperlukan tidak sesuai dengan yang dibawa oleh player. Tidak bisa melakukan servis.",
      "Knalpot yang dibawa tidak sesuai dengan yang diperlukan.",
  };
  return t;
}

std::optional<Knalpot> ServiceKnalpot::CariKnalpotYangDiperlukan() { return drawFrom(daftarKnalpot); }

void ServiceKnalpot::TampilkanInfoKnalpot(const Knalpot& knalpot) {
  if (engine::ui::Text* name = namaBanText.get()) name->text = knalpot.nama;
  engine::log::info(engine::text::fromInt(knalpot.IDKnalpot));
  if (engine::ui::Image* picture = gambarBanImage.get()) picture->sprite = knalpot.gambar;
}

void ServiceKnalpot::chooseRequiredPart() {
  // An empty list returns before the draw, so the optional stays as it was, and at start-up that
  // is empty.
  if (daftarKnalpot.empty()) {
    engine::log::error(texts().emptyList);
    return;
  }
  knalpotYangDiperlukan = CariKnalpotYangDiperlukan();
  if (knalpotYangDiperlukan) TampilkanInfoKnalpot(*knalpotYangDiperlukan);
  else engine::log::error(texts().missingPart);
}

// The offered number ends up in idKnalpotYangDibawa, which offeredNumber() then reports.
bool ServiceKnalpot::IsKnalpotSamaDenganYangDibawa(const Knalpot& knalpot) {
  // An empty stack is refused quietly here; ServiceMotor still logs the refusal.
  return takeTopGood(&ItemKnalpot::ID_KNALPOT, knalpot.IDKnalpot, idKnalpotYangDibawa, false);
}

void ServiceKnalpot::showNewParts() {
  if (engine::GameObject* pipe = knalpotYangDiperlukan->knalpot.get()) pipe->setActive(true);
}

}  // namespace game

RODADUA_COMPONENT(game::ServiceKnalpot, "ServiceKnalpot") {
  f.field("daftarKnalpot", c.daftarKnalpot);
  game::ServiceJob::describeShared(f, c);
}
