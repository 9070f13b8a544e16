#pragma once
// The real workshop scene (scenes/Workshop.json) for the shopper tests that depend on its
// layout: loaded headless with a seeded random source and a fixed frame time, with helpers
// to stock its tables with the goods their restock points make, to put the player at the
// counter or away from it, and a log of every shopper's walk through the shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "game/core/game_managers.h"
#include "game/core/keys.h"
#include "game/shoppers/customer_ai.h"
#include "game/shoppers/customer_spawner.h"
#include "game/shoppers/kasir.h"
#include "game/shopfloor/table.h"

namespace shoptest {

// One shopper's walk as seen from outside, frame by frame.
struct Trip {
  engine::Ref<game::CustomerAI> shopper;
  std::string name;
  double spawned = 0;
  // When it first held a good (-1: never).
  double tookGood = -1;
  // When it first stood inside the cashier's zone, and whether it held a good then.
  double enteredZone = -1;
  bool carryingInZone = false;
  // The nearest it came to the zone (plan view, metres) while its hands were empty.
  float nearestZoneEmptyHanded = 1e9f;
  // Removed, and when.
  bool gone = false;
  double left = -1;
  // Its removal came with a payment.
  bool paid = false;
};

class RealWorkshop : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 50;

  void SetUp() override {
    engine::log::setConsole(false);
    world.random().seed(15);
    loader.registerScenes(world);
    beforeLoad();
    world.loadScene("Workshop");
    ASSERT_EQ(world.sceneName(), "Workshop");
    world.tick(kFrame);
    ASSERT_TRUE(game::GameManagers::instance);
  }

  // Runs before the scene loads: saved settings the scene reads at start go here.
  virtual void beforeLoad() {}
  // Every shop area bought, so all eleven tables stand on the floor.
  static void buyEveryArea() { engine::Prefs::setString(game::keys::SavedIDTempat, ",0,1,2,3,4,5,6"); }

  // A shopper of the scene's common kind walking in at spawn point `point` of the spawner.
  game::CustomerAI& shopperAt(int point) {
    auto* spawner = world.findComponents<game::CustomerSpawner>().front();
    const engine::GameObject& prefab = *spawner->customerPrefabs.at(game::CustomerSpawner::kFirstCommon);
    const engine::GameObject& at = *spawner->spawnPoints.at(static_cast<size_t>(point));
    engine::GameObject& s = world.instantiate(prefab, at.transform().position(), engine::Quat::identity());
    return *s.getComponent<game::CustomerAI>();
  }

  // Table by its object's path in the scene, e.g. "MejaToko/MejaBan".
  game::Table& table(const std::string& path) {
    engine::GameObject* o = world.find(path);
    EXPECT_NE(o, nullptr) << path;
    game::Table* t = o ? o->getComponent<game::Table>() : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }
  // The shop tables the shoppers can choose now (active, tagged "Meja").
  std::vector<game::Table*> activeTables() const {
    std::vector<game::Table*> out;
    for (engine::GameObject* o : world.findAllWithTag("Meja"))
      if (game::Table* t = o->getComponent<game::Table>()) out.push_back(t);
    return out;
  }
  // Lays `n` goods of the table's kind on it, as a delivery from the carry stack does; they
  // land a second later.
  void stock(game::Table& t, int n) {
    static const std::map<std::string, std::string> templateOf = {
        {"Ban", "Ban"}, {"Knalpot", "Knalpot"}, {"Oli", "Oli"}, {"ItemBengkel", "SparepartBengkel"}};
    const engine::GameObject* prefab = world.findTemplate(templateOf.at(t.requiredItemTag));
    ASSERT_NE(prefab, nullptr) << t.requiredItemTag;
    std::vector<engine::ObjectRef> goods;
    for (int i = 0; i < n; ++i) {
      engine::GameObject& g = world.instantiate(*prefab, t.transform().position() + engine::Vec3{0, 1.5f, 0},
                                                engine::Quat::identity());
      goods.emplace_back(g);
    }
    t.PlaceItemsOnTable(goods);
    for (const engine::ObjectRef& g : goods)
      if (g) g->setTag("Untagged");
  }

