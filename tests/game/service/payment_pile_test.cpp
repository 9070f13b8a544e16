// A finished job's payment lies as a small round pile at the bike: every pickup within the
// pile's radius whatever the amount, none on another's spot, each a little higher than the
// one before; and a bike with no money template logs why it pays nothing and still leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/game/service/service_fixture.h"

namespace servicetest {
namespace {

using game::ServiceJob;

float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class PileLayout : public ::testing::TestWithParam<int> {};

TEST_P(PileLayout, StaysWithinItsRadiusAndPutsNoTwoPickupsOnOneSpot) {
  const int amount = GetParam();
  std::vector<Vec3> at;
  for (int i = 0; i < amount; ++i) at.push_back(ServiceJob::pileOffset(i, amount));
  EXPECT_EQ(at[0], (Vec3{0, 0, 0}));
  float widest = 0;
  for (int i = 0; i < amount; ++i) {
    widest = std::max(widest, flat(at[static_cast<size_t>(i)], {}));
    EXPECT_LE(flat(at[static_cast<size_t>(i)], {}), ServiceJob::kPileRadius) << i;
    if (i > 0) {
      EXPECT_GT(at[static_cast<size_t>(i)].y, at[static_cast<size_t>(i) - 1].y) << i;
    }
    for (int j = 0; j < i; ++j)
      EXPECT_GT(flat(at[static_cast<size_t>(i)], at[static_cast<size_t>(j)]), 0.05f) << i << " and " << j;
  }
  // Spread, not a column: the outermost pickup lies near the edge.
  if (amount >= 10) {
    EXPECT_GT(widest, 0.3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Amounts, PileLayout, ::testing::Values(2, 10, 30));

TEST_F(ServiceBay, ABikeWithoutAMoneyTemplateSaysSoAndStillLeaves) {
  player({0, 0, 8});
  auto& job = bike<game::ServiceMotorBan>({0, 0, -6});
  job.moneyPrefab = engine::ObjectRef{};
  engine::ObjectRef bikeRef(job.gameObject());
  const std::string line = "ServiceJob: '" + job.gameObject().path() + "' has no moneyPrefab; its payment is not dropped.";
  carry({&part("Ban", "101")});
  job.ServiceMotor();
  seconds(15.5);
  EXPECT_FALSE(bikeRef.alive());
  EXPECT_TRUE(world.findAllWithTag("Money").empty());
  EXPECT_EQ(log.count(line), 1u);
}

}  // namespace
}  // namespace servicetest
