// Sequences: parts in order, joins, intervals, calls, and their lifetime.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace {

using namespace engine::tween;
using engine::GameObject;
using engine::Vec3;

// Builds sequences on objects in a world and moves time with hand-picked ticks, then compares a
// trace of which callbacks ran and when. The callbacks come from note, which stamps each label
// with the world time in hundredths of a second, rounded, at the moment it is called: "first" at
// 0.5 s becomes "first@50". The world is declared before the item because members are initialised
// in that order and the item is created in it.
class SequenceFixture : public ::testing::Test {
 protected:
  SequenceFixture() { engine::log::setConsole(false); }
  engine::World world;
  GameObject& item = world.createObject("Item");
  std::vector<std::string> trace;
  auto note(std::string s) {
    return [this, s] { trace.push_back(s + "@" + std::to_string(int(world.time().time * 100 + 0.5))); };
  }
};

TEST_F(SequenceFixture, PartsRunInOrderEachStartingWhereTheLastEnded) {
  Sequence s = sequence(world);
  s.append(rotateTo(item, {80, 80, 0}, 0.5f).setEase(Ease::Linear).onComplete(note("first")))
      .append(rotateTo(item, {0, 0, 90}, 0.5f).setEase(Ease::Linear).onComplete(note("second")))
      .appendCallback(note("call"));
  s.onComplete(note("sequence"));
  EXPECT_FLOAT_EQ(s.duration(), 1.0f);
  world.tick(0.25);
  EXPECT_TRUE(trace.empty());
  world.tick(0.25);
  // The first part ends exactly at this tick, so its target is readable before the second part
  // begins to turn the item away.
  Vec3 e = item.transform().eulerAngles();
  EXPECT_NEAR(e.x, 80, 1e-2);
  EXPECT_NEAR(e.y, 80, 1e-2);
  world.tick(0.5);
  e = item.transform().eulerAngles();
  EXPECT_NEAR(e.z, 90, 1e-2);
  EXPECT_NEAR(e.x, 0, 1e-2);
  EXPECT_EQ(trace, (std::vector<std::string>{"first@50", "second@100", "call@100", "sequence@100"}));
  EXPECT_EQ(world.system<TweenSystem>().activeCount(), 0u);
}

TEST_F(SequenceFixture, JoinRunsBesideTheLastPartAndIntervalsPause) {
  GameObject& other = world.createObject("Other");
  Sequence s = sequence(world);
  s.append(moveTo(item, {1, 0, 0}, 0.5f).onComplete(note("move")))
      .join(scaleTo(other, 3, 0.25f).onComplete(note("scale")))
      .appendInterval(0.5f)
      .appendCallback(note("after pause"));
  // Eight ticks of 0.125 s make 1 s with no rounding error. The scale runs from 0 to 0.25 beside
  // the move from 0 to 0.5, and the pause then fills 0.5 to 1, counted from the end of the longer
  // part.
  for (int i = 0; i < 8; ++i) world.tick(0.125);
  EXPECT_EQ(trace, (std::vector<std::string>{"scale@25", "move@50", "after pause@100"}));
}

TEST_F(SequenceFixture, ABigStepRunsEveryPartItPassesInOrder) {
  Sequence s = sequence(world);
  s.append(moveTo(item, {1, 0, 0}, 0.1f).onComplete(note("a")))
      .append(moveTo(item, {1, 5, 0}, 0.1f).onComplete(note("b")));
  world.tick(1.0);
  EXPECT_EQ(item.transform().position(), Vec3(1, 5, 0));
  // Both labels carry the same stamp because world time advances once per tick, however many parts
  // that tick passes.
  EXPECT_EQ(trace, (std::vector<std::string>{"a@100", "b@100"}));
}

TEST_F(SequenceFixture, ARemovedTargetDropsTheWholeSequence) {
  GameObject& hand = world.createObject("Hand");
  Sequence s = sequence(world);
  s.append(moveTo(hand, {1, 0, 0}, 0.5f)).append(moveTo(item, {1, 0, 0}, 0.5f)).appendCallback(note("call"));
  s.onComplete(note("sequence"));
  world.tick(0.25);
  // The item belongs only to the second part, which has not begun; its removal still ends the
  // sequence while the first part is moving the hand.
  world.destroy(item);
  world.runFrames(10, 0.25);
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceFixture, PartsNoLongerRunOnTheirOwnAndBelongToOneSequence) {
  engine::LogCapture log;
  Tween part = moveTo(item, {4, 0, 0}, 1.0f).setEase(Ease::Linear);
  Sequence s = sequence(world);
  s.appendInterval(1.0f).append(part);
  sequence(world).append(part);
  world.tick(0.5);
  // Still inside the interval. Running on its own, the part would already be at 4 * 0.5 = 2.
  EXPECT_EQ(item.transform().position().x, 0);
  world.tick(1.0);
  // At 1.5 s the part is half a second in, so x is 4 * 0.5 = 2. The refused second sequence has
  // not driven it as well.
  EXPECT_NEAR(item.transform().position().x, 2, 1e-5);
  EXPECT_EQ(log.texts(engine::LogLevel::Warning),
            std::vector<std::string>{"Tween.Sequence: a tween can be part of only one sequence."});
}

TEST_F(SequenceFixture, KillingWithCompleteRunsTheRemainingPartsAndCalls) {
  Sequence s = sequence(world);
  s.append(moveTo(item, {1, 0, 0}, 1.0f)).appendCallback(note("call")).append(scaleTo(item, 2, 1.0f));
  world.tick(0.5);
  // Finishes within the call, without a tick, so the callback between the two parts is stamped
  // with the current 0.5 s.
  s.complete();
  EXPECT_EQ(item.transform().position(), Vec3(1, 0, 0));
  EXPECT_EQ(item.transform().localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(trace, std::vector<std::string>{"call@50"});
}

}  // namespace
