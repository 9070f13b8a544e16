// Who a service stand belongs to: the one bike sent to it. Bikes driving through another
// stand's volume neither park there nor free it, bikes spawned together never share a stand,
// and a stand comes free again when its bike is done with it or gone.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/game/service/service_fixture.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;
using engine::Vec3;
using servicetest::ServiceBay;

class StandOwnership : public ServiceBay {
 protected:
  void SetUp() override {
    ServiceBay::SetUp();
    player({-12, 0, 12});
  }
  static bool parked(const game::ServiceJob& job) { return !job.ListGameObjek[1]->activeSelf(); }
  static bool inside(const game::Paddock& stand, Vec3 p) {
    const Vec3 c = stand.transform().position();
    return std::abs(p.x - c.x) < 1 && std::abs(p.z - c.z) < 1.5f;
  }
};

// A stand on the way to the bike's own one: the bike drives through its volume.
TEST_F(StandOwnership, ABikePassingAnotherStandNeitherParksThereNorFreesIt) {
  game::Paddock& onTheWay = paddock({0, 0, 0}, "Dekat");
  onTheWay.isMotorInside = true;  // taken by a bike the designer parked there
  game::Paddock& own = paddock({8, 0, 0}, "Jauh");
  auto& job = bike<game::ServiceMotorBan>({-7, 0, 0});
  ASSERT_EQ(job.chosenPaddock(), &own.gameObject());

  bool passedThrough = false;
  for (int i = 0; i < 12 * 50 && !inside(own, job.transform().position()); ++i) {
    frames(1);
    if (!inside(onTheWay, job.transform().position())) continue;
    passedThrough = true;
    EXPECT_FALSE(parked(job)) << "parked on the stand it passes, frame " << i;
  }
  ASSERT_TRUE(passedThrough);
  seconds(2);
  EXPECT_TRUE(onTheWay.isMotorInside) << "a passing bike freed a stand that is not its own";
  EXPECT_TRUE(parked(job));
  EXPECT_TRUE(own.isMotorInside);
  EXPECT_TRUE(job.gameObject().getComponent<engine::Rigidbody>()->isKinematic);
}

class BikesTogether : public StandOwnership, public ::testing::WithParamInterface<unsigned> {};

TEST_P(BikesTogether, NeverShareAStandAndOneTooManyFindsNone) {
  world.random().seed(GetParam());
  for (int i = 0; i < 3; ++i) paddock({-6.0f + 6 * i, 0, 6}, "Paddock" + std::to_string(i));
  std::set<GameObject*> chosen;
  for (int i = 0; i < 3; ++i) chosen.insert(bike<game::ServiceMotorBan>({0, 0, -8}).chosenPaddock());
  EXPECT_EQ(chosen.size(), 3u);
  EXPECT_EQ(chosen.count(nullptr), 0u);
  log.clear();
  auto& extra = bike<game::ServiceMotorBan>({0, 0, -8});
  EXPECT_EQ(extra.chosenPaddock(), nullptr);
  EXPECT_EQ(log.texts(engine::LogLevel::Error), std::vector<std::string>{"Tidak ada titik tujuan motor yang valid."});
}

INSTANTIATE_TEST_SUITE_P(Seeds, BikesTogether, ::testing::Values(1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u));

TEST_F(StandOwnership, TheChosenStandIsHeldForTheBikeUntilItParks) {
  game::Paddock& stand = paddock({6, 0, 6});
  auto& job = bike<game::ServiceMotorBan>({-6, 0, -6});
  EXPECT_EQ(stand.occupant(), &job.gameObject());
  EXPECT_FALSE(stand.isMotorInside);
  EXPECT_FALSE(stand.isFree());
  GameObject& other = world.createObject("LainMotor");
  EXPECT_FALSE(stand.reserve(other));
  EXPECT_EQ(stand.occupant(), &job.gameObject());
}

TEST_F(StandOwnership, AStandComesFreeWhenItsJobIsDoneOrItsBikeIsGone) {
  game::Paddock& a = paddock({-4, 0, 4}, "A");
  auto& first = bike<game::ServiceMotorBan>({-4, 0, 4});
  game::Paddock& b = paddock({4, 0, 4}, "B");
  auto& second = bike<game::ServiceMotorBan>({4, 0, 4});
  ASSERT_EQ(first.chosenPaddock(), &a.gameObject());
  ASSERT_EQ(second.chosenPaddock(), &b.gameObject());
  frames(3);
  ASSERT_TRUE(a.isMotorInside);
  ASSERT_TRUE(b.isMotorInside);

  // Another bike's release changes nothing; its own job's completion frees the stand.
  a.release(second.gameObject());
  EXPECT_FALSE(a.isFree());
  carry({&part("Ban", "101")});
  first.ServiceMotor();
  seconds(10.1);
  EXPECT_TRUE(a.isFree());
  EXPECT_EQ(a.occupant(), nullptr);
  EXPECT_FALSE(b.isFree());

  // A bike removed before its job was done leaves its stand free.
  world.destroy(second.gameObject());
  frames(2);
  EXPECT_TRUE(b.isFree());
  EXPECT_FALSE(b.isMotorInside);
}

}  // namespace
