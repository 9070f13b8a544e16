#pragma once
// A small shop for the shopper and cashier tests: the game-core workshop (game manager,
// sounds, money pickup, notification panels) on a 30 x 30 walkable floor, with helpers for
// tables holding goods, shoppers, the cashier spot, the cashier zone and the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/shoppers/customer_ai.h"
#include "game/shoppers/kasir.h"
#include "game/shopfloor/table.h"
#include "tests/game/core/workshop_fixture.h"

namespace shoptest {

using engine::GameObject;
using engine::Vec3;

inline constexpr double kFrame = 1.0 / 50;

class ShopFloor : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    ASSERT_TRUE(gametest::buildWalkableFloor(world));
    shop.manager->isShopOpen = true;
    shopperTemplate_ = &makeShopperTemplate("Pelanggan");
  }

  // A table tagged "Meja" at `at` whose stored goods are `goods` new objects.
  game::Table& table(Vec3 at, int goods, const std::string& name = "Meja") {
    GameObject& t = world.createObject(name);
    t.setTag("Meja");
    t.transform().setPosition(at);
    auto& tbl = t.addComponent<game::Table>();
    for (int i = 0; i < goods; ++i) tbl.storedItems.emplace_back(good(name + "Barang" + std::to_string(i), at));
    return tbl;
  }
  GameObject& good(const std::string& name, Vec3 at) {
    GameObject& g = world.createObject(name);
    g.transform().setPosition(at + Vec3{0, 1, 0});
    return g;
  }

  // The shopper template: tag, collider on a kinematic body, agent, animator, emote, hand.
  GameObject& makeShopperTemplate(const std::string& name) {
    GameObject& t = world.createTemplate(name);
    t.setTag("Customer");
    auto& body = t.addComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& capsule = t.addComponent<engine::CapsuleCollider>();
    capsule.center = {0, 0.95f, 0};
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    auto& agent = t.addComponent<engine::NavMeshAgent>();
    agent.stoppingDistance = 0.1f;
    t.addComponent<engine::media::Animator>();
    GameObject& emote = world.createObject("EmotMarah", &t);
    emote.transform().setLocalPosition({0, 2.2f, 0});
    GameObject& hand = world.createObject("Tangan", &t);
    hand.transform().setLocalPosition({0.35f, 1.0f, 0.3f});
    auto& ai = t.addComponent<game::CustomerAI>();
    ai.EmotMarah = &emote;
    ai.MySelf = &t;
    ai.Tangan = &hand;
    return t;
  }

  // A shopper spawned at `at`; `still` keeps its agent from walking.
  game::CustomerAI& shopper(Vec3 at, bool still = false) {
    GameObject& s = world.instantiate(*shopperTemplate_, at, engine::Quat::identity());
    if (still) s.getComponent<engine::NavMeshAgent>()->speed = 0;
    return *s.getComponent<game::CustomerAI>();
  }
  // A shopper already holding a good (it chose a table at creation, so stock must exist).
  game::CustomerAI& carrier(Vec3 at, bool still = false) {
    game::CustomerAI& s = shopper(at, still);
    GameObject& g = good("Dibawa" + std::to_string(world.objectCount()), at);
    g.setParent(s.Tangan.get());
    s.inventory.emplace_back(g);
    return s;
  }

  GameObject& cashierSpot(Vec3 at) {
    GameObject& c = world.createObject("TitikKasir");
    c.setTag("Cashier");
    c.transform().setPosition(at);
    return c;
  }
  // The cashier zone: a trigger box tagged "KASIR".
  game::Kasir& kasir(Vec3 at, Vec3 size) {
    GameObject& z = world.createObject("Kasir");
    z.setTag("KASIR");
    z.transform().setPosition(at);
    auto& box = z.addComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    return z.addComponent<game::Kasir>();
  }
  GameObject& player(Vec3 at) {
    GameObject& p = world.createObject("Player");
    p.setTag("Player");
    p.transform().setPosition(at);
    auto& cc = p.addComponent<engine::CharacterController>();
    cc.center = {0, 1, 0};
    return p;
  }

  void seconds(double s) { world.runSeconds(s, kFrame); }
  void frames(int n) { world.runFrames(n, kFrame); }
  static bool alive(const engine::ObjectRef& r) { return static_cast<bool>(r); }
  int customers() const { return static_cast<int>(world.findAllWithTag("Customer").size()); }
  int pickups() const { return static_cast<int>(world.findAllWithTag("Money").size()); }
  // Every sound played so far, by clip name ("coin" is sound 1, "alert" sound 6).
  const std::vector<std::string>& heard() {
    std::vector<std::string> s = shop.sounds();
    heard_.insert(heard_.end(), s.begin(), s.end());
    return heard_;
  }
  size_t heardCount(const std::string& name) {
    size_t n = 0;
    for (const std::string& h : heard()) n += h == name;
    return n;
  }

  engine::LogCapture log;
  gametest::Workshop shop;
  engine::World& world = shop.world;
  GameObject* shopperTemplate_ = nullptr;
  std::vector<std::string> heard_;
};

}  // namespace shoptest
