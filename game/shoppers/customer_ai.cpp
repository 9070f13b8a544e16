#include "game/shoppers/customer_ai.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/fields.h"
#include "engine/tween/tween.h"
#include "game/core/game_managers.h"
#include "game/core/sounds.h"
#include "game/shoppers/kasir.h"

namespace game {

namespace {
// Euler angles the taken good turns through on its way into the hand.
constexpr engine::Vec3 kPickTurnFirst{80, 80, 0};
constexpr engine::Vec3 kPickTurnSecond{0, 0, 90};
constexpr float kPickFlight = 1.0f;
constexpr float kPickTurnHalf = 0.5f;
// The way a shopper faces while waiting at the cashier spot.
constexpr engine::Vec3 kCashierFacing{0, 90, 0};

// Every carrier asks each frame whether another shopper stands just ahead. A contact test in
// the physics for each of them cost more than the rest of its frame, and nearly always found
// nobody: the shoppers' own capsules are measured here instead, and only a shape these
// sums cannot vouch for (a box, a mesh, a point within rounding of a surface) goes to the
// physics as before, so every answer is the physics' answer.

// Closer to a surface than this, the physics' contact test decides (it is exact to rounding).
constexpr float kSurfaceBand = 1e-3f;
// Below this the physics builds its smallest shape instead: left to the physics.
constexpr float kSmallestShape = 1e-4f;

enum class Overlap { No, Yes, Unsure };

float distanceToSegment(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) {
  const engine::Vec3 ab = b - a;
  const float len2 = engine::dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(engine::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return engine::distance(p, a + ab * t);
}

engine::Vec3 absScale(const engine::Transform& t) {
  const engine::Vec3 s = t.lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Does the sphere meet the collider as the physics builds it (scaled the same way)?
Overlap sphereMeets(const engine::Collider& c, engine::Vec3 centre, float radius) {
  if (c.isCharacter()) return Overlap::Unsure;
  const engine::ColliderShape sh = c.shape();
  const engine::Transform& t = c.transform();
  const engine::Vec3 s = absScale(t);
  const engine::Vec3 at = t.transformPoint(c.center);
  float gap = 0;
  if (sh.kind == engine::ColliderShape::Kind::Sphere) {
    const float r = std::fabs(sh.radius) * std::max({s.x, s.y, s.z});
    if (!(r >= kSmallestShape)) return Overlap::Unsure;
    gap = engine::distance(centre, at) - r;
  } else if (sh.kind == engine::ColliderShape::Kind::Capsule) {
    const int axis = std::clamp(sh.axis, 0, 2);
    const float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = std::fabs(sh.radius) * across;
    if (!(r >= kSmallestShape)) return Overlap::Unsure;
    const float half = std::max(0.0f, std::fabs(sh.height) * along - 2 * r) * 0.5f;
    const engine::Vec3 dir = t.rotation() * (axis == 0 ? engine::Vec3::right()
                                             : axis == 1 ? engine::Vec3::up()
                                                         : engine::Vec3::forward());
    gap = distanceToSegment(centre, at - dir * half, at + dir * half) - r;
  } else {
    return Overlap::Unsure;
  }
  if (!std::isfinite(gap)) return Overlap::Unsure;
  if (gap > radius + kSurfaceBand) return Overlap::No;
  if (gap < radius - kSurfaceBand) return Overlap::Yes;
  return Overlap::Unsure;
}

}  // namespace

void CustomerAI::awake() {
  if (engine::GameObject* emote = EmotMarah.get()) emote->setActive(false);
  navMeshAgent = gameObject().getComponent<engine::NavMeshAgent>();
  animator = gameObject().getComponent<engine::media::Animator>();
  MoveToRandomTableWithItems();
  queueNumber_ = world().random().range(1, 100);
}

bool CustomerAI::partsPresent() {
  if (MySelf && Tangan && navMeshAgent && animator) return true;
  std::string missing;
  auto need = [&missing](bool present, const char* name) {
    if (present) return;
    missing += missing.empty() ? "" : ", ";
    missing += name;
  };
  need(static_cast<bool>(MySelf), "MySelf");
  need(static_cast<bool>(Tangan), "Tangan");
  need(static_cast<bool>(navMeshAgent), "NavMeshAgent");
  need(static_cast<bool>(animator), "Animator");
  if (missing.empty()) return true;
  // A broken template is said once per shopper, not failed in every frame.
  if (!partsReported_)
    engine::log::warning("CustomerAI: '" + gameObject().path() + "' has no " + missing +
                         "; the shopper stands still.");
  partsReported_ = true;
  return false;
}

void CustomerAI::update() {
  if (!partsPresent()) return;
  const engine::GameObject* cashier = world().findWithTag("Cashier");
  if (HasPickedItem()) {
    headForCashier(cashier);
  } else if (Table* table = selectedTable.get()) {
    if (!IsAtTable(*table)) {
      if (world().time().time - tableChosenAt_ > kTableTimeout) {
        giveUpOnTable();
      } else {
        navMeshAgent->isStopped = false;
        setWalkIdle(true, false);
        navMeshAgent->SetDestination(table->ApproachPoint());
      }
    } else if (table->storedItems.empty()) {
      MoveToNextTableWithItems();
    } else {
      SelectAndPickStoredItem();
      headForCashier(cashier);
      navMeshAgent->isStopped = false;
    }
  }
  if (inCashierZone(cashier) && isInQueue) keepQueueSpacing(*cashier);
  UpdateAnimations();
}

bool CustomerAI::IsAtTable(const Table& table) const {
  const engine::Vec3 body = MySelf->transform().position();
  return engine::distance(body, table.ClosestPointTo(body)) <= kReachDistance;
}

std::vector<Table*> CustomerAI::tablesWithItems() const {
  std::vector<Table*> out;
  for (engine::GameObject* o : world().findAllWithTag("Meja")) {
    Table* t = o->getComponent<Table>();
    if (t && !t->storedItems.empty()) out.push_back(t);
  }
  return out;
}

void CustomerAI::chooseTable(const std::vector<Table*>& tables) {
  const int pick = world().random().range(0, static_cast<int>(tables.size()));
  Table* table = tables[static_cast<size_t>(pick)];
  selectedTable = table;
  tableChosenAt_ = world().time().time;
  if (engine::NavMeshAgent* agent = navMeshAgent.get()) agent->SetDestination(table->ApproachPoint());
}

void CustomerAI::giveUpOnTable() {
  std::vector<Table*> others = tablesWithItems();
  std::erase(others, selectedTable.get());
  if (others.empty()) {
    leaveWithoutGoods(kGiveUpAfterEmptyTable);
    return;
  }
  chooseTable(others);
}

void CustomerAI::leaveWithoutGoods(float delay) {
  selectedTable = nullptr;
  if (engine::NavMeshAgent* agent = navMeshAgent.get()) agent->isStopped = true;
  startRoutine(DestroyAfterDelay(delay));
}

void CustomerAI::MoveToRandomTableWithItems() {
  if (HasPickedItem() || selectedTable) return;
  std::vector<Table*> tables = tablesWithItems();
  if (tables.empty()) {
    startRoutine(DestroyAfterDelay(kGiveUpAtCreation));
    return;
  }
  chooseTable(tables);
}

void CustomerAI::MoveToNextTableWithItems() {
  std::vector<Table*> tables = tablesWithItems();
  if (tables.empty()) {
    startRoutine(DestroyAfterDelay(kGiveUpAfterEmptyTable));
    return;
  }
  chooseTable(tables);
}

void CustomerAI::SelectAndPickStoredItem() {
  Table& table = *selectedTable;
  if (table.storedItems.empty()) return;
  // The hand is looked at first: a shopper without one must not take a good it cannot hold.
  engine::GameObject& hand = *Tangan;
  // The table hands over its first live good and frees the slot that good stood on.
  engine::GameObject* item = table.TakeFirstStoredItem();
  if (!item) return;
  engine::tween::moveTo(*item, hand.transform().position(), kPickFlight);
  engine::tween::sequence(world())
      .append(engine::tween::rotateTo(*item, kPickTurnFirst, kPickTurnHalf))
      .append(engine::tween::rotateTo(*item, kPickTurnSecond, kPickTurnHalf));
  item->setParent(&hand, true);
  animator->setBool(taking_, true);
  inventory.emplace_back(item);
}

void CustomerAI::MoveToCashier() { headForCashier(world().findWithTag("Cashier")); }

void CustomerAI::headForCashier(const engine::GameObject* cashier) {
  if (!cashier) return;
  const float r = minDistanceBetweenCustomers;
  const engine::Vec3 ahead = transform().position() + transform().forward() * r;
  if (customerInSphere(ahead, r, gameObject())) {
    // Someone stands in the way: wait behind them; the agent keeps its destination.
    setWalkIdle(false, true);
    return;
  }
  const engine::Vec3 spot = cashier->transform().position();
  if (engine::distance(MySelf->transform().position(), spot) <= kReachDistance) {
    setWalkIdle(false, true);
    navMeshAgent->isStopped = true;
    MySelf->transform().setEulerAngles(kCashierFacing);
    startRoutine(WaitAndDestroy(kCashierWait));
    return;
  }
  setWalkIdle(false, false);
  startRoutine(MoveToCashierCoroutine(spot));
}

engine::Routine CustomerAI::MoveToCashierCoroutine(engine::Vec3 destination) {
  co_await engine::wait(kCashierDelay);
  navMeshAgent->SetDestination(destination);
}

engine::Routine CustomerAI::DestroyAfterDelay(float delay) {
  co_await engine::wait(delay);
  world().destroy(gameObject());
}

engine::Routine CustomerAI::WaitAndDestroy(float waitTime) {
  // The cashier runs this on its own timers: the shopper may be gone by the time it ends,
  // so only the reference is trusted after the wait.
  engine::Ref<CustomerAI> self(this);
  co_await engine::wait(waitTime);
  if (CustomerAI* shopper = self.get()) shopper->payAndLeave();
}

void CustomerAI::payAndLeave() {
  // Whichever of the own wait, the serving and the angry removal comes first decides; a
  // shopper already on its way out pays nothing more.
  if (gameObject().removalRequested()) return;
  // Money comes only with a good: a shopper with empty hands has bought nothing.
  if (!HasPickedItem()) {
    engine::log::warning("CustomerAI: '" + gameObject().path() + "' carries no goods; it is not paid for.");
    return;
  }
  world().destroy(gameObject());
  if (GameManagers* manager = GameManagers::instance.get()) manager->PlayAudio(sound::kCoin);
  GameManagers::instance->AddMoney(kPrice);
}

engine::Vec3 CustomerAI::GetQueueStartPosition() const { return queueStartFrom(world().findWithTag("Cashier")); }

engine::Vec3 CustomerAI::queueStartFrom(const engine::GameObject* cashier) const {
  engine::Vec3 at = cashier ? cashier->transform().position() : engine::Vec3{};
  return at + engine::Vec3::up() * (minDistanceBetweenCustomers * 0.5f);
}

bool CustomerAI::IsInCashierQueue() const { return inCashierZone(world().findWithTag("Cashier")); }

bool CustomerAI::inCashierZone(const engine::GameObject* cashier) const {
  if (!cashier) return false;
  return engine::distance(MySelf->transform().position(), cashier->transform().position()) <
         minDistanceBetweenCustomers;
}

bool CustomerAI::customerInSphere(engine::Vec3 centre, float radius,
                                  const engine::GameObject& self) const {
  if (!(radius > 0)) return false;
  engine::QueryFilter filter;
  filter.hitTriggers = true;
  bool unsure = false;
  // The physics' bounds narrow the crowd down to the few shapes near; those are measured here.
  world().system<engine::PhysicsWorld>().collidersNear(centre, radius, filter, nearby_);
  for (const engine::Collider* c : nearby_) {
    const engine::GameObject& other = c->gameObject();
    if (&other == &self || !other.compareTag("Customer")) continue;
    const Overlap o = sphereMeets(*c, centre, radius);
    if (o == Overlap::Yes) return true;
    unsure = unsure || o == Overlap::Unsure;
  }
  return unsure && customerInSphereByPhysics(centre, radius, self);
}

bool CustomerAI::customerInSphereByPhysics(engine::Vec3 centre, float radius,
                                           const engine::GameObject& self) const {
  engine::QueryFilter filter;
  filter.hitTriggers = true;
  for (engine::Collider* c : world().system<engine::PhysicsWorld>().overlapSphere(centre, radius, filter)) {
    const engine::GameObject& other = c->gameObject();
    if (&other != &self && other.compareTag("Customer")) return true;
  }
  return false;
}

void CustomerAI::setWalkIdle(bool walk, bool idle) {
  animator->setBool(walk_, walk);
  animator->setBool(idle_, idle);
}

void CustomerAI::UpdateAnimations() {
  const bool moving = navMeshAgent->velocity().length() > 0.1f;
  const bool carrying = HasPickedItem();
  animator->setBool(walk_, !carrying && moving);
  animator->setBool(idle_, !moving);
  animator->setBool(taking_, false);
  animator->setBool(walkingWithGood_, carrying && moving);
}

void CustomerAI::onTriggerEnter(engine::Collider& other) {
  if (other.gameObject().compareTag("KASIR")) isInQueue = true;
}

void CustomerAI::onTriggerStay(engine::Collider& other) {
  if (!other.gameObject().compareTag("KASIR")) return;
  // Only a shopper bringing a good is at the counter; one with empty hands is passing by.
  if (!HasPickedItem()) return;
  if (Kasir* kasir = other.gameObject().getComponent<Kasir>()) kasir->AddCustomerToKasir(*this);
}

void CustomerAI::onDestroy() {
  for (Kasir* kasir : world().findComponents<Kasir>()) kasir->Forget(*this);
}

}  // namespace game

RODADUA_COMPONENT(game::CustomerAI, "CustomerAI") {
  f.field("EmotMarah", c.EmotMarah);
  f.field("navMeshAgent", c.navMeshAgent);
  f.field("MySelf", c.MySelf);
  f.field("Tangan", c.Tangan);
  f.field("minDistanceBetweenCustomers", c.minDistanceBetweenCustomers);
  f.field("arrivalOffset", c.arrivalOffset);
  f.field("animator", c.animator);
  f.field("isInQueue", c.isInQueue);
}
