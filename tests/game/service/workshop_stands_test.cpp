// The service stands as laid out in the real workshop scene, played headless with a fixed
// frame time and a seeded random source: every bike rides to its own stand without touching
// another stand on the way, parks there, and over a long stretch of play with the jobs done
// there are never more bikes than stands and no bike waits away from its stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "game/core/game_managers.h"
#include "game/player/magnet.h"
#include "game/service/paddock.h"
#include "game/service/service_knalpot.h"
#include "game/service/service_motor_ban.h"
#include "game/service/service_oli.h"
#include "game/shopfloor/item.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;
using engine::Vec3;

constexpr double kFrame = 1.0 / 50;

struct Box {
  Vec3 lo, hi;
};

// The world-space bounds of a box collider.
Box bounds(const engine::BoxCollider& c) {
  const engine::Transform& t = c.transform();
  Box b{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{c.center.x + c.size.x * ((i & 1) ? 0.5f : -0.5f), c.center.y + c.size.y * ((i & 2) ? 0.5f : -0.5f),
                      c.center.z + c.size.z * ((i & 4) ? 0.5f : -0.5f)};
    const Vec3 p = t.transformPoint(corner);
    b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
    b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
  }
  return b;
}

bool overlap(const Box& a, const Box& b) {
  return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y && a.lo.z < b.hi.z &&
         b.lo.z < a.hi.z;
}

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class WorkshopStands : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    loader.registerScenes(world);
  }
  void open(unsigned seed) {
    world.random().seed(seed);
    world.loadScene("Workshop");
    ASSERT_EQ(world.sceneName(), "Workshop");
    stands = world.findComponents<game::Paddock>();
    ASSERT_EQ(stands.size(), 3u);
    game::GameManagers::instance->isShopOpen = true;
  }
  std::vector<game::ServiceJob*> bikes() const { return world.findComponents<game::ServiceJob>(); }
  // The bike's own solid collider (its reach trigger is a child).
  static const engine::BoxCollider& body(const game::ServiceJob& bike) {
    return *bike.gameObject().getComponent<engine::BoxCollider>();
  }
  static const engine::BoxCollider& volume(const game::Paddock& stand) {
    return *stand.gameObject().getComponent<engine::BoxCollider>();
  }
  // Every bike that overlaps a stand it was not sent to, as "bike -> stand".
  std::vector<std::string> strayBikes() const {
    std::vector<std::string> out;
    for (game::ServiceJob* bike : bikes())
      for (game::Paddock* stand : stands)
        if (&stand->gameObject() != bike->chosenPaddock() && overlap(bounds(body(*bike)), bounds(volume(*stand))))
          out.push_back(bike->gameObject().name + " -> " + stand->gameObject().name);
    return out;
  }
  // Does the job of a parked bike the way the player does: its part on top of the stack.
  void serve(game::ServiceJob& bike) {
    GameObject& part = world.createObject("Suku cadang");
    if (bike.gameObject().getComponent<game::ServiceMotorBan>()) part.addComponent<game::Item>().ID_BAN = "101";
    if (bike.gameObject().getComponent<game::ServiceKnalpot>())
      part.addComponent<game::ItemKnalpot>().ID_KNALPOT = "201";
    if (bike.gameObject().getComponent<game::ServiceOli>()) part.addComponent<game::itemOli>().ID_OLI = "301";
    game::Magnet::instance->itemsInStack.emplace_back(part);
    bike.ServiceMotor();
  }

  engine::ScopedPrefs prefs;
  engine::World world;
  engine::scene::SceneLoader loader{RODADUA_SOURCE_DIR "/scenes"};
  engine::LogCapture log;
  std::vector<game::Paddock*> stands;
};

class ThreeBikes : public WorkshopStands, public ::testing::WithParamInterface<unsigned> {};

