// The service customers: choosing a stand, asking for a part, matching the top of the
// carry stack by exact part-number text, the repeat contacts that differ between the jobs,
// the countdown texts, and the payment of ten pickups at the bike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/service/service_fixture.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::ObjectRef;
using engine::Vec3;
using servicetest::ServiceBay;

// Leaves height out, so a walkable surface slightly above or below the stand's origin makes no
// difference.
float flatDistance(Vec3 a, Vec3 b) { return engine::distance(Vec3{a.x, 0, a.z}, Vec3{b.x, 0, b.z}); }

using ServiceStart = ServiceBay;

// No frame runs between spawning and checking: the stand, the destination and the request are all
// settled during instantiation. With PaddockA occupied, PaddockB is the only possible choice,
// whatever the random source gives.
TEST_F(ServiceStart, BikeDrivesToAFreeStandAndShowsItsPart) {
  player({-8, 0, -8});
  game::Paddock& taken = paddock({4, 0, 4}, "PaddockA");
  taken.isMotorInside = true;
  game::Paddock& free = paddock({-4, 0, 4}, "PaddockB");
  auto& job = bike<game::ServiceMotorBan>({0, 0, -6});

  EXPECT_EQ(job.chosenPaddock(), &free.gameObject());
  EXPECT_LT(flatDistance(job.navMeshAgent->destination(), free.transform().position()), 0.3f);
  EXPECT_FALSE(job.navMeshAgent->updateRotation);
  EXPECT_FALSE(timerShown(job));
  EXPECT_EQ(job.namaBanText->text, "Ban Tubeless");
  EXPECT_EQ(job.gambarBanImage->sprite, "ban_tubeless");
  EXPECT_EQ(job.MagnetPlayer.get(), playerMagnet);
  // This is the whole log: the number of the wanted part and no errors.
  EXPECT_EQ(log.texts(), std::vector<std::string>{"101"});
  // Choosing a stand holds it for this bike; it is occupied once the bike parks.
  EXPECT_FALSE(free.isMotorInside);
  EXPECT_EQ(free.occupant(), &job.gameObject());
}

// Sets up three shortages at once: the only stand is occupied, the part list is empty and player()
// is never called. Each is reported without stopping the next lookup, so the order of the messages
// is checked too.
TEST_F(ServiceStart, MissingStandsPartsAndPlayerAreLoggedAsErrors) {
  paddock({4, 0, 4}).isMotorInside = true;
  // The list has to be emptied on the template before cloning, because the clone picks its part at
  // once; bike() would leave no chance for that.
  GameObject& t = bikeTemplate<game::ServiceKnalpot>("MotorKosong", 201);
  t.getComponent<game::ServiceKnalpot>()->daftarKnalpot.clear();
  GameObject& b = world.instantiate(t, {0, 0, -6}, engine::Quat::identity());
  auto& job = *b.getComponent<game::ServiceKnalpot>();
  EXPECT_EQ(log.texts(LogLevel::Error),
            (std::vector<std::string>{"Tidak ada titik tujuan motor yang valid.",
                                      "Tidak ada knalpot yang tersedia.", "Objek player tidak ditemukan!"}));
  EXPECT_EQ(job.chosenPaddock(), nullptr);
  log.clear();
  // With no part to ask for, the job stops at its own message, even though there is no player
  // whose stack it could read.
  job.ServiceMotor();
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Servicing motor...",
                                                   "Knalpot yang diperlukan tidak tersedia."}));
}

// Adds the player and one stand before any bike. The player stands over 8 units from a bike at (0,
// 0, -6), so nothing touches it and tests call ServiceMotor() themselves.
class ServiceMatch : public ServiceBay {
 protected:
  void SetUp() override {
    ServiceBay::SetUp();
    player({-8, 0, -8});
    paddock({4, 0, 4});
  }
};

// Only the top of the stack counts. The pipe above the tyre even has the same number, 101, but it
// is no tyre, and the matching tyre below is not searched for.
TEST_F(ServiceMatch, RightTyreUnderAnotherGoodIsRefusedAndStaysInTheStack) {
  auto& job = bike<game::ServiceMotorBan>({0, 0, -6});
  GameObject& tyre = part("Ban", "101");
  GameObject& pipe = part("Knalpot", "101");
  carry({&tyre, &pipe});
  log.clear();
  job.ServiceMotor();
  EXPECT_EQ(log.texts(), (std::vector<std::string>{
                             "Servicing motor...",
                             "Ban yang diperlukan tidak sesuai dengan yang dibawa oleh player. Tidak bisa melakukan servis."}));
  ASSERT_EQ(playerMagnet->itemsInStack.size(), 2u);
  EXPECT_EQ(playerMagnet->itemsInStack[1].get(), &pipe);
  EXPECT_FALSE(timerShown(job));
}

