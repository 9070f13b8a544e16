// The service-customer spawner: which template list the bought shop areas choose, the
// 5 + 5 + 10 s pacing of one stand's customer, and the stands and shop states it skips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "game/service/customer_motor_spawner.h"
#include "tests/game/service/service_fixture.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;
using servicetest::ServiceBay;

class MotorSpawnerTest : public ServiceBay {
 protected:
  // Plain stand-in bikes: a template per list, named after the list.
  game::CustomerMotorSpawner& spawner(int stands, bool semua = true, bool knalpot = true, bool oli = true,
                                      bool basic = true, bool occupied = false) {
    // Filled in one batch, as a scene file does, so the routine starts with its fields set.
    world.beginBatch();
    GameObject& o = world.createObject("CustomerMotorSpawner");
    auto& s = o.addComponent<game::CustomerMotorSpawner>();
    auto list = [&](const char* name, bool filled) {
      std::vector<ObjectRef> out;
      if (filled) {
        GameObject& t = world.createTemplate(name);
        t.setTag("Pengganti");
        out.emplace_back(t);
      }
      return out;
    };
    s.motorPrefabs = list("Velk", basic);
    s.customerOliPrefabs = list("Oli", oli);
    s.customerKnalpotPrefabs = list("Knalpot", knalpot);
    s.customerSemuaPrefabs = list("Semua", semua);
    GameObject& point = world.createObject("TitikMuncul");
    point.transform().setPosition({0, 0, -12});
    s.spawnPoints.emplace_back(point);
    for (int i = 0; i < stands; ++i) {
      game::Paddock& stand = paddock({-6.0f + 6 * i, 0, 6});
      stand.isMotorInside = occupied;
      s.paddocks.emplace_back(stand.gameObject());
    }
    world.endBatch();
    return s;
  }
  std::vector<std::string> spawnedNames() const {
    std::vector<std::string> out;
    for (GameObject* o : world.findAllWithTag("Pengganti")) out.push_back(o->name);
    return out;
  }
};

struct AreaCase {
  const char* name;
  const char* saved;  // null: the key is absent
  bool semua, knalpot, oli, basic;
  const char* line;   // null: nothing is chosen
};

class TemplateChoice : public MotorSpawnerTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(TemplateChoice, BoughtAreasChooseTheList) {
  const AreaCase& c = GetParam();
  if (c.saved) engine::Prefs::setString("SavedIDTempat", c.saved);
  game::CustomerMotorSpawner& s = spawner(0, c.semua, c.knalpot, c.oli, c.basic);
  s.readBoughtAreas();
  const char* line = nullptr;
  const std::vector<ObjectRef>* list = s.chooseTemplates(line);
  if (!c.line) {
    EXPECT_EQ(list, nullptr);
    return;
  }
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(line, c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, TemplateChoice,
    ::testing::Values(
        AreaCase{"KeyAbsent", nullptr, true, true, true, true, "Spawned Velk"},
        AreaCase{"OtherAreasOnly", ",1,5,7", true, true, true, true, "Spawned Velk"},
        AreaCase{"AreaTwo", ",2", true, true, true, true, "Spawned CustomerKnalpot"},
        AreaCase{"AreaThree", ",3", true, true, true, true, "Spawned CustomerOli"},
        AreaCase{"Both", ",3,2", true, true, true, true, "Spawned Semua Type Costumer"},
        AreaCase{"BothWithoutMixed", ",2,3", false, true, true, true, "Spawned CustomerKnalpot"},
        AreaCase{"BothWithOilOnly", ",2,3", false, false, true, true, "Spawned CustomerOli"},
        AreaCase{"AreaTwoWithoutExhausts", ",2", true, false, true, true, nullptr},
        AreaCase{"BrokenPiecesSkipped", ",x,2,", true, true, true, true, "Spawned CustomerKnalpot"},
        AreaCase{"NoBasicTemplates", "", true, true, true, false, nullptr}),
    [](const ::testing::TestParamInfo<AreaCase>& i) { return std::string(i.param.name); });

TEST_F(MotorSpawnerTest, EachFreeStandGetsACustomerTwentySecondsApart) {
  spawner(2);
  frames(1);
  seconds(4.8);
  EXPECT_FALSE(log.contains("Spawned Velk"));
  seconds(0.3);
  EXPECT_EQ(log.count("Spawned Velk"), 1u);
  seconds(4.7);
  EXPECT_TRUE(spawnedNames().empty());
  seconds(0.3);
  ASSERT_EQ(spawnedNames(), std::vector<std::string>{"Velk"});
  GameObject& first = *world.findWithTag("Pengganti");
  EXPECT_NEAR(first.transform().eulerAngles().y, 90, 0.01f);
  EXPECT_NEAR(first.transform().position().z, -12, 1e-4f);
  seconds(19.7);  // 29.9 s
  EXPECT_EQ(spawnedNames().size(), 1u);
  seconds(0.3);
  EXPECT_EQ(spawnedNames().size(), 2u);
  // Then 10 s after the last stand and spawnInterval (10 s) of rest: the next cycle at 50 s.
  seconds(24.7);  // 54.9 s
  EXPECT_EQ(log.count("Spawned Velk"), 2u);
  seconds(0.6);  // each wait ends on the first frame after it, so a cycle drifts by a few frames
  EXPECT_EQ(log.count("Spawned Velk"), 3u);
}

TEST_F(MotorSpawnerTest, OccupiedStandsAreSkippedWithOneLineEachPerCycle) {
  spawner(3, true, true, true, true, true);
  frames(1);
  EXPECT_EQ(log.count("Paddock is already occupied. Skipping spawn."), 3u);
  seconds(9.8);
  EXPECT_EQ(log.count("Paddock is already occupied. Skipping spawn."), 3u);
  seconds(0.4);
  EXPECT_EQ(log.count("Paddock is already occupied. Skipping spawn."), 6u);
  EXPECT_TRUE(spawnedNames().empty());
}

TEST_F(MotorSpawnerTest, ClosedShopHoldsTheCycleSilentlyAndSkipsStandsReachedWhileClosed) {
  shop.manager->isShopOpen = false;
  spawner(2);
  seconds(30);
  EXPECT_TRUE(log.lines().empty());
  shop.manager->isShopOpen = true;
  frames(1);
  seconds(12);
  shop.manager->isShopOpen = false;  // the first customer is on its way; the second stand waits
  seconds(9);
  EXPECT_EQ(spawnedNames().size(), 1u);
  EXPECT_EQ(log.count("Shop is not open. Skipping spawn."), 1u);
}

}  // namespace