TEST_P(ThreeBikes, EachRidesToItsOwnStandWithoutTouchingAnotherAndParksThere) {
  open(GetParam());
  std::vector<std::string> strays;
  // The spawner brings a customer 10 s after a free stand's turn comes, 20 s a stand and 10 s
  // of rest a cycle; a stand already taken passes its turn, so the third comes after 60 s.
  for (int frame = 0; frame < 75 * 50; ++frame) {
    world.tick(kFrame);
    if (strays.empty()) strays = strayBikes();
  }
  EXPECT_EQ(strays, std::vector<std::string>{});
  const std::vector<game::ServiceJob*> all = bikes();
  ASSERT_EQ(all.size(), 3u);
  std::vector<GameObject*> chosen;
  for (game::ServiceJob* bike : all) {
    GameObject* stand = bike->chosenPaddock();
    ASSERT_NE(stand, nullptr);
    chosen.push_back(stand);
    const game::Paddock& p = *stand->getComponent<game::Paddock>();
    EXPECT_LT(flatDistance(bike->transform().position(), stand->transform().position()), 0.3f) << bike->gameObject().name;
    EXPECT_TRUE(p.isMotorInside);
    EXPECT_FALSE(bike->ListGameObjek[1]->activeSelf()) << "the rider is still on " << bike->gameObject().name;
    EXPECT_TRUE(bike->ListGameObjek[0]->activeSelf()) << "no side stand on " << bike->gameObject().name;
  }
  std::sort(chosen.begin(), chosen.end());
  EXPECT_EQ(std::unique(chosen.begin(), chosen.end()), chosen.end());
  // All stands taken: the next cycle sends nobody.
  for (int frame = 0; frame < 40 * 50; ++frame) world.tick(kFrame);
  EXPECT_EQ(bikes().size(), 3u);
  EXPECT_TRUE(log.contains("Paddock is already occupied. Skipping spawn."));
}

INSTANTIATE_TEST_SUITE_P(Seeds, ThreeBikes, ::testing::Values(1u, 7u, 42u, 2024u));

struct LongRun {
  const char* name;
  const char* areas;  // "SavedIDTempat": which customers come
  unsigned seed;
};
void PrintTo(const LongRun& c, std::ostream* os) { *os << c.name; }

class LongPlay : public WorkshopStands, public ::testing::WithParamInterface<LongRun> {};

// Forty minutes of customers, each served between 3 and 40 s after it parked.
TEST_P(LongPlay, NeverMoreBikesThanStandsAndNoBikeWaitsAwayFromItsStand) {
  engine::Prefs::setString("SavedIDTempat", GetParam().areas);
  open(GetParam().seed);
  struct Watch {
    Vec3 last;
    double stillSince = 0;
    double parkedAt = -1;
    double serveAfter = 0;
    bool served = false;
  };
  std::map<const game::ServiceJob*, Watch> watch;
  int mostBikes = 0;
  std::vector<std::string> problems;
  const int seconds = 40 * 60;
  for (int s = 1; s <= seconds && problems.size() < 5; ++s) {
    for (int f = 0; f < 50; ++f) {
      world.tick(kFrame);
      for (const std::string& stray : strayBikes()) problems.push_back("at " + std::to_string(s) + " s: " + stray);
    }
    const std::vector<game::ServiceJob*> all = bikes();
    mostBikes = std::max(mostBikes, static_cast<int>(all.size()));
    if (all.size() > stands.size()) problems.push_back("at " + std::to_string(s) + " s: " + std::to_string(all.size()) + " bikes");
    for (game::ServiceJob* bike : all) {
      auto [it, fresh] = watch.try_emplace(bike, Watch{bike->transform().position(), double(s)});
      Watch& w = it->second;
      GameObject* stand = bike->chosenPaddock();
      const bool atStand = stand && stand->getComponent<game::Paddock>()->isMotorInside &&
                           flatDistance(bike->transform().position(), stand->transform().position()) < 0.5f;
      if (flatDistance(bike->transform().position(), w.last) > 0.05f) w.stillSince = s;
      w.last = bike->transform().position();
      if (!atStand && s - w.stillSince > 60)
        problems.push_back("at " + std::to_string(s) + " s: " + bike->gameObject().name + " stands still away from its stand");
      if (atStand && w.parkedAt < 0) {
        w.parkedAt = s;
        w.serveAfter = 3 + world.random().range(0, 38);
      }
      if (!w.served && w.parkedAt >= 0 && s - w.parkedAt >= w.serveAfter) {
        serve(*bike);
        w.served = true;
      }
    }
    // A removed bike's address may be reused by a later one.
    for (auto it = watch.begin(); it != watch.end();)
      it = std::find(all.begin(), all.end(), it->first) == all.end() ? watch.erase(it) : std::next(it);
  }
  EXPECT_EQ(problems, std::vector<std::string>{});
  EXPECT_EQ(mostBikes, 3);
  // About one job a minute: every customer was served and replaced.
  EXPECT_GT(log.count("Motor serviced successfully!"), 40u);
  EXPECT_EQ(log.count("Tidak ada titik tujuan motor yang valid."), 0u);
}

INSTANTIATE_TEST_SUITE_P(Customers, LongPlay,
                         ::testing::Values(LongRun{"Tyres", "", 3}, LongRun{"AllJobs", ",2,3", 11}),
                         [](const ::testing::TestParamInfo<LongRun>& i) { return std::string(i.param.name); });

}  // namespace