TEST_F(ServiceMatch, EmptyStackWarnsOnlyForTyres) {
  auto& tyreJob = bike<game::ServiceMotorBan>({0, 0, -6});
  auto& oilJob = bike<game::ServiceOli>({3, 0, -6}, 301);
  // The first bike holds the only stand, so the second has logged an error about finding none;
  // clearing drops that.
  log.clear();
  tyreJob.ServiceMotor();
  oilJob.ServiceMotor();
  // The oil job treats an empty stack as an ordinary mismatch, and its message is not logged as a
  // warning.
  EXPECT_EQ(log.texts(LogLevel::Warning),
            std::vector<std::string>{"MagnetPlayer atau itemsInStack null atau kosong."});
  EXPECT_TRUE(log.contains(
      "Oliiii yang diperlukan tidak sesuai dengan yang dibawa oleh player. Tidak bisa melakukan servis."));
}

// The outcome decides three things together: whether service starts, whether the part leaves the
// stack and whether its removal is logged.
struct NumberCase {
  const char* carried;
  bool accepted;
};

class PartNumberText : public ServiceMatch, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(PartNumberText, OnlyTheExactDecimalTextMatches) {
  auto& job = bike<game::ServiceMotorBan>({0, 0, -6});
  carry({&part("Ban", GetParam().carried)});
  log.clear();
  job.ServiceMotor();
  EXPECT_EQ(job.inService(), GetParam().accepted);
  // The text offered is remembered even when it is refused.
  EXPECT_EQ(job.offered(), GetParam().carried);
  EXPECT_EQ(playerMagnet->itemsInStack.empty(), GetParam().accepted);
  EXPECT_EQ(log.contains("ItemsInStack setelah dihapus: 0"), GetParam().accepted);
}

// "0101", "+101" and the padded forms would all read as 101 through a lenient parser such as
// std::stoi. They are refused here, so the comparison must stay one of text.
INSTANTIATE_TEST_SUITE_P(Numbers, PartNumberText,
                         ::testing::Values(NumberCase{"101", true}, NumberCase{"0101", false},
                                           NumberCase{"+101", false}, NumberCase{" 101", false},
                                           NumberCase{"101 ", false}, NumberCase{"102", false}));

// A tyre job drops its requirement once a tyre is accepted. The second contact therefore reports
// that no tyre is wanted, not a mismatch, and leaves the new tyre on the stack.
TEST_F(ServiceMatch, TyreCustomerRefusesASecondMatchingTyre) {
  auto& job = bike<game::ServiceMotorBan>({0, 0, -6});
  carry({&part("Ban", "101")});
  job.ServiceMotor();
  ASSERT_TRUE(job.inService());
  GameObject& second = part("Ban", "101");
  carry({&second});
  log.clear();
  job.ServiceMotor();
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Servicing motor...", "Ban yang diperlukan tidak tersedia."}));
  ASSERT_EQ(playerMagnet->itemsInStack.size(), 1u);
  EXPECT_EQ(playerMagnet->itemsInStack[0].get(), &second);
}

// The exhaust and oil customers take every matching part they are touched with.
struct RepeatCase {
  // Becomes the suffix of the test's name, so it may hold only characters gtest allows there.
  const char* name;
  const char* tag;
  int id;
};

class RepeatContact : public ServiceMatch, public ::testing::WithParamInterface<RepeatCase> {
 protected:
  // Spawns a new bike on every call, so a test calls it once and keeps the reference. Any tag but
  // "Knalpot" gives an oil job.
  game::ServiceJob& job() {
    if (std::string(GetParam().tag) == "Knalpot") return bike<game::ServiceKnalpot>({0, 0, -6}, GetParam().id);
    return bike<game::ServiceOli>({0, 0, -6}, GetParam().id);
  }
  // An offset of 1 gives a part of the right kind with the wrong number: "202" for the exhaust,
  // "302" for the oil.
  std::string number(int offset = 0) const { return std::to_string(GetParam().id + offset); }
};

