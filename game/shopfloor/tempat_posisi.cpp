#include "game/shopfloor/tempat_posisi.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/media/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "game/core/game_managers.h"
#include "game/core/keys.h"
#include "game/core/money.h"
#include "game/core/sounds.h"
#include "game/core/text_fit.h"
#include "game/core/orvek_canvas_notif.h"
#include "game/shopfloor/tempat_expand.h"

namespace game {

namespace {
constexpr int kPanelOffer = 0;
constexpr int kPanelNotEnoughMoney = 1;
constexpr const char* kPlayerTag = "Player";
// The smallest a tag's text is shrunk to, as a share of its designed size.
constexpr float kSmallestShare = 0.5f;
}  // namespace

void PosisiTempat::start() {
  for (const engine::ObjectRef& effect : Particle)
    if (effect)
      if (auto* ps = effect->getComponent<engine::media::ParticleSystem>()) ps->stop();
  expandTempat = world().findComponent<ExpandTempat>();
  const Tempat* area = expandTempat ? expandTempat->FindTempatByID(IDTempat) : nullptr;
  // A spot that sells no area shows a blank tag rather than a price nobody charges. A long
  // name is shrunk to its tag rather than spilling out of it.
  if (engine::ui::Text* name = labelNama.get())
    text_fit::showFitted(*name, area ? area->NamaTempat : "", name->fontSize, name->fontSize * kSmallestShare);
  if (engine::ui::Text* price = labelHarga.get())
    text_fit::showFitted(*price, area ? hargaText(area->HargaTempat) : "", price->fontSize,
                         price->fontSize * kSmallestShare);
}

std::string PosisiTempat::hargaText(int price) { return engine::text::fromInt(price) + " koin"; }

std::string PosisiTempat::tawaranText(const Tempat& area) {
  return "Beli " + area.NamaTempat + "?\n" + hargaText(area.HargaTempat);
}

void PosisiTempat::onTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().compareTag(kPlayerTag)) return;
  engine::log::info(engine::text::fromInt(IDTempat));
  const Tempat* area = expandTempat->FindTempatByID(IDTempat);
  IDTempats = IDTempat;
  engine::Prefs::setInt(keys::IDTempats, IDTempats);
  if (!area) {
    engine::log::info("ID Tempat tidak valid.");
    return;
  }
  if (GameManagers::instance->money >= area->HargaTempat) {
    if (engine::ui::Text* offer = teksTawaran.get()) offer->text = tawaranText(*area);
    Orvek_CanvasNotif::instance->NotifCustom(kPanelOffer);
  } else {
    refuse(tooPoor(*area));
  }
}

void PosisiTempat::onTriggerExit(engine::Collider& other) {
  if (!other.gameObject().compareTag(kPlayerTag)) return;
  IDTempats = engine::Prefs::getInt(keys::IDTempats, 0);
  // The offer is what stepping on raised; walking away withdraws it, so its buy control
  // cannot be pressed from elsewhere on the floor. The not-enough-money notice keeps its
  // own close control.
  Orvek_CanvasNotif::instance->PopupCostum(kPanelOffer, false);
}

void PosisiTempat::refuse(const std::string& reason) {
  GameManagers::instance->PlayAudio(sound::kRefused);
  Orvek_CanvasNotif::instance->NotifCustom(kPanelNotEnoughMoney);
  engine::log::info(reason);
}

std::string PosisiTempat::tooPoor(const Tempat& area) {
  return "Uang player tidak cukup untuk membeli tempat " + area.NamaTempat;
}

void PosisiTempat::FungsiBeliMeja() {
  GameManagers& manager = *GameManagers::instance;
  IDTempats = engine::Prefs::getInt(keys::IDTempats, 0);
  const Tempat* found = expandTempat->FindTempatByID(IDTempats);
  if (!found) {
    manager.PlayAudio(sound::kSuccess);
    return;
  }
  const Tempat& area = *found;
  // The offer may have been raised long before the control is pressed (money spent in the
  // meantime), or for an area bought since: both are tested again here, so an area is never
  // granted without being paid for.
  const int balance = money::storedBalance(manager.money);
  const std::string saved = engine::Prefs::getString(keys::SavedIDTempat);
  if (keys::tempatListHas(saved, IDTempats)) {
    refuse("Tempat " + area.NamaTempat + " sudah dibeli.");
    return;
  }
  if (balance < area.HargaTempat) {
    refuse(tooPoor(area));
    return;
  }
  manager.PlayAudio(sound::kSuccess);
  area.showBought();
  playEffect(IDTempats);
  manager.UpdateMoney(-area.HargaTempat);
  engine::log::info("Tempat " + area.NamaTempat + " dengan ID " + engine::text::fromInt(IDTempats) +
                    " berhasil dibeli!");
  IDTempats = engine::Prefs::getInt(keys::IDTempats, 0);
  engine::Prefs::setString(keys::SavedIDTempat, keys::appendTempat(saved, IDTempats));
  engine::Prefs::flush();
}

void PosisiTempat::DisableMeja2() {
  playEffect(IDTempats);
  IDTempats = engine::Prefs::getInt(keys::IDTempats, 0);
  if (const Tempat* area = expandTempat->FindTempatByID(IDTempats))
    if (engine::GameObject* extra = area->look(Tempat::kExtraLook)) extra->setActive(false);
}

void PosisiTempat::playEffect(int index) {
  // A missing effect is a scene error worth a line, but it must not stop a purchase half
  // way: the looks already switched and the area would be neither paid for nor saved.
  const engine::GameObject* holder =
      index >= 0 && static_cast<size_t>(index) < Particle.size() ? Particle[static_cast<size_t>(index)].get() : nullptr;
  auto* effect = holder ? holder->getComponent<engine::media::ParticleSystem>() : nullptr;
  if (!effect) {
    engine::log::error("PosisiTempat: no celebration effect for area " + engine::text::fromInt(index) + ".");
    return;
  }
  effect->play();
}

}  // namespace game

// Designer fields and the operations buttons may call.
RODADUA_COMPONENT(game::PosisiTempat, "PosisiTempat") {
  f.field("IDTempat", c.IDTempat);
  f.field("IDTempats", c.IDTempats);
  f.field("Particle", c.Particle);
  f.field("labelNama", c.labelNama);
  f.field("labelHarga", c.labelHarga);
  f.field("teksTawaran", c.teksTawaran);
  f.operation("FungsiBeliMeja", &game::PosisiTempat::FungsiBeliMeja);
  f.operation("DisableMeja2", &game::PosisiTempat::DisableMeja2);
}
