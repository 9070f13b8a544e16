/*
 * Runs an oil request from the random draw to the fresh oil appearing on the bike, with ServiceJob
 * calling in through the overridden hooks. The optional record links the steps: the draw fills it,
 * the offer compares its number with the ID_OLI of the carried good, and showNewParts() takes from
 * it the object to reveal.
 */
#include "game/service/service_oli.h"

#include "engine/scene/fields.h"
#include "game/shopfloor/item.h"

namespace game {

const ServiceJob::Texts& ServiceOli::texts() const {
  static const Texts t{
      "Tidak ada oliii yang tersedia.",
      "Oliiii yang diperlukan tidak tersedia.",
      "Oliiii yang diperlukan tidak sesuai dengan yang dibawa oleh player. Tidak bisa melakukan servis.",
      "Oliiii yang dibawa tidak sesuai dengan yang diperlukan.",
  };
  return t;
}

std::optional<Oliiii> ServiceOli::CariOliiiiYangDiperlukan() { return drawFrom(daftarOliiii); }

void ServiceOli::TampilkanInfoOli(const Oliiii& oli) {
  // Label and picture are base-class fields that may be unset; each is tested on its own, so one
  // missing leaves the other working.
  if (engine::ui::Text* name = namaBanText.get()) name->text = oli.nama;
  engine::log::info(engine::text::fromInt(oli.IDOliiii));
  if (engine::ui::Image* picture = gambarBanImage.get()) picture->sprite = oli.gambar;
}

void ServiceOli::chooseRequiredPart() {
  if (daftarOliiii.empty()) {
    engine::log::error(texts().emptyList);
    return;
  }
  oliiiiYangDiperlukan = CariOliiiiYangDiperlukan();
  if (oliiiiYangDiperlukan) TampilkanInfoOli(*oliiiiYangDiperlukan);
  else engine::log::error(texts().missingPart);
}

bool ServiceOli::IsOliiiiSamaDenganYangDibawa(const Oliiii& oli) {
  return takeTopGood(&itemOli::ID_OLI, oli.IDOliiii, idOliiiiYangDibawa, false);
}

void ServiceOli::showNewParts() {
  // The record names the bike's fresh oil; showing it tells the player the job is done.
  if (engine::GameObject* oil = oliiiiYangDiperlukan->oliiii.get()) oil->setActive(true);
}

}  // namespace game

RODADUA_COMPONENT(game::ServiceOli, "ServiceOli") {
  f.field("daftarOliiii", c.daftarOliiii);
  game::ServiceJob::describeShared(f, c);
}