  engine::GameObject& player() { return *world.findWithTag("Player"); }
  engine::GameObject& zone() { return *world.findWithTag("KASIR"); }
  game::Kasir& kasir() { return *zone().getComponent<game::Kasir>(); }
  // Puts the player on the counter's zone (off the shoppers' spot) or far from it.
  void playerAt(engine::Vec3 at) {
    engine::GameObject& p = player();
    p.transform().setPosition(at);
  }
  void playerToCounter() {
    const engine::Vec3 z = zone().transform().position();
    playerAt(z - zone().transform().right() * 1.3f);
  }
  // Plan-view distance from `at` to the cashier's zone (its trigger box); 0 inside.
  float zoneDistance(engine::Vec3 at) {
    engine::GameObject& z = zone();
    const auto* box = z.getComponent<engine::BoxCollider>();
    const engine::Vec3 local = z.transform().inverseTransformPoint(at) - box->center;
    const float dx = std::max(0.0f, std::abs(local.x) - box->size.x * 0.5f);
    const float dz = std::max(0.0f, std::abs(local.z) - box->size.z * 0.5f);
    return std::sqrt(dx * dx + dz * dz);
  }
  bool inZone(engine::Vec3 at) { return zoneDistance(at) <= 0.0f; }
  int money() const { return engine::Prefs::getInt(game::keys::PlayerMoney, 0); }
  int storedOnTables() const {
    int n = 0;
    for (game::Table* t : activeTables()) n += static_cast<int>(t->storedItems.size());
    return n;
  }

  // One frame, with every shopper's trip brought up to date. Payments are told apart by the
  // balance: a frame whose balance rose by 50 per removed carrying shopper paid for goods.
  void frame() {
    const int before = money();
    // By index: the list grows below.
    std::vector<size_t> carryingBefore;
    for (size_t i = 0; i < trips_.size(); ++i)
      if (!trips_[i].gone && trips_[i].shopper && trips_[i].shopper->HasPickedItem()) carryingBefore.push_back(i);
    world.tick(kFrame);
    const double now = world.time().time;
    for (game::CustomerAI* c : world.findComponents<game::CustomerAI>()) {
      if (tripOf(*c)) continue;
      Trip t;
      t.shopper = c;
      t.name = c->gameObject().name;
      t.spawned = now;
      trips_.push_back(t);
    }
    int removedCarrying = 0;
    for (size_t i = 0; i < trips_.size(); ++i) {
      Trip& t = trips_[i];
      if (t.gone) continue;
      game::CustomerAI* c = t.shopper.get();
      if (!c) {
        t.gone = true;
        t.left = now;
        removedCarrying += std::count(carryingBefore.begin(), carryingBefore.end(), i) > 0;
        continue;
      }
      if (c->HasPickedItem() && t.tookGood < 0) t.tookGood = now;
      if (!c->HasPickedItem())
        t.nearestZoneEmptyHanded = std::min(t.nearestZoneEmptyHanded, zoneDistance(c->transform().position()));
      if (t.enteredZone < 0 && inZone(c->transform().position())) {
        t.enteredZone = now;
        t.carryingInZone = c->HasPickedItem();
      }
    }
    const int paidNow = (money() - before) / game::CustomerAI::kPrice;
    paymentsWithoutGood_ += std::max(0, paidNow - removedCarrying);
    // Attribute payments to the carrying shoppers that left this frame.
    int left = paidNow;
    for (Trip& t : trips_)
      if (left > 0 && t.gone && t.left == now && t.tookGood >= 0 && !t.paid) {
        t.paid = true;
        --left;
      }
  }
  void run(double seconds) {
    const int n = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < n; ++i) frame();
  }
  Trip* tripOf(const game::CustomerAI& c) {
    for (Trip& t : trips_)
      if (!t.gone && t.shopper.get() == &c) return &t;
    return nullptr;
  }
  const std::vector<Trip>& trips() const { return trips_; }
  int paymentsWithoutGood() const { return paymentsWithoutGood_; }

  engine::ScopedPrefs prefs;
  engine::World world;
  engine::scene::SceneLoader loader{RODADUA_SOURCE_DIR "/scenes"};
  engine::LogCapture log;

 private:
  std::vector<Trip> trips_;
  int paymentsWithoutGood_ = 0;
};

}  // namespace shoptest
