#pragma once
// The cashier counter: a trigger zone tagged "KASIR". With the player in it every shopper
// in it is served and pays a second later; a shopper arriving while the player is away
// sounds the alert and raises the cashier pop-up, and one still registered ten seconds
// later makes the queue angry: angry shoppers leave unpaid twelve seconds after that.
#include <functional>
#include <vector>

#include "game/core/sounds.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"

namespace engine {
class Collider;
}

namespace game {

class CustomerAI;

class Kasir final : public engine::Behaviour<Kasir> {
 public:
  // Seconds from serving to payment.
  static constexpr float kServeDelay = 1.0f;
  // Seconds an unattended shopper may stay registered before the queue gets angry.
  static constexpr float kAngerDelay = 10.0f;
  // Seconds from getting angry to leaving unpaid.
  static constexpr float kAngryLeaveDelay = 12.0f;
  // The notification panel that tells the player a shopper waits at the cashier.
  static constexpr int kPopupPanel = 2;
  // Game-manager sounds: the alert, and a shopper leaving.
  static constexpr int kAlertSound = sound::kCashierAlert;
  static constexpr int kLeaveSound = sound::kCoin;

  // The unattended-arrival alert was given; cleared when the player leaves the zone.
  bool popupTriggered = false;
  // The player stands at the counter.
  bool playerArrived = false;
  // Shoppers registered at the counter, in order of registration, each once.
  std::vector<engine::Ref<CustomerAI>> customersInKasir;
  // Emptied at start; nothing else writes it.
  engine::Ref<engine::ui::Text> countdownText;

  // Empties the countdown label.
  void start() override;
  // The player attends; shoppers bringing a good are served, or alert and start their anger
  // checks. A shopper with empty hands is only passing and is left alone.
  void onTriggerStay(engine::Collider& other) override;
  // The player leaving resets the alert; a shopper leaving is unregistered.
  void onTriggerExit(engine::Collider& other) override;

  // Registers a shopper once, with log lines.
  void AddCustomerToKasir(CustomerAI& customer);
  // Unregisters a listed shopper, with log lines.
  void RemoveCustomerFromKasir(CustomerAI& customer);
  // Unregisters a shopper without log lines: a removed shopper calls it, since a removed
  // object sends no exit event.
  void Forget(CustomerAI& customer);
  // Sends a shopper away unpaid (sound 1, removal, unlisted); nothing if it is already gone.
  void DestroyCustomer(engine::Ref<CustomerAI> customerAI);
  // Runs `action` (if any) after `delayTime` seconds on the cashier's timers.
  engine::Routine DelayedAction(float delayTime, std::function<void()> action);
  // Raises the cashier pop-up at once.
  void DelayedPopupCostum();

  // True when this shopper is registered (also once its object is gone, asked through a
  // reference taken while it lived).
  bool isListed(const engine::Ref<CustomerAI>& customer) const;

 private:
  // The anger check scheduled for one shopper.
  void angerCheck(const engine::Ref<CustomerAI>& customer);
  void scheduleAngerCheck(CustomerAI& customer);
  void unlist(const engine::Ref<CustomerAI>& customer);
  void popup(bool show);
  void playSound(int index);
  void logCount();
};

}  // namespace game
