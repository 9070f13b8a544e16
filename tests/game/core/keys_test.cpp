// The "SavedIDTempat" list format: a leading comma per area, stray pieces skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/keys.h"

namespace {

using game::keys::appendTempat;
using game::keys::parseTempatList;
using game::keys::tempatListHas;

TEST(TempatList, PurchasesBuildTheLeadingCommaForm) {
  std::string saved;
  saved = appendTempat(saved, 3);
  EXPECT_EQ(saved, ",3");
  saved = appendTempat(saved, 0);
  EXPECT_EQ(saved, ",3,0");
}

TEST(TempatList, ReadersSkipEmptyAndUnparsablePieces) {
  struct Case {
    const char* saved;
    std::vector<int> ids;
  };
  // A piece counts when the whole of it parses as an int: "2 " fails on its trailing space, "+3"
  // gives 3, and 99999999999 is out of range. Negative ids and duplicates are kept, in stored
  // order.
  const Case cases[] = {
      {"", {}},
      {",", {}},
      {",2,5", {2, 5}},
      {",2,x,,5,", {2, 5}},
      {",-1,2,2", {-1, 2, 2}},
      {",2 ,+3", {3}},
      {",99999999999", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseTempatList(c.saved), c.ids) << c.saved;
}

// The leading comma leaves an empty first piece. Reading that as 0 would make area 0 look owned in
// every list.
TEST(TempatList, MembershipIgnoresTheEmptyFirstPiece) {
  EXPECT_TRUE(tempatListHas(",2,5", 5));
  EXPECT_FALSE(tempatListHas(",2,5", 0));
  EXPECT_FALSE(tempatListHas("", 0));
}

TEST(TempatList, AppendingKeepsStrayPiecesAsStored) {
  EXPECT_EQ(appendTempat(",2,,x", 4), ",2,,x,4");
}

}  // namespace
