#include "game/shoppers/kasir.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/fields.h"
#include "game/core/game_managers.h"
#include "game/core/orvek_canvas_notif.h"
#include "game/shoppers/customer_ai.h"

namespace game {

namespace {
// A list entry stands for the shopper it was made from. Entries are told apart by life
// token, not address: the next shopper may be given a gone shopper's memory.
bool same(const engine::Ref<CustomerAI>& entry, const engine::Ref<CustomerAI>& customer) {
  return customer.lifeToken() && entry.lifeToken() == customer.lifeToken();
}
}  // namespace

void Kasir::start() {
  if (engine::ui::Text* label = countdownText.get()) label->text.clear();
}

bool Kasir::isListed(const engine::Ref<CustomerAI>& customer) const {
  return std::any_of(customersInKasir.begin(), customersInKasir.end(),
                     [&customer](const engine::Ref<CustomerAI>& e) { return same(e, customer); });
}

void Kasir::unlist(const engine::Ref<CustomerAI>& customer) {
  auto it = std::find_if(customersInKasir.begin(), customersInKasir.end(),
                         [&customer](const engine::Ref<CustomerAI>& e) { return same(e, customer); });
  if (it != customersInKasir.end()) customersInKasir.erase(it);
}

void Kasir::logCount() {
  engine::log::info("Jumlah Pelanggan di dalam Collider: " +
                    engine::text::fromInt(static_cast<long long>(customersInKasir.size())));
}

void Kasir::AddCustomerToKasir(CustomerAI& customer) {
  if (isListed(&customer)) return;
  customersInKasir.emplace_back(customer);
  engine::log::info("Pelanggan ditambahkan ke dalam daftar.");
  logCount();
}

void Kasir::RemoveCustomerFromKasir(CustomerAI& customer) {
  if (!isListed(&customer)) return;
  unlist(&customer);
  engine::log::info("Pelanggan dihapus dari daftar.");
  logCount();
}

void Kasir::Forget(CustomerAI& customer) { unlist(&customer); }

void Kasir::onTriggerStay(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (object.compareTag("Player")) {
    playerArrived = true;
    popup(false);
    return;
  }
  if (!object.compareTag("Customer")) return;
  CustomerAI* customer = object.getComponent<CustomerAI>();
  // Money comes only with a good: a shopper with empty hands is not served, alerts nobody
  // and cannot get angry here.
  if (!customer || !customer->HasPickedItem()) return;
  if (playerArrived) {
    startRoutine(customer->WaitAndDestroy(kServeDelay));
    engine::Ref<CustomerAI> served(customer);
    engine::Ref<Kasir> self(this);
    startRoutine(DelayedAction(kServeDelay, [self, served] {
      if (Kasir* kasir = self.get()) kasir->DestroyCustomer(served);
    }));
  } else if (popupTriggered) {
    scheduleAngerCheck(*customer);
  } else {
    playSound(kAlertSound);
    DelayedPopupCostum();
    popupTriggered = true;
    if (!isListed(customer)) customersInKasir.emplace_back(*customer);
    engine::log::info("Customer added to the list.");
    scheduleAngerCheck(*customer);
  }
}

void Kasir::onTriggerExit(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (object.compareTag("Player")) {
    popupTriggered = false;
    playerArrived = false;
    popup(false);
    return;
  }
  if (!object.compareTag("Customer")) return;
  if (CustomerAI* customer = object.getComponent<CustomerAI>()) unlist(customer);
}

void Kasir::scheduleAngerCheck(CustomerAI& customer) {
  engine::Ref<CustomerAI> waiting(customer);
  // The check holds a reference: it may fall due after the shopper is gone.
  startRoutine(DelayedAction(kAngerDelay, [this, waiting] { angerCheck(waiting); }));
}

void Kasir::angerCheck(const engine::Ref<CustomerAI>& customer) {
  // Shoppers unlist themselves when removed; an entry whose shopper is gone all the same
  // (a cashier on an inactive object misses the call) must not anger the ones still here.
  std::erase_if(customersInKasir, [](const engine::Ref<CustomerAI>& e) { return !e; });
  if (!customer || !isListed(customer)) return;
  engine::log::info("Customers became angry!");
  // The removals scheduled here change the list only when they fall due.
  for (size_t i = 0; i < customersInKasir.size(); ++i) {
    CustomerAI* s = customersInKasir[i].get();
    if (!s || !s->EmotMarah || !s->isInQueue) continue;
    engine::log::info("Customer is angry");
    s->EmotMarah->setActive(true);
    engine::Ref<CustomerAI> angry(s);
    engine::Ref<Kasir> self(this);
    startRoutine(DelayedAction(kAngryLeaveDelay, [self, angry] {
      if (Kasir* kasir = self.get()) kasir->DestroyCustomer(angry);
    }));
  }
}

void Kasir::DestroyCustomer(engine::Ref<CustomerAI> customerAI) {
  CustomerAI* customer = customerAI.get();
  if (!customer) return;
  playSound(kLeaveSound);
  world().destroy(customer->gameObject());
  unlist(customer);
}

engine::Routine Kasir::DelayedAction(float delayTime, std::function<void()> action) {
  co_await engine::wait(delayTime);
  if (action) action();
}

void Kasir::DelayedPopupCostum() { popup(true); }

void Kasir::popup(bool show) {
  // Without a notification canvas the counter still works; only the pop-up is missing.
  if (Orvek_CanvasNotif* notif = Orvek_CanvasNotif::instance.get()) notif->PopupCostum(kPopupPanel, show);
}

void Kasir::playSound(int index) {
  if (GameManagers* manager = GameManagers::instance.get()) manager->PlayAudio(index);
}

}  // namespace game

RODADUA_COMPONENT(game::Kasir, "Kasir") {
  f.field("popupTriggered", c.popupTriggered);
  f.field("playerArrived", c.playerArrived);
  f.field("countdownText", c.countdownText);
  f.operation("DelayedPopupCostum", &game::Kasir::DelayedPopupCostum);
}
