// The cashier queue as every waiting shopper sees it: each one that stands at the cashier
// spot lays out slots behind it along -Z for all shoppers and sends them there. Nothing is
// cached between frames; the last shopper to run in a frame decides everyone's slot.
#include <algorithm>
#include <string>

#include "engine/core/failure.h"
#include "engine/core/world.h"
#include "game/shoppers/customer_ai.h"

namespace game {

namespace {
// Every shopper carries an agent and an animator; a scene that breaks that fails loudly.
template <class T>
T& partOf(const engine::GameObject& customer, const char* what) {
  T* part = customer.getComponent<T>();
  if (!part) throw engine::Failure("shopper '" + customer.path() + "' has no " + what);
  return *part;
}
}  // namespace

float CustomerAI::CalculateArrivalTime(const engine::GameObject& customer) const {
  (void)customer;
  return 0.0f;
}

std::vector<engine::GameObject*> CustomerAI::SortCustomersByArrivalTime() const {
  std::vector<engine::GameObject*> customers = world().findAllWithTag("Customer");
  std::stable_sort(customers.begin(), customers.end(),
                   [this](const engine::GameObject* a, const engine::GameObject* b) {
                     return CalculateArrivalTime(*a) < CalculateArrivalTime(*b);
                   });
  return customers;
}

void CustomerAI::MaintainDistanceInCashierQueue() {
  if (const engine::GameObject* cashier = world().findWithTag("Cashier")) keepQueueSpacing(*cashier);
}

void CustomerAI::keepQueueSpacing(const engine::GameObject& cashier) {
  const engine::Vec3 start = queueStartFrom(&cashier);
  const float d = minDistanceBetweenCustomers;
  const float o = arrivalOffset;
  const float q = static_cast<float>(queueNumber_);
  const engine::Vec3 back = engine::Vec3::back();
  const engine::Vec3 ahead = engine::Vec3::forward();

  std::vector<engine::GameObject*> customers = SortCustomersByArrivalTime();
  std::vector<engine::Vec3> slots;
  slots.reserve(customers.size());
  for (size_t i = 0; i < customers.size(); ++i) {
    engine::GameObject& customer = *customers[i];
    engine::Vec3 slot = start + back * (d * q);
    if (i > 0 && engine::distance(slot, slots[i - 1]) < d) slot = slots[i - 1] + ahead * (d + o);
    slots.push_back(slot);
    if (i > 0 && &customer == &gameObject()) {
      const engine::Vec3 previous = customers[i - 1]->transform().position();
      if (engine::distance(slot, previous) < d) {
        slot = previous + ahead * (d + o);
        slots[i] = slot;
      }
    }
    auto& agent = partOf<engine::NavMeshAgent>(customer, "NavMeshAgent");
    agent.SetDestination(slot);
    if (customerInSphere(slot + ahead * d, d, customer)) {
      agent.isStopped = true;
      auto& anim = partOf<engine::media::Animator>(customer, "Animator");
      anim.setBool("Walk", false);
      anim.setBool("Idle", true);
    } else {
      agent.isStopped = false;
    }
  }
}

}  // namespace game
