#pragma once
// An opponent on the bike fixture's flat floor: waypoints placed by the test, a race
// manager whose start signal the test raises by hand (its own start-up and countdown are
// switched off), and a motorbike with the racing driver on, in AIMode, accepting requests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bike_fixture.h"
#include "game/racing/race_manager.h"

namespace bikes {

struct DriverWorld : BikeWorld {
  game::GameManagerRace* manager = nullptr;
  std::vector<engine::GameObject*> points;

  DriverWorld() {
    auto& m = world.createObject("GameManagerRace");
    manager = &m.addComponent<game::GameManagerRace>();
    manager->setEnabled(false);
    manager->instance = manager;
  }

  engine::GameObject& waypoint(Vec3 at) {
    auto& p = world.createObject("Waypoint" + std::to_string(points.size()));
    p.transform().setPosition(at);
    points.push_back(&p);
    return p;
  }
  // Waypoints on a ring of `radius` round `centre`, counter-clockwise seen from above,
  // the first one straight ahead (+Z) of the centre.
  void ring(Vec3 centre, float radius, int count) {
    for (int i = 0; i < count; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
      waypoint({centre.x - radius * std::sin(a), centre.y, centre.z + radius * std::cos(a)});
    }
  }

  // An opponent at `at` facing +Z, driving the waypoints made so far; `configure` may
  // change it before its set-up.
  template <class Configure>
  game::AIBikeControl& opponent(Vec3 at, Configure configure) {
    return bike(at, [&](game::AIBikeControl& c) {
      for (engine::GameObject* p : points) c.waypoints.emplace_back(p);
      c.BotKebut = true;
      c.activeControl = true;
      c.gameManagerInGame = &manager->gameObject();
      configure(c);
    });
  }
  game::AIBikeControl& opponent(Vec3 at = {0, 0.05f, 0}) {
    return opponent(at, [](game::AIBikeControl&) {});
  }

  void go() { manager->hitungSelesai = true; }

  // Heading of a motorbike about world up, degrees, 0 along +Z, positive toward +X.
  static float yaw(const game::AIBikeControl& b) {
    const Vec3 f = b.transform().forward();
    return std::atan2(f.x, f.z) * 57.2957795f;
  }
};

}  // namespace bikes
