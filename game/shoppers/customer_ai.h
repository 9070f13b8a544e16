#pragma once
// The walking shopper: picks a shop table holding goods, takes the first good into its
// hand, walks to the cashier spot and pays 50 coins there after a wait, or sooner when the
// cashier serves it. A shopper that finds no goods leaves unpaid. Shoppers standing at the
// cashier keep the queue by placing every shopper's destination each frame.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/media/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/shopfloor/table.h"

namespace engine {
class Collider;
}

namespace game {

class CustomerAI final : public engine::Behaviour<CustomerAI> {
 public:
  // Distance within which the shopper counts as at a table (measured to the table's edge)
  // or at the cashier spot.
  static constexpr float kReachDistance = 1.0f;
  // Seconds a shopper walks toward a table before it tries another one (or leaves): a
  // crowd or a bad spot beside the table must not keep it there for ever.
  static constexpr float kTableTimeout = 20.0f;
  // Seconds a shopper waits at the cashier spot before paying by itself.
  static constexpr float kCashierWait = 10.0f;
  // Seconds between deciding to head for the cashier and walking there.
  static constexpr float kCashierDelay = 3.0f;
  // Seconds before a shopper that found no goods at creation leaves.
  static constexpr float kGiveUpAtCreation = 2.0f;
  // Seconds before a shopper that found its table emptied and nothing else leaves.
  static constexpr float kGiveUpAfterEmptyTable = 3.0f;
  // What one purchase pays.
  static constexpr int kPrice = 50;

  // The angry emote above the shopper; hidden at creation, shown by the cashier.
  engine::ObjectRef EmotMarah;
  // The shopper's own navigation agent, taken at creation.
  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  // The table the shopper walks to or takes from.
  engine::Ref<Table> selectedTable;
  // The goods in the shopper's hand (at most one).
  std::vector<engine::ObjectRef> inventory;
  // The body: distances to tables and the cashier are measured from it; turned at the cashier.
  engine::ObjectRef MySelf;
  // The hand a taken good is attached to.
  engine::ObjectRef Tangan;
  // Queue spacing; also the radius of the someone-ahead test and of the cashier zone.
  float minDistanceBetweenCustomers = 0.1f;
  // Extra spacing when a queue slot is pushed forward.
  float arrivalOffset = 0.1f;
  // The shopper's own animation controller, taken at creation.
  engine::Ref<engine::media::Animator> animator;
  // Set on entering the cashier's trigger zone; never cleared.
  bool isInQueue = false;

  // Hides the emote, takes the agent and animator, chooses a first table, draws the queue number.
  void awake() override;
  // Walks to the table, takes a good, heads for the cashier, keeps the queue, animates.
  void update() override;
  // Entering the cashier's zone puts the shopper in the queue.
  void onTriggerEnter(engine::Collider& other) override;
  // Standing in the cashier's zone with a good registers the shopper with the cashier.
  void onTriggerStay(engine::Collider& other) override;
  // A removed shopper sends the cashier no exit event: it leaves the cashier's list here.
  void onDestroy() override;

  // Pays and leaves after `waitTime` seconds, on the timers of whoever starts the routine;
  // does nothing once the shopper's removal was requested.
  engine::Routine WaitAndDestroy(float waitTime);
  // Carrying a good.
  bool HasPickedItem() const { return !inventory.empty(); }
  // The cashier spot raised by half the queue spacing.
  engine::Vec3 GetQueueStartPosition() const;
  // Standing within the queue spacing of the cashier spot.
  bool IsInCashierQueue() const;
  // Scales this shopper's queue slot distance (1 to 99).
  int queueNumber() const { return queueNumber_; }

  // Chooses a first table holding goods unless carrying or one is chosen already.
  void MoveToRandomTableWithItems();
  // Chooses another table holding goods, or leaves after 3 s when none does.
  void MoveToNextTableWithItems();
  // The shopper has stood within reach of its table's edge.
  bool IsAtTable(const Table& table) const;
  // Takes the selected table's first stored good into the hand.
  void SelectAndPickStoredItem();
  // Walks on toward the cashier, or waits there to pay.
  void MoveToCashier();
  // Sets the destination to `destination` 3 s from now.
  engine::Routine MoveToCashierCoroutine(engine::Vec3 destination);
  // Removes the shopper after `delay` seconds, unpaid.
  engine::Routine DestroyAfterDelay(float delay);
  // Places every shopper on its queue slot behind the cashier spot.
  void MaintainDistanceInCashierQueue();
  // Every shopper, in the engine's search order (each arrives at time 0).
  std::vector<engine::GameObject*> SortCustomersByArrivalTime() const;
  // The arrival time of a shopper; 0 for every one.
  float CalculateArrivalTime(const engine::GameObject& customer) const;
  // Sets the four animation parameters from carrying and moving.
  void UpdateAnimations();
  // True when a collider tagged "Customer" of another object than `self` overlaps the sphere.
  // Worked out from the shoppers' shapes; the physics is asked only where those cannot tell.
  bool customerInSphere(engine::Vec3 centre, float radius, const engine::GameObject& self) const;
  // The same question put to the physics' contact test.
  bool customerInSphereByPhysics(engine::Vec3 centre, float radius, const engine::GameObject& self) const;

 private:
  // Tables tagged "Meja" with stored goods, in search order.
  std::vector<Table*> tablesWithItems() const;
  // Picks one of `tables` at random and walks to it.
  void chooseTable(const std::vector<Table*>& tables);
  // The chosen table was not reached in time: another one holding goods, or leave.
  void giveUpOnTable();
  // Leaves unpaid after `delay` seconds, with nothing chosen meanwhile.
  void leaveWithoutGoods(float delay);
  // Requests removal, then plays the payment sound and credits the price.
  void payAndLeave();
  void setWalkIdle(bool walk, bool idle);
  // The body, hand, agent and animator are all there; says once which are not.
  bool partsPresent();
  // The frame step's parts that need the "Cashier" object, given the one found at the start
  // of the step (none: null). Nothing in a step retags or removes objects, so one search
  // answers for the whole step.
  void headForCashier(const engine::GameObject* cashier);
  bool inCashierZone(const engine::GameObject* cashier) const;
  engine::Vec3 queueStartFrom(const engine::GameObject* cashier) const;
  void keepQueueSpacing(const engine::GameObject& cashier);

  int queueNumber_ = 1;
  // When the current table was chosen (world time).
  double tableChosenAt_ = 0;
  // A missing body, hand, agent or animator has been reported.
  bool partsReported_ = false;
  // The four animation parameters, set every frame.
  engine::media::AnimatorBool walk_{"Walk"};
  engine::media::AnimatorBool idle_{"Idle"};
  engine::media::AnimatorBool taking_{"AmbilBarang"};
  engine::media::AnimatorBool walkingWithGood_{"AmbilBarangJalan"};
  // The colliders near the spot ahead, kept between frames so asking costs no new list.
  mutable std::vector<engine::Collider*> nearby_;
};

}  // namespace game
