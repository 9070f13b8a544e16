// A controller standing still asks the same questions frame after frame; the answers it
// keeps must give way the moment anything near it changes. Each case lets the player stand
// on the floor a while, changes one thing round it, and expects what a fresh look sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Presses its controller onto the ground every frame, as the player's walk does at rest.
class Stand : public engine::Behaviour<Stand> {
 public:
  void update() override {
    if (auto* cc = gameObject().getComponent<engine::CharacterController>()) cc->Move({0, -0.02f, 0});
  }
};

class StandingTable : public PhysicsTest {
 public:
  void TestBody() override {}
  using PhysicsTest::box;
  using PhysicsTest::character;
  using PhysicsTest::floor;
  using PhysicsTest::frames;
  using PhysicsTest::listen;
  using PhysicsTest::take;
  using PhysicsTest::world;

  engine::CharacterController* player = nullptr;
  void standOnFloor() {
    floor();
    player = &character({0, 0, 0});
    player->gameObject().addComponent<Stand>();
    listen(player->gameObject());
  }
  engine::GameObject& find(const char* name) { return *world.find(name); }
};

struct Case {
  const char* name;
  std::function<void(StandingTable&)> build;
  std::function<void(StandingTable&)> act;
  const char* expected;  // a line among the events of the frames after the change
};

// The player's capsule: radius 0.5 about x = 0, skin 0.08.
const Case kCases[] = {
    {"a box moved up to the player",
     [](StandingTable& t) { t.box("Crate", {3, 0.5f, 0}, {1, 1, 1}); },
     [](StandingTable& t) { t.find("Crate").transform().setPosition({1.03f, 0.5f, 0}); },
     "Player collision-enter Crate"},
    {"a box switched on beside the player",
     [](StandingTable& t) { t.box("Crate", {1.03f, 0.5f, 0}, {1, 1, 1}).gameObject().setActive(false); },
     [](StandingTable& t) { t.find("Crate").setActive(true); },
     "Player collision-enter Crate"},
    {"a box grown until it reaches the player",
     [](StandingTable& t) { t.box("Crate", {1.5f, 0.5f, 0}, {1, 1, 1}); },
     [](StandingTable& t) { t.find("Crate").getComponent<engine::BoxCollider>()->size = {2.06f, 1, 1}; },
     "Player collision-enter Crate"},
    {"the player grown until it reaches a box",
     [](StandingTable& t) { t.box("Crate", {1.2f, 0.5f, 0}, {1, 1, 1}); },
     [](StandingTable& t) { t.player->radius = 0.68f; },
     "Player collision-enter Crate"},
    {"a box moved away from the player",
     [](StandingTable& t) { t.box("Crate", {1.03f, 0.5f, 0}, {1, 1, 1}); },
     [](StandingTable& t) { t.find("Crate").transform().setPosition({4, 0.5f, 0}); },
     "Player collision-exit Crate"},
    {"a zone moved over the player",
     [](StandingTable& t) { t.box("Zone", {6, 1, 0}, {3, 3, 3}, true); },
     [](StandingTable& t) { t.find("Zone").transform().setPosition({0, 1, 0}); },
     "Player trigger-enter Zone"},
    {"a box made a trigger beside the player",
     [](StandingTable& t) { t.box("Crate", {1.03f, 0.5f, 0}, {1, 1, 1}); },
     [](StandingTable& t) { t.find("Crate").getComponent<engine::BoxCollider>()->isTrigger = true; },
     "Player collision-exit Crate"},
};

class StandingController : public ::testing::TestWithParam<Case> {};

TEST_P(StandingController, SeesAChangeRoundItAtOnce) {
  StandingTable t;
  const Case& c = GetParam();
  t.standOnFloor();
  c.build(t);
  t.frames(60);
  t.take();
  c.act(t);
  t.frames(3);
  const auto got = t.take();
  EXPECT_NE(std::find(got.begin(), got.end(), std::string(c.expected)), got.end())
      << c.name << ": expected \"" << c.expected << "\"";
}

INSTANTIATE_TEST_SUITE_P(Cases, StandingController, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

TEST(StandingControllerMoves, FallsWhenTheFloorGoesAndIsPushedOutByABoxMovedIntoIt) {
  StandingTable t;
  t.standOnFloor();
  auto& crate = t.box("Crate", {4, 0.5f, 0}, {1, 1, 1});
  t.frames(60);
  const Vec3 stood = t.player->transform().position();
  EXPECT_TRUE(t.player->isGrounded());

  // Into the capsule by 0.2: the next move starts by stepping out of it.
  crate.transform().setPosition({0.8f, 0.5f, 0});
  t.frames(1);
  EXPECT_LT(t.player->transform().position().x, stood.x - 0.15f);

  // The floor switched off under a player standing still: it falls.
  crate.gameObject().setActive(false);
  t.frames(5);
  const Vec3 before = t.player->transform().position();
  t.find("Floor").setActive(false);
  t.frames(5);
  EXPECT_FALSE(t.player->isGrounded());
  EXPECT_LT(t.player->transform().position().y, before.y - 0.05f);
}

TEST(StandingControllerMoves, StandingStillGivesTheSameStaysAsEver) {
  StandingTable t;
  t.standOnFloor();
  t.box("Crate", {1.03f, 0.5f, 0}, {1, 1, 1});
  t.frames(10);
  t.take();
  t.frames(50);
  const auto got = t.take();
  EXPECT_EQ(std::count(got.begin(), got.end(), std::string("Player collision-stay Crate")), 50);
  EXPECT_EQ(std::count(got.begin(), got.end(), std::string("Player collision-stay Floor")), 50);
}

TEST(StandingControllerMoves, SeesABoxGoingPastStepByStepAndKeepsSeeingOneThatStays) {
  // The box going past is asked about anew each step; the one standing by, and the floor,
  // are answered as they were.
  StandingTable t;
  t.standOnFloor();
  t.box("Still", {-1.03f, 0.5f, 0}, {1, 1, 1});
  auto& walker = t.box("Walker", {1.03f, 0.5f, -3}, {1, 1, 1});
  t.frames(10);
  const Vec3 stood = t.player->transform().position();
  t.take();
  std::vector<std::string> got;
  for (int i = 1; i <= 60; ++i) {
    walker.transform().setPosition({1.03f, 0.5f, -3 + 0.1f * static_cast<float>(i)});
    t.frames(1);
    const auto step = t.take();
    got.insert(got.end(), step.begin(), step.end());
    // The box's near edge is 0.53 from the capsule's axis, its corner within the skin
    // (0.58) while |z| < 0.735; steps right at that edge are left out.
    const float z = -3 + 0.1f * static_cast<float>(i);
    const auto has = [&](const char* line) { return std::find(step.begin(), step.end(), std::string(line)) != step.end(); };
    const bool seen = has("Player collision-stay Walker") || has("Player collision-enter Walker");
    if (std::fabs(std::fabs(z) - 0.735f) > 0.05f) {
      EXPECT_EQ(seen, std::fabs(z) < 0.735f) << "at z = " << z;
    }
  }
  EXPECT_EQ(std::count(got.begin(), got.end(), std::string("Player collision-stay Still")), 60);
  EXPECT_EQ(std::count(got.begin(), got.end(), std::string("Player collision-stay Floor")), 60);
  EXPECT_EQ(std::count(got.begin(), got.end(), std::string("Player collision-enter Walker")), 1);
  EXPECT_EQ(std::count(got.begin(), got.end(), std::string("Player collision-exit Walker")), 1);
  EXPECT_NEAR(engine::distance(t.player->transform().position(), stood), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace physics_test
