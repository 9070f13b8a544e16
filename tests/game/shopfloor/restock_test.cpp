// Restock points: one good per interval onto the lowest free position, only its own
// goods blocking a position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/shopfloor/table_spawn.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;
using engine::Vec3;
using game::TableSpawn;

// Runs a `TableSpawn` in an otherwise bare world with a fixed random seed and frames of 0.02 s.
// `point()` builds the restock point with its positions and templates, `seconds()` lets its ticks
// run, and `standing()` turns the stored goods into position indices, so one comparison covers
// both the order of arrival and the place. Ticks fall about every 2 s from the start of the
// world's clock, so the waits in a test add up and are chosen to end between two ticks.
class RestockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    world_.random().seed(7);
  }

  // Positions lie one unit apart along x, so a good's x tells its index, and all are turned 45
  // degrees about y. Each template carries its kind as its tag.
  TableSpawn& point(int positions, std::vector<std::string> kinds = {"Ban"}) {
    GameObject& p = world_.createObject("Restock");
    TableSpawn& spawn = p.addComponent<TableSpawn>();
    spawn.spawnInterval = 2;
    for (int i = 0; i < positions; ++i) {
      GameObject& s = world_.createObject("Pos" + std::to_string(i), &p);
      s.transform().setPosition({1.0f * i, 0, 4});
      s.transform().setEulerAngles({0, 45, 0});
      spawn.posisiItem.emplace_back(s);
    }
    for (const std::string& kind : kinds) {
      GameObject& t = world_.createTemplate(kind);
      t.setTag(kind);
      spawn.itemPrefabs.emplace_back(t);
    }
    return spawn;
  }
  // Which position each live spawned good stands on (-1 when on none).
  std::vector<int> standing(const TableSpawn& s) const {
    // The result follows the order of the stored list, not of the positions; references to
    // destroyed goods are left out.
    std::vector<int> out;
    for (const ObjectRef& r : s.storedItems()) {
      if (!r) continue;
      int at = -1;
      for (size_t i = 0; i < s.posisiItem.size(); ++i)
        if (distance(r->transform().position(), s.posisiItem[i]->transform().position()) < 1e-4f)
          at = static_cast<int>(i);
      out.push_back(at);
    }
    return out;
  }
  void seconds(double s) { world_.runSeconds(s, 0.02); }

  engine::World world_;
};

TEST_F(RestockTest, PositionsFillOnePerIntervalLowestFirst) {
  TableSpawn& s = point(3);
  // Checks fall mid-interval: each tick resumes on a frame boundary, so ticks drift by
  // up to a frame each.
  seconds(1.9);
  EXPECT_TRUE(s.storedItems().empty());  // the first good waits one interval
  seconds(1.1);
  EXPECT_EQ(standing(s), (std::vector<int>{0}));
  seconds(2.0);
  EXPECT_EQ(standing(s), (std::vector<int>{0, 1}));
  seconds(2.0);
  EXPECT_EQ(standing(s), (std::vector<int>{0, 1, 2}));
  // The clock now reads 11 s: the ticks near 8 s and 10 s found no free position.
  seconds(4.0);
  EXPECT_EQ(s.storedItems().size(), 3u);  // full: ticks do nothing

  // All taken at once: refilled in the order 0, 1, 2.
  for (const ObjectRef& r : s.storedItems()) world_.destroy(*r);
  seconds(2.0);
  EXPECT_EQ(standing(s), (std::vector<int>{0}));
  seconds(2.0);
  EXPECT_EQ(standing(s), (std::vector<int>{0, 1}));
  seconds(2.0);
  EXPECT_EQ(standing(s), (std::vector<int>{0, 1, 2}));
}

TEST_F(RestockTest, AGoodMovedOffItsPositionFreesIt) {
  TableSpawn& s = point(2);
  seconds(4.1);
  ASSERT_EQ(standing(s), (std::vector<int>{0, 1}));
  GameObject& first = *s.storedItems()[0];
  // A shift of 0.01 is a hundred times the tolerance in `standing()`, so the good counts as off
  // its position.
  first.transform().setPosition(first.transform().position() + Vec3(0.01f, 0, 0));
  EXPECT_TRUE(s.IsPositionEmpty(0));
  seconds(2.0);
  // The moved good stays first in the list as -1; its replacement on position 0 is appended last.
  EXPECT_EQ(standing(s), (std::vector<int>{-1, 1, 0}));
}

TEST_F(RestockTest, OnlyItsOwnGoodsBlockAPosition) {
  TableSpawn& s = point(1);
  GameObject& stranger = world_.createObject("Stranger");
  // Same spot exactly, but the stranger is not in the stored list.
  stranger.transform().setPosition(s.posisiItem[0]->transform().position());
  EXPECT_TRUE(s.IsPositionEmpty(0));
  seconds(2.1);
  EXPECT_EQ(standing(s), (std::vector<int>{0}));
}

TEST_F(RestockTest, CopiesKeepTheirTemplatesTagAndThePositionsPose) {
  TableSpawn& s = point(3, {"Ban", "Oli", "ItemBengkel"});
  seconds(6.1);
  ASSERT_EQ(s.storedItems().size(), 3u);
  for (const ObjectRef& r : s.storedItems()) {
    // The template is drawn at random, so any of the three tags will do.
    EXPECT_TRUE(r->compareTag("Ban") || r->compareTag("Oli") || r->compareTag("ItemBengkel"));
    EXPECT_NEAR(r->transform().eulerAngles().y, 45, 1e-2);
    EXPECT_FALSE(r->isTemplate());
  }
}

TEST_F(RestockTest, WithoutTemplatesOrPositionsNothingHappens) {
  engine::LogCapture log;
  TableSpawn& empty = point(2, {});
  // The reverse case: one template, but no position to put a copy on.
  TableSpawn& nowhere = point(0);
  seconds(6.1);
  EXPECT_TRUE(empty.storedItems().empty());
  EXPECT_TRUE(nowhere.storedItems().empty());
  EXPECT_TRUE(log.texts().empty());
}

TEST_F(RestockTest, AnUnsetPositionIsPassedOver) {
  TableSpawn& s = point(2);
  s.posisiItem[0] = ObjectRef();
  seconds(2.1);
  ASSERT_EQ(s.storedItems().size(), 1u);
  // Position 1 has x = 1. `standing()` would dereference the unset position 0, so the coordinates
  // are compared directly.
  EXPECT_EQ(s.storedItems()[0]->transform().position(), (Vec3{1, 0, 4}));
}

}  // namespace
