/*
 * Draws one tyre record, shows its name and picture, and has an offered tyre compared with it by
 * part number. A single record covers both wheels, so one number stands for the front and the rear
 * tyre alike. The draw must have succeeded before the offer and reveal steps run, as they read the
 * record directly.
 */
#include "game/service/service_motor_ban.h"

#include "engine/scene/fields.h"
#include "game/shopfloor/item.h"

namespace game {

const ServiceJob::Texts& ServiceMotorBan::texts() const {
  // Filled by position, so the strings must keep the order in which Texts declares its members.
  static const Texts t{
      "Tidak ada ban yang tersedia.",
      "Ban yang diperlukan tidak tersedia.",
      "Ban yang diperlukan tidak sesuai dengan yang dibawa oleh player. Tidak bisa melakukan servis.",
      "Ban yang dibawa tidak sesuai dengan yang diperlukan.",
  };
  return t;
}

std::optional<Ban> ServiceMotorBan::CariBanYangDiperlukan() { return drawFrom(daftarBan); }

void ServiceMotorBan::TampilkanInfoBan(const Ban& ban) {
  if (engine::ui::Text* name = namaBanText.get()) name->text = ban.nama;
  engine::log::info(engine::text::fromInt(ban.IDban));
  if (engine::ui::Image* picture = gambarBanImage.get()) picture->sprite = ban.gambar;
}

void ServiceMotorBan::chooseRequiredPart() {
  if (daftarBan.empty()) {
    engine::log::error(texts().emptyList);
    return;
  }
  banYangDiperlukan = CariBanYangDiperlukan();
  if (banYangDiperlukan) TampilkanInfoBan(*banYangDiperlukan);
  else engine::log::error(texts().missingPart);
}

bool ServiceMotorBan::IsBanSamaDenganYangDibawa(const Ban& ban) {
  return takeTopGood(&Item::ID_BAN, ban.IDban, idBanYangDibawa, true);
}

void ServiceMotorBan::showNewParts() {
  // Each wheel is looked up separately, so a record with only one of them set still shows that
  // one.
  if (engine::GameObject* front = banYangDiperlukan->banDepan.get()) front->setActive(true);
  if (engine::GameObject* rear = banYangDiperlukan->banBelakang.get()) rear->setActive(true);
}

}  // namespace game

RODADUA_COMPONENT(game::ServiceMotorBan, "ServiceMotorBan") {
  f.field("daftarBan", c.daftarBan);
  game::ServiceJob::describeShared(f, c);
}
