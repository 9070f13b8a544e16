// Timed routines and delayed calls: when they resume, in which order, and when they drop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace {

using engine::Routine;
using engine::World;

// Records what its routines reach in a list, so the tests can check both whether and in which
// order they resumed.
class Script : public engine::Behaviour<Script> {
 public:
  std::vector<std::string> events;
  // The label is taken by value: it is read again after the wait, when a temporary passed by
  // reference would be gone.
  Routine seconds(double s, std::string label) {
    events.push_back(label + ".begin");
    co_await engine::wait(s);
    events.push_back(label + ".end");
  }
  Routine failing() {
    // Waits a frame first, so the failure happens while the world resumes the routine and not
    // inside startRoutine.
    co_await engine::nextFrame();
    std::vector<int> none;
    engine::at(none, 0) = 1;
    events.push_back("unreachable");
  }
};

// One sixtieth has no exact binary form, so sums of frames carry rounding; a one-second wait must
// still end on frame 60, not 61.
constexpr double kFrame = 1.0 / 60;

TEST(Routines, RunAtOnceUpToTheFirstWait) {
  World world;
  auto& s = world.createObject("o").addComponent<Script>();
  s.startRoutine(s.seconds(1.0, "a"));
  // No frame has run, so the first part ran during the start itself.
  EXPECT_EQ(s.events, (std::vector<std::string>{"a.begin"}));
}

TEST(Routines, AOneSecondWaitEndsOnTheFrameThatReachesOneSecond) {
  World world;
  auto& s = world.createObject("o").addComponent<Script>();
  s.startRoutine(s.seconds(1.0, "a"));
  world.runFrames(59, kFrame);
  EXPECT_EQ(s.events.size(), 1u);
  world.tick(kFrame);
  EXPECT_EQ(s.events.back(), "a.end");
}

TEST(Routines, AZeroWaitResumesOnTheNextFrame) {
  World world;
  auto& s = world.createObject("o").addComponent<Script>();
  world.tick(kFrame);
  s.startRoutine(s.seconds(0, "z"));
  world.tick(kFrame);
  EXPECT_EQ(s.events, (std::vector<std::string>{"z.begin", "z.end"}));
}

TEST(Routines, DueActionsRunInTheOrderTheyWereScheduled) {
  World world;
  auto& s = world.createObject("o").addComponent<Script>();
  // Scheduled first with the later due time; both fall due in the same long frame.
  s.startRoutine(s.seconds(0.5, "long"));
  world.tick(0.1);
  // Due at about 0.2, while "long" is due at 0.5. The next tick passes both, and "long" still ends
  // first because it was scheduled first.
  s.startRoutine(s.seconds(0.1, "short"));
  world.tick(1.0);
  EXPECT_EQ(s.events, (std::vector<std::string>{"long.begin", "short.begin", "long.end", "short.end"}));
}

TEST(Routines, DroppedWithTheirOwnersObject) {
  World world;
  auto& o = world.createObject("o");
  auto& s = o.addComponent<Script>();
  auto& watcher = world.createObject("w").addComponent<Script>();
  int calls = 0;
  s.startRoutine(s.seconds(0.5, "a"));
  s.invoke(0.5, [&] { ++calls; });
  // This wait is far longer than the second run below, so its handle can stop running only because
  // the object was destroyed.
  auto handle = s.startRoutine(s.seconds(5, "b"));
  world.destroy(o);
  world.runSeconds(1.0, kFrame);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(handle.running());
  EXPECT_EQ(world.scheduler().pending(), 0u);
  (void)watcher;
}

TEST(Routines, StoppingOneLeavesTheOthers) {
  World world;
  auto& s = world.createObject("o").addComponent<Script>();
  auto a = s.startRoutine(s.seconds(0.2, "a"));
  s.startRoutine(s.seconds(0.2, "b"));
  // Both routines have the same owner and the same wait, so stopping must go by the handle.
  s.stopRoutine(a);
  world.runSeconds(0.5, kFrame);
  EXPECT_EQ(s.events, (std::vector<std::string>{"a.begin", "b.begin", "b.end"}));
}

TEST(Routines, WaitsCountScaledTimeAndRealtimeWaitsDoNot) {
  World world;
  auto& s = world.createObject("o").addComponent<Script>();
  bool realtimeDone = false;
  class Real : public engine::Behaviour<Real> {
   public:
    bool* done = nullptr;
    Routine run() {
      co_await engine::waitRealtime(0.5);
      *done = true;
    }
  };
  auto& r = world.createObject("r").addComponent<Real>();
  r.done = &realtimeDone;
  r.startRoutine(r.run());
  s.startRoutine(s.seconds(0.5, "scaled"));
  // Set after both waits began: scaled time stands still while real time runs on, so only the
  // real-time wait ends.
  world.time().timeScale = 0;
  world.runSeconds(1.0, kFrame);
  EXPECT_TRUE(realtimeDone);
  EXPECT_EQ(s.events.size(), 1u);
  world.time().timeScale = 1;
  // None of the 0.5 seconds has counted yet; 0.6 covers the whole wait with a few frames to spare.
  world.runSeconds(0.6, kFrame);
  EXPECT_EQ(s.events.back(), "scaled.end");
}

TEST(Routines, AFailureInsideEndsTheRoutineWithOneErrorLine) {
  World world;
  engine::LogCapture log;
  engine::log::setConsole(false);
  auto& s = world.createObject("o").addComponent<Script>();
  s.startRoutine(s.failing());
  // The routine fails on the first frame; the other two show that it isn't resumed or reported
  // again.
  world.runFrames(3, kFrame);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Script routine: index 0 is outside a list of 0"}));
  EXPECT_TRUE(s.events.empty());
}

TEST(Routines, ThousandsPendingAreCheapAndOrdered) {
  World world;
  auto& s = world.createObject("o").addComponent<Script>();
  std::vector<int> order;
  // Due times cycle through 1.000 to 1.006, so they don't follow the order of the calls: number 7
  // is due before number 1.
  for (int i = 0; i < 5000; ++i) s.invoke(1.0 + (i % 7) * 0.001, [&order, i] { order.push_back(i); });
  world.runSeconds(0.9, kFrame);
  EXPECT_TRUE(order.empty());
  // Goes from about 0.9 to 1.1 in one frame, so all 5000 fall due together and must run in the
  // order they were scheduled.
  world.tick(0.2);
  ASSERT_EQ(order.size(), 5000u);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

}  // namespace