// Each accepted part starts its own run, and the second does not cancel the first; only the
// displayed countdown is reset. Parts go in at 0 s and 4 s, completions follow at 10 s and 14 s,
// and the bike leaves at 15 s, before the second departure would fall due at 19 s.
TEST_P(RepeatContact, ASecondMatchingPartRestartsTheCountdownButPaysOnce) {
  game::ServiceJob& j = job();
  ObjectRef bikeRef(j.gameObject());
  carry({&part(GetParam().tag, number())});
  j.ServiceMotor();
  seconds(4);
  carry({&part(GetParam().tag, number())});
  j.ServiceMotor();
  EXPECT_TRUE(playerMagnet->itemsInStack.empty());
  EXPECT_NEAR(j.countdown(), 10, 0.05f);
  seconds(6.1);  // the first completion
  EXPECT_EQ(log.count("Motor serviced successfully!"), 1u);
  seconds(4);  // the second completion, 10 s after the second part
  EXPECT_EQ(log.count("Motor serviced successfully!"), 2u);
  seconds(0.7);
  EXPECT_TRUE(alive(bikeRef));
  seconds(0.3);  // 5 s after the first completion; the second departure goes with the bike
  EXPECT_FALSE(alive(bikeRef));
  EXPECT_EQ(pickups(), 10);
  // Runs to about 21 s, past the time of that second departure, to show that it pays nothing more.
  seconds(6);
  EXPECT_EQ(pickups(), 10);
}

// The wrong part is refused at 4 s and stays on the stack, yet it replaces the number the job
// remembers. At 10 s the completion check fails against it, although the part accepted first was
// right.
TEST_P(RepeatContact, APartOfAnotherNumberDuringTheJobSpoilsTheCompletion) {
  game::ServiceJob& j = job();
  ObjectRef bikeRef(j.gameObject());
  carry({&part(GetParam().tag, number())});
  j.ServiceMotor();
  seconds(4);
  GameObject& wrong = part(GetParam().tag, number(1));
  carry({&wrong});
  j.ServiceMotor();
  EXPECT_EQ(playerMagnet->itemsInStack.size(), 1u);
  // Drops the refusal logged at 4 s, leaving just the messages of the completion.
  log.clear();
  seconds(6.2);
  // The oil job's messages spell the part differently from its tag, so the tag cannot be used for
  // both.
  const std::string refusal = std::string(GetParam().tag == std::string("Knalpot") ? "Knalpot" : "Oliiii") +
                              " yang dibawa tidak sesuai dengan yang diperlukan.";
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Replacing tires...", refusal}));
  // Ends about 20 s after the first part, well beyond the 15 s at which a successful job would
  // have paid and left.
  seconds(10);
  EXPECT_TRUE(alive(bikeRef));
  EXPECT_EQ(pickups(), 0);
}

INSTANTIATE_TEST_SUITE_P(Jobs, RepeatContact,
                         ::testing::Values(RepeatCase{"Exhaust", "Knalpot", 201}, RepeatCase{"Oil", "Oli", 301}),
                         [](const ::testing::TestParamInfo<RepeatCase>& i) { return std::string(i.param.name); });

class ServiceJobRun : public ServiceMatch {};

TEST_F(ServiceJobRun, TimerCountsWholeSecondsDownThenReadsDoneThenFinished) {
  auto& job = bike<game::ServiceMotorBan>({0, 0, -6});
  // Waiting alone must not bring up the timer; only an accepted part does.
  frames(30);
  EXPECT_FALSE(timerShown(job));
  carry({&part("Ban", "101")});
  job.ServiceMotor();
  EXPECT_TRUE(timerShown(job));
  std::vector<std::string> shown;
  ObjectRef bikeRef(job.gameObject());
  // Sixteen seconds cover the 10 s countdown and the 5 s before departure, with one to spare, and
  // bound the loop if the bike never leaves.
  for (int i = 0; i < 16 * 50 && alive(bikeRef); ++i) {
    frames(1);
    // The frame just run may have destroyed the bike, and job with it, so this has to come before
    // the timer is read.
    if (!alive(bikeRef)) break;
    const std::string t = timerText(job);
    // Sampling every frame but storing only changes catches texts that show briefly, such as the
    // one between "0" and the final message.
    if (shown.empty() || shown.back() != t) shown.push_back(t);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0",
                                             "Service Selesai !", "Service Sudah Beres!"}));
}

