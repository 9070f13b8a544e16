// The autoplay player collecting a bike's payment on the real workshop: a small pile of
// pickups, taken from where the carry stack's reach point (ahead of the feet) comes over
// it; with a bike parked over the pile, from beside or behind the bike as far as the reach
// allows, the rest left alone until the bike has gone rather than walked at again and
// again.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/autoplay/pickup_spot.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "game/player/magnet.h"
#include "game/service/service_job.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60;
// Open floor between the bays and the shop, away from every route the bikes take.
constexpr Vec3 kPile{-12.5f, 0, -9};

class MoneyWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    world.random().seed(7);
    loader.registerScenes(world);
    world.loadScene("Workshop");
    ASSERT_EQ(world.sceneName(), "Workshop");
    world.tick(kFrame);
    player = world.findWithTag("Player");
    magnet = game::Magnet::instance.get();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(magnet, nullptr);
  }
  // A payment of ten dropped the way a finished job drops it.
  void dropPile() {
    const GameObject* coin = world.findTemplate("Uang");
    ASSERT_NE(coin, nullptr);
    for (int i = 0; i < game::ServiceJob::kPayoutPickups; ++i)
      pile.emplace_back(world.instantiate(*coin, kPile + game::ServiceJob::pileOffset(i, game::ServiceJob::kPayoutPickups),
                                          engine::Quat::identity()));
  }
  // A parked bike over the pile with a crate on either side: wider than a bike, so from
  // the sides the hands reach nothing, and set forward so that from behind they reach only
  // the pile's near edge.
  void parkOverThePile() {
    GameObject& bike = world.createObject("MotorDanPeti");
    bike.transform().setPosition(kPile);
    auto& box = bike.addComponent<engine::BoxCollider>();
    box.center = {0, 0.65f, -0.3f};
    box.size = {2.4f, 1.1f, 2.0f};
    parked = &bike;
    world.tick(kFrame);
  }
  void play(app::Autoplay& autoplay, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      autoplay.step();
      world.tick(kFrame);
    }
  }
  std::vector<GameObject*> lying() const {
    std::vector<GameObject*> out;
    for (const ObjectRef& r : pile)
      if (GameObject* g = r.get(); g && !g->removalRequested()) out.push_back(g);
    return out;
  }

  engine::ScopedPrefs prefs;
  engine::World world;
  engine::scene::SceneLoader loader{RODADUA_SOURCE_DIR "/scenes"};
  engine::LogCapture log;
  GameObject* player = nullptr;
  game::Magnet* magnet = nullptr;
  GameObject* parked = nullptr;
  std::vector<ObjectRef> pile;
};

TEST_F(MoneyWalk, OnOpenFloorThePileIsTakenWhole) {
  // Nothing stands there: the feet go straight behind the pile.
  const std::optional<Vec3> spot = app::standingSpotFor(world, *magnet, *player, kPile);
  ASSERT_TRUE(spot.has_value());
  const Vec3 ahead = magnet->reachOrigin() - player->transform().position();
  EXPECT_LT(app::Walker::flatDistance(*spot + ahead, kPile), 1e-3f);

  dropPile();
  app::Autoplay autoplay(world);
  play(autoplay, 25);
  EXPECT_TRUE(lying().empty()) << lying().size() << " left";
  EXPECT_EQ(autoplay.tally().stuck(), 0);
}

TEST_F(MoneyWalk, UnderAParkedBikeWhatTheHandsReachIsTakenAndTheRestWaitsForTheBikeToGo) {
  dropPile();
  parkOverThePile();
  app::Autoplay autoplay(world);
  play(autoplay, 30);
  const std::vector<GameObject*> left = lying();
  EXPECT_LT(left.size(), pile.size());
  // Only pickups no free spot reaches are left, and none was walked at in vain.
  for (GameObject* g : left)
    EXPECT_FALSE(app::standingSpotFor(world, *magnet, *player, g->transform().position()).has_value())
        << g->transform().position().x << ", " << g->transform().position().z;
  EXPECT_EQ(autoplay.tally().stuck(), 0);

  world.destroy(*parked);
  play(autoplay, 25);
  EXPECT_TRUE(lying().empty()) << lying().size() << " left";
}

// Walled in on every side, a pickup has no spot at all.
TEST_F(MoneyWalk, APickupWithNoRoomAroundItHasNoSpot) {
  GameObject& block = world.createObject("Blok");
  block.transform().setPosition(kPile);
  block.addComponent<engine::BoxCollider>().size = {6, 3, 6};
  world.tick(kFrame);
  EXPECT_FALSE(app::standingSpotFor(world, *magnet, *player, kPile).has_value());
}

}  // namespace
