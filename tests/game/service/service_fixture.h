/*
 * Builds everything on one simulated world and leaves it to the test to move time. A test first
 * lays out stands with paddock() and calls player(), then spawns a bike, because a bike looks for
 * its stand and the player as it is instantiated. bike() makes a fresh template through
 * bikeTemplate() and clones it. Parts from part() go through carry() onto the stack that
 * ServiceMotor() reads, so player() must come before carry(). Results are read from the captured
 * log, the timer and the tagged objects.
 */
#pragma once
// A small service bay for the service tests: the game-core workshop on a walkable floor,
// service stands, the player with a carry stack, spare parts with part numbers, and bike
// templates for the three jobs built the way a level designer would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/graphic.h"
#include "game/player/magnet.h"
#include "game/service/paddock.h"
#include "game/service/service_knalpot.h"
#include "game/service/service_motor_ban.h"
#include "game/service/service_oli.h"
#include "game/shopfloor/item.h"
#include "tests/game/core/workshop_fixture.h"

namespace servicetest {

using engine::GameObject;
using engine::Vec3;

// One simulated second is 50 steps, so seconds(0.2) covers about ten frames.
inline constexpr double kFrame = 1.0 / 50;

class ServiceBay : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    // Bikes need this floor to find a path. A failure here ends SetUp, and gtest then skips the
    // test body.
    ASSERT_TRUE(gametest::buildWalkableFloor(world));
    shop.manager->isShopOpen = true;
    effectBanked = &world.createTemplate("EfekUang");
    effectDropped = &world.createTemplate("EfekUangJatuh");
    // Tagged so that tests can count the spawned copies. The template itself is not found by tag:
    // the count is expected to return to 0.
    effectDropped->setTag("EfekJatuh");
  }

  // A service stand tagged "Paddock" with its trigger volume.
  game::Paddock& paddock(Vec3 at, const std::string& name = "Paddock") {
    GameObject& p = world.createObject(name);
    p.setTag("Paddock");
    p.transform().setPosition(at);
    auto& box = p.addComponent<engine::BoxCollider>();
    // A trigger lets bikes drive in. A stand at (4, 0, 4) covers x 3 to 5, y 0 to 2 and z 2.5 to
    // 5.5.
    box.isTrigger = true;
    box.size = {2, 2, 3};
    box.center = {0, 1, 0};
    return p.addComponent<game::Paddock>();
  }

  // The player with a carry stack whose effects are the two templates above.
  game::Magnet& player(Vec3 at) {
    GameObject& p = world.createObject("Player");
    p.setTag("Player");
    p.transform().setPosition(at);
    auto& cc = p.addComponent<engine::CharacterController>();
    cc.center = {0, 1, 0};
    auto& m = p.addComponent<game::Magnet>();
    m.player = &p;
    m.moneyTags = "Money";
    m.pickupRadius = 0;
    m.Particle = {effectBanked, effectDropped};
    // carry() and the tests use the player made last.
    playerMagnet = &m;
    return m;
  }

  // A spare part carrying `number` as its part-number text.
  GameObject& part(const std::string& tag, const std::string& number) {
    GameObject& g = world.createObject(tag + number);
    g.setTag(tag);
    g.transform().setPosition({-10, 0, -10});
    // The number is kept as text, so "0101" stays distinct from "101". Any other tag gives an
    // object without a part number.
    if (tag == "Ban") g.addComponent<game::Item>().ID_BAN = number;
    if (tag == "Knalpot") g.addComponent<game::ItemKnalpot>().ID_KNALPOT = number;
    if (tag == "Oli") g.addComponent<game::itemOli>().ID_OLI = number;
    return g;
  }
  // Puts parts on the carry stack, bottom first.
  void carry(std::vector<GameObject*> parts) {
    // Appends to what is already carried, so the last part given is on top. Needs player() first,
    // as playerMagnet is null until then.
    for (GameObject* p : parts) playerMagnet->itemsInStack.emplace_back(p);
  }

  // A customer bike template carrying job T; its part list names one part numbered `id`.
  template <class T>
  GameObject& bikeTemplate(const std::string& name, int id) {
    GameObject& t = world.createTemplate(name);
    t.setTag("Motor");
    auto& body = t.addComponent<engine::Rigidbody>();
    body.useGravity = false;
    body.constraints = engine::RigidbodyConstraints::FreezeAll;
    auto& box = t.addComponent<engine::BoxCollider>();
    box.size = {0.8f, 1, 1.8f};
    box.center = {0, 0.6f, 0};
    t.addComponent<engine::NavMeshAgent>();
    auto child = [&](const std::string& n, bool active = true) -> GameObject& {
      GameObject& c = world.createObject(n, &t);
      c.setActive(active);
      return c;
    };
    auto& job = t.addComponent<T>();
    // The lambda's type depends on T, so the compiler needs the word "template" before
    // addComponent.
    job.Timer = &child("Timer").template addComponent<engine::ui::Text>();
    job.namaBanText = &child("Nama").template addComponent<engine::ui::Text>();
    job.gambarBanImage = &child("Gambar").template addComponent<engine::ui::Image>();
    // Element 0 starts hidden and 1 to 3 shown; parking swaps 0 and 1, and a finished tyre job
    // hides 2 and 3.
    for (int i = 0; i < 4; ++i) job.ListGameObjek.emplace_back(child("Bagian" + std::to_string(i), i != 0));
    GameObject& e0 = world.createTemplate(name + "Benturan");
    GameObject& e1 = world.createTemplate(name + "Selesai");
    e1.setTag("EfekSelesai");
    job.Particle = {&e0, &e1};
    job.moneyPrefab = shop.moneyTemplate;
    GameObject& fresh = child("BaruA", false);
    GameObject& fresh2 = child("BaruB", false);
    // Each list exists in one job type only, so the other branches must be discarded at compile
    // time. A single entry makes the bike's request predictable.
    if constexpr (std::is_same_v<T, game::ServiceMotorBan>)
      job.daftarBan.push_back({id, "Ban Tubeless", &fresh, &fresh2, "ban_tubeless"});
    else if constexpr (std::is_same_v<T, game::ServiceKnalpot>)
      job.daftarKnalpot.push_back({id, "Knalpot Racing", &fresh, "knalpot_racing"});
    else
      job.daftarOliiii.push_back({id, "Oli Mesin", &fresh, "oli_mesin"});
    return t;
  }
  // Returns the clone's job, not the template's. The reference dies with the bike, so tests that
  // outlast it keep an ObjectRef.
  template <class T>
  T& bike(Vec3 at, int id = 101) {
    GameObject& t = bikeTemplate<T>("Motor" + std::to_string(world.objectCount()), id);
    GameObject& b = world.instantiate(t, at, engine::Quat::euler(0, 90, 0));
    return *b.getComponent<T>();
  }

  static std::string timerText(const game::ServiceJob& job) { return job.Timer.get()->text; }
  static bool timerShown(const game::ServiceJob& job) { return job.Timer.get()->gameObject().activeSelf(); }
  void seconds(double s) { world.runSeconds(s, kFrame); }
  void frames(int n) { world.runFrames(n, kFrame); }
  int pickups() const { return static_cast<int>(world.findAllWithTag("Money").size()); }
  static bool alive(const engine::ObjectRef& r) { return static_cast<bool>(r); }

  // Members are built in this order: the capture is in place before the workshop exists, and shop
  // must precede the reference into it.
  engine::LogCapture log;
  gametest::Workshop shop;
  engine::World& world = shop.world;
  GameObject* effectBanked = nullptr;
  GameObject* effectDropped = nullptr;
  game::Magnet* playerMagnet = nullptr;
};

}  // namespace servicetest
