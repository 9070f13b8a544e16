#include "game/core/game_managers.h"
#include "game/core/sounds.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/media/audio_system.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/fields.h"
#include "engine/ui/graphic.h"
#include "game/core/keys.h"
#include "game/core/money.h"
#include "game/player/magnet.h"
#include "game/rewards/ad_hooks.h"

namespace game {

engine::Ref<GameManagers> GameManagers::instance;

namespace {
// Copies of the money-dropped effect clear themselves away after this long.
constexpr double kEffectLifetime = 5.0;
// Vertical gap between pickups dropped together.
constexpr float kPickupSpacing = 0.01f;
}  // namespace

void GameManagers::awake() {
  isShopOpen = false;
  if (instance && instance.get() != this) {
    world().destroy(gameObject());
    return;
  }
  instance = this;
}

void GameManagers::update() {
  // A duplicate lives on until the end of its first frame; it must not drive the HUD.
  if (instance.get() != this) return;
  UpdateMoneyDisplay();
}

void GameManagers::UpdateMoneyDisplay() {
  // Every widget is optional here: one left unset in the scene is reported once, and must
  // neither fail every frame nor stop `money` from following the store (the shop-area
  // spots compare prices with it).
  engine::GameObject* closedButton = btnStatusToko.size() > 0 ? btnStatusToko[0].get() : nullptr;
  engine::GameObject* openButton = btnStatusToko.size() > 1 ? btnStatusToko[1].get() : nullptr;
  if (!widgetsReported_ && (!closedButton || !openButton || !StatusToko || !moneyText)) {
    engine::log::warning("GameManagers: btnStatusToko needs two buttons, and StatusToko and moneyText a label each.");
    widgetsReported_ = true;
  }
  const bool open = isShopOpen;
  if (closedButton) closedButton->setActive(!open);
  if (openButton) openButton->setActive(open);
  if (StatusToko) StatusToko->text = open ? "Toko Buka" : "Toko Tutup";
  money = money::storedBalance(money);
  if (moneyText) moneyText->text = engine::text::fromInt(money);
}

void GameManagers::PlayAudio(int index) {
  if (index < 0 || static_cast<size_t>(index) >= audioClips.size()) {
    engine::log::error("Index audio tidak valid.");
    return;
  }
  engine::media::playClipAtPoint(world(), audioClips[static_cast<size_t>(index)], transform().position());
}

void GameManagers::UpdateMoney(int amount) {
  // Other parts write the stored balance directly; charging the mirror of the last frame
  // would undo a change they made earlier in this frame.
  money = money::storedBalance(money);
  // The sum saturates instead of wrapping: a wrapped sum would either be refused as
  // negative (a credit lost) or saved as a wrong balance.
  const long long wide = static_cast<long long>(money) + amount;
  if (wide < 0) return;
  money = money::saturatingAdd(money, amount);
  engine::Prefs::setInt(keys::PlayerMoney, money);
  UpdateMoneyDisplay();
  if (moneyText) moneyText->text = engine::text::fromInt(money);
  PlayAudio(amount >= 0 ? sound::kCoin : sound::kClick);
}

void GameManagers::AddMoney(int amount) {
  // No check against the caller's amount, but the balance itself stays within 0 and the
  // largest int either way.
  money = money::saturatingAdd(money::storedBalance(money), amount);
  engine::Prefs::setInt(keys::PlayerMoney, money);
  DropMoney(1);
}

void GameManagers::DropMoney(int amount) {
  const engine::Vec3 at = moneyDropLocation->transform().position();
  const engine::Quat rotation = moneyPrefab->transform().rotation();
  for (int i = 0; i < amount; ++i) {
    if (Magnet* magnet = Magnet::instance.get(); magnet && magnet->Particle.size() > 1) {
      if (engine::GameObject* effect = magnet->Particle[1].get()) {
        engine::GameObject& copy = world().instantiate(*effect, at, engine::Quat::identity());
        world().destroy(copy, kEffectLifetime);
      }
    }
    world().instantiate(*moneyPrefab, at + engine::Vec3::up() * (static_cast<float>(i) * kPickupSpacing),
                        rotation);
  }
}

void GameManagers::ToggleShopStatus() {
  isShopOpen = !isShopOpen;
  gateAnimator->setBool("buka", isShopOpen);
  gateAnimator->setBool("tutup", !isShopOpen);
}

void GameManagers::ShowNotification() { adhooks::showNotification(notificationShown); }

void GameManagers::RequestAd() { adhooks::requestAd(); }

}  // namespace game

// Designer fields and the operations buttons may call.
RODADUA_COMPONENT(game::GameManagers, "GameManagers") {
  f.field("money", c.money);
  f.field("moneyPrefab", c.moneyPrefab);
  f.field("moneyDropLocation", c.moneyDropLocation);
  f.field("audioClips", c.audioClips);
  f.field("source", c.source);
  f.field("moneyText", c.moneyText);
  f.field("StatusToko", c.StatusToko);
  f.field("Gerbang", c.Gerbang);
  f.field("gateAnimator", c.gateAnimator);
  f.field("btnStatusToko", c.btnStatusToko);
  f.operation("ToggleShopStatus", &game::GameManagers::ToggleShopStatus);
  f.operation("PlayAudio", &game::GameManagers::PlayAudio);
  f.operation("UpdateMoney", &game::GameManagers::UpdateMoney);
  f.operation("AddMoney", &game::GameManagers::AddMoney);
  f.operation("ShowNotification", &game::GameManagers::ShowNotification);
  f.operation("RequestAd", &game::GameManagers::RequestAd);
}
