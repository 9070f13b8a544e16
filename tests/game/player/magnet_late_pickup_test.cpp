// Walking over a spread pile of money, pickups come into reach one after another. One found
// in the very frame an earlier pickup lands is banked by that landing before it ever flew:
// it is paid for, so it must still fly to the player and go, not lie there for good where
// no walk over it takes it again.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/core/keys.h"
#include "game/player/magnet.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;
using game::Magnet;

constexpr double kFrame = 0.02;

struct Shop {
  Shop() {
    engine::log::setConsole(false);
    GameObject& player = world.createObject("Player");
    magnet = &player.addComponent<Magnet>();
    magnet->player = &player;
    magnet->moneyTags = "Uang";
    magnet->pickupSpeed = 0.5f;
  }
  ObjectRef coin(const std::string& name, engine::Vec3 at) {
    GameObject& g = world.createObject(name);
    g.setTag("Uang");
    g.transform().setPosition(at);
    return ObjectRef(g);
  }
  int balance() const { return engine::Prefs::getInt(game::keys::PlayerMoney, 0); }

  engine::ScopedPrefs prefs;
  engine::World world;
  engine::LogCapture log;
  Magnet* magnet = nullptr;
};

// The second pickup comes into reach at every frame round the first one's landing, so one
// of these starts finds it in the landing frame itself.
TEST(MoneyComingIntoReachLate, IsBankedOnceAndTakenOffTheFloorWhicheverFrameItCame) {
  for (int late = 18; late <= 34; ++late) {
    Shop shop;
    ObjectRef first = shop.coin("KoinA", {0.4f, 0, 0});
    shop.world.runFrames(late, kFrame);
    ObjectRef second = shop.coin("KoinB", {0, 0, 0.6f});
    shop.world.runSeconds(3.0, kFrame);
    EXPECT_FALSE(first.alive()) << late;
    EXPECT_FALSE(second.alive()) << "found after " << late << " frames";
    EXPECT_EQ(shop.balance(), 2 * Magnet::kCoinsPerPickup) << late;
  }
}

}  // namespace