TEST_F(ServiceJobRun, CompletionShowsTheNewTyresFreesTheStandAndPaysTenPickupsFiveSecondsLater) {
  game::Paddock& stand = *world.findWithTag("Paddock")->getComponent<game::Paddock>();
  auto& job = bike<game::ServiceMotorBan>({0, 0, -6});
  // The bike is still far from the stand, so occupancy is set by hand to make its release at
  // completion visible.
  stand.isMotorInside = true;  // parked
  GameObject& frontTyre = *job.daftarBan[0].banDepan;
  GameObject& rearTyre = *job.daftarBan[0].banBelakang;
  ObjectRef bikeRef(job.gameObject());
  carry({&part("Ban", "101")});
  job.ServiceMotor();
  // The two waits bracket the completion at 10 s: nothing has changed at 9.9 s, everything has at
  // 10.1 s.
  seconds(9.9);
  EXPECT_FALSE(frontTyre.activeSelf());
  seconds(0.2);
  EXPECT_TRUE(frontTyre.activeSelf());
  EXPECT_TRUE(rearTyre.activeSelf());
  EXPECT_FALSE(job.ListGameObjek[2]->activeSelf());
  EXPECT_FALSE(job.ListGameObjek[3]->activeSelf());
  EXPECT_FALSE(stand.isMotorInside);
  EXPECT_EQ(timerText(job), "Service Sudah Beres!");
  EXPECT_EQ(world.findAllWithTag("EfekSelesai").size(), 1u);
  EXPECT_EQ(pickups(), 0);

  seconds(4.8);
  EXPECT_TRUE(alive(bikeRef));
  // Taken at 14.9 s while the bike still exists; by 15.2 s job is no longer valid.
  const Vec3 at = job.transform().position();
  seconds(0.3);
  EXPECT_FALSE(alive(bikeRef));
  std::vector<GameObject*> money = world.findAllWithTag("Money");
  ASSERT_EQ(money.size(), 10u);
  // A small pile round the bike's last position, no two pickups on one spot.
  for (size_t i = 0; i < money.size(); ++i) {
    const Vec3 p = money[i]->transform().position();
    EXPECT_LE(std::hypot(p.x - at.x, p.z - at.z), game::ServiceJob::kPileRadius) << i;
    EXPECT_GE(p.y, at.y - 1e-4f) << i;
    EXPECT_LE(p.y, at.y + 0.15f) << i;
    // The pickups take over the bike's heading, which bike() sets to 90 degrees.
    EXPECT_NEAR(money[i]->transform().eulerAngles().y, 90, 0.01f);
    // Compares each pickup with the earlier ones only, which covers all 45 pairs of ten once.
    for (size_t j = 0; j < i; ++j) {
      const Vec3 q = money[j]->transform().position();
      EXPECT_GT(std::hypot(p.x - q.x, p.z - q.z), 0.1f) << i << " and " << j;
    }
  }
  // Every pickup brings its own effect. The effects are gone 5.1 s later while the money stays.
  EXPECT_EQ(world.findAllWithTag("EfekJatuh").size(), 10u);
  EXPECT_EQ(shop.sounds(), std::vector<std::string>{"success"});
  seconds(5.1);
  EXPECT_EQ(world.findAllWithTag("EfekJatuh").size(), 0u);
  EXPECT_EQ(pickups(), 10);
}

TEST_F(ServiceJobRun, ParkingOnAStandTakesItAndMakesTheBikeKinematic) {
  game::Paddock& stand = *world.findWithTag("Paddock")->getComponent<game::Paddock>();
  // Spawned right on the stand's position, so it parks within two frames without a drive.
  auto& job = bike<game::ServiceKnalpot>({4, 0, 4}, 201);
  frames(2);
  EXPECT_TRUE(stand.isMotorInside);
  EXPECT_TRUE(job.gameObject().getComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_TRUE(job.ListGameObjek[0]->activeSelf());
  EXPECT_FALSE(job.ListGameObjek[1]->activeSelf());
}

TEST_F(ServiceJobRun, PlayerWalkingIntoTheBikeStartsTheJobWithTheTopGood) {
  auto& job = bike<game::ServiceOli>({0, 0, -6}, 301);
  frames(2);
  // The stack is filled before the player moves, because the contact itself offers whatever is on
  // top at that moment.
  carry({&part("Oli", "301")});
  GameObject& p = playerMagnet->gameObject();
  // The bike is already under way to its stand, so the player is placed relative to where it is
  // now, not where it was spawned.
  p.transform().setPosition(job.transform().position() + Vec3{0, 0, 0.7f});
  frames(3);
  EXPECT_TRUE(log.contains("ItemsInStack setelah dihapus: 0"));
  EXPECT_TRUE(timerShown(job));
  seconds(10.2);
  EXPECT_TRUE(job.daftarOliiii[0].oliiii->activeSelf());
  EXPECT_FALSE(job.ListGameObjek[1]->activeSelf());
  // Unlike the tyre job, the oil job leaves this element showing.
  EXPECT_TRUE(job.ListGameObjek[2]->activeSelf());
}

}  // namespace
