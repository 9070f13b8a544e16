// Tweens on objects, run by the frame loop: easing, completion, lifetime, ordering, start
// values and killing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace {

using namespace engine::tween;
using engine::GameObject;
using engine::Vec3;

// Tweens are created on objects, the world is ticked, and the tests read back transforms,
// completion counts and the number of tweens the system still holds. Nothing moves at creation:
// values are written during a tick, and the tweens on one object write in creation order. Most
// handles can be discarded, since the system keeps a tween running without them. This step of a
// 60th of a second is used where a test counts frames; others pick larger ticks that make the
// expected value easy to work out.
constexpr double kFrame = 1.0 / 60;

class TweenFixture : public ::testing::Test {
 protected:
  TweenFixture() { engine::log::setConsole(false); }
  void frames(int n) { world.runFrames(n, kFrame); }
  // Counts what the system still holds, so a zero shows that ended tweens were removed and not
  // merely stopped.
  size_t running() { return world.system<TweenSystem>().activeCount(); }
  engine::World world;
  GameObject& panel = world.createObject("Panel");
};

TEST_F(TweenFixture, OutBackScaleOvershootsAndSettlesOnItsTarget) {
  panel.transform().setLocalScale({0, 0, 0});
  int completions = 0;
  Tween t = scaleTo(panel, 5, 0.5f).setEase(Ease::OutBack).onComplete([&] { ++completions; });
  float peak = 0;
  // 29 frames are about 0.483 s, just short of the 0.5 s duration, so the tween must still be
  // active after the loop.
  for (int i = 0; i < 29; ++i) {
    world.tick(kFrame);
    peak = std::max(peak, panel.transform().localScale().x);
  }
  EXPECT_TRUE(t.isActive());
  EXPECT_GT(peak, 5.4f);  // about 10% past 5
  // Two frames and not one, because thirty steps of 1/60 may add up to slightly less than 0.5.
  frames(2);
  EXPECT_EQ(panel.transform().localScale(), Vec3(5, 5, 5));
  EXPECT_TRUE(t.isComplete());
  EXPECT_EQ(completions, 1);
  frames(5);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(running(), 0u);
}

TEST_F(TweenFixture, TheDefaultEaseIsOutQuadAndTheFirstStepComesInTheCreationFrame) {
  moveTo(panel, {10, 0, 0}, 1.0f);
  world.tick(0.5);
  // OutQuad at half time is 1 - 0.5^2 = 0.75, so 7.5 of 10. It comes out only if the first tick
  // counts in full.
  EXPECT_NEAR(panel.transform().position().x, 7.5f, 1e-5);
}

TEST_F(TweenFixture, ARemovedTargetDropsTheTweenWithoutItsCompletion) {
  bool completed = false;
  Tween t = moveTo(panel, {10, 0, 0}, 0.5f).onComplete([&] { completed = true; });
  frames(3);
  world.destroy(panel);
  frames(60);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.isActive());
  EXPECT_FALSE(t.isComplete());
  EXPECT_EQ(running(), 0u);
  t.kill(true);  // killing a dropped tween is harmless
  EXPECT_FALSE(completed);
}

TEST_F(TweenFixture, TweensOnOneTargetWriteInCreationOrderSoTheNewestWins) {
  Tween right = moveTo(panel, {10, 0, 0}, 1.0f).setEase(Ease::Linear);
  Tween left = moveTo(panel, {-10, 0, 0}, 1.0f).setEase(Ease::Linear);
  world.tick(0.25);
  EXPECT_NEAR(panel.transform().position().x, -2.5f, 1e-5);
  // The older tween kept its own time while it was being overwritten, so it resumes at its
  // half-way point and not where it was last visible.
  left.kill();
  world.tick(0.25);
  EXPECT_NEAR(panel.transform().position().x, 5.0f, 1e-5);  // the older tween again, at half way
  EXPECT_EQ(kill(panel), 1);
  EXPECT_FALSE(isTweening(panel));
}

TEST_F(TweenFixture, PunchScaleShakesAndReturnsExactlyToTheStartScale) {
  panel.transform().setLocalScale({1, 2, 1});
  Tween t = punchScale(panel, {0.2f, 0.2f, 0.2f}, 0.25f, 10, 1);
  float maxOut = 0, maxIn = 0;
  while (t.isActive()) {
    world.tick(kFrame);
    float d = panel.transform().localScale().x - 1;
    maxOut = std::max(maxOut, d);
    maxIn = std::min(maxIn, d);
    // Ends the loop if the tween never finishes.
    ASSERT_LT(world.time().time, 1.0);
  }
  EXPECT_GT(maxOut, 0.1f);
  EXPECT_LE(maxOut, 0.2f);
  EXPECT_LT(maxIn, 0);  // elasticity 1 swings back past the start
  // Exact equality on unequal axes: the end writes back the start scale itself, with no leftover
  // from the swing.
  EXPECT_EQ(panel.transform().localScale(), Vec3(1, 2, 1));
}

TEST_F(TweenFixture, PunchWithoutElasticityNeverDipsBelowTheStart) {
  punchScale(panel, {1, 1, 1}, 1.0f, 10, 0);
  for (int i = 0; i < 61; ++i) {
    world.tick(kFrame);
    ASSERT_GE(panel.transform().localScale().x, 1.0f) << i;
  }
  EXPECT_EQ(panel.transform().localScale(), Vec3(1, 1, 1));
}

TEST_F(TweenFixture, AZeroDurationTweenEndsOnItsFirstStep) {
  int completions = 0;
  moveLocalTo(panel, {3, 4, 5}, 0).onComplete([&] { ++completions; });
  // Even a zero duration writes nothing at creation; the jump waits for the next tick.
  EXPECT_EQ(panel.transform().localPosition(), Vec3(0, 0, 0));
  world.tick(kFrame);
  EXPECT_EQ(panel.transform().localPosition(), Vec3(3, 4, 5));
  EXPECT_EQ(completions, 1);
}

// Restarts a flight toward a moving point every frame, as the carry stack does.
class Chaser : public engine::Behaviour<Chaser> {
 public:
  GameObject* item = nullptr;
  Vec3 goal{10, 0, 0};
  int landed = 0;
  void update() override {
    goal.z += 0.1f;
    // Older flights are not killed. They pile up, and each frame the newest one writes last and
    // hides them until their own 0.5 s has passed.
    moveTo(*item, goal, 0.5f).onComplete([this] { ++landed; });
  }
};

TEST_F(TweenFixture, AFlightRestartedEveryFrameStartsFromWhereTheObjectIsNow) {
  auto& chaser = world.createObject("Player").addComponent<Chaser>();
  chaser.item = &panel;
  float dt = static_cast<float>(kFrame);
  // The share of the way covered by a flight's first step: dt / 0.5 is 1/30, and OutQuad gives 1 -
  // (29/30)^2, about 0.066.
  float step = evaluate(Ease::OutQuad, dt / 0.5f);
  Vec3 p = panel.transform().position();
  for (int i = 0; i < 20; ++i) {
    world.tick(kFrame);
    // Only the newest flight decides: one eased step from the current position.
    Vec3 expected = p + (chaser.goal - p) * step;
    Vec3 now = panel.transform().position();
    ASSERT_NEAR(now.x, expected.x, 1e-3) << i;
    ASSERT_NEAR(now.z, expected.z, 1e-3) << i;
    p = now;
  }
  // Twenty frames are about 0.33 s, less than one flight lasts.
  EXPECT_EQ(chaser.landed, 0);
  frames(20);  // the first flights reach their end times and complete, one per frame
  // A flight lasts 30 frames, counting the one it starts in, so after 40 frames about the first
  // eleven have landed. The range leaves room for rounding at the end times.
  EXPECT_GE(chaser.landed, 9);
  EXPECT_LE(chaser.landed, 11);
}

TEST_F(TweenFixture, KillWithCompleteJumpsToTheEndAndRunsTheCompletion) {
  int completions = 0;
  Tween t = moveTo(panel, {8, 0, 0}, 2.0f).onComplete([&] { ++completions; });
  frames(2);
  t.kill(true);
  EXPECT_EQ(panel.transform().position(), Vec3(8, 0, 0));
  EXPECT_EQ(completions, 1);
  t.kill(true);
  EXPECT_EQ(completions, 1);
  Tween u = moveTo(panel, {0, 0, 0}, 2.0f).onComplete([&] { ++completions; });
  scaleTo(panel, 2, 1.0f);
  // Returns how many tweens were ended. Only the move has a completion, so the count below rises
  // by one and not by two.
  EXPECT_EQ(kill(panel, true), 2);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(panel.transform().localScale(), Vec3(2, 2, 2));
}

TEST_F(TweenFixture, ADelayedTweenReadsItsStartWhenTheDelayEnds) {
  moveTo(panel, {10, 0, 0}, 0.5f).setDelay(0.5f).setEase(Ease::Linear);
  panel.transform().setPosition({4, 0, 0});
  world.tick(0.25);
  EXPECT_EQ(panel.transform().position().x, 4);
  panel.transform().setPosition({6, 0, 0});  // moved during the delay
  world.tick(0.5);                           // 0.25 s into the tween
  // The tween starts from 6, read as the delay ran out, and is half way: 6 + (10 - 6) * 0.5 = 8. A
  // start read at creation would have given 5.
  EXPECT_NEAR(panel.transform().position().x, 8, 1e-5);
}

TEST_F(TweenFixture, UnscaledTweensRunWhileTheGameIsPaused) {
  GameObject& button = world.createObject("Button");
  moveTo(panel, {10, 0, 0}, 0.5f);
  scaleTo(button, 0.9f, 0.1f).setUnscaled();
  world.time().timeScale = 0;
  // Ten frames are about 0.17 s of unscaled time, enough for the 0.1 s tween, while scaled time
  // stands still.
  frames(10);
  EXPECT_EQ(panel.transform().position().x, 0);
  EXPECT_FLOAT_EQ(button.transform().localScale().x, 0.9f);
}

TEST_F(TweenFixture, RotationTakesTheShortWayRound) {
  panel.transform().setEulerAngles({0, 350, 0});
  rotateTo(panel, {0, 10, 0}, 1.0f).setEase(Ease::Linear);
  world.tick(0.5);
  float yaw = panel.transform().eulerAngles().y;
  EXPECT_NEAR(std::min(yaw, 360 - yaw), 0, 1e-3);  // through 0, not through 180
  world.tick(0.5);
  EXPECT_NEAR(panel.transform().eulerAngles().y, 10, 1e-3);
}

TEST_F(TweenFixture, AFailingCompletionIsLoggedAndOtherTweensGoOn) {
  engine::LogCapture log;
  GameObject& other = world.createObject("Other");
  moveTo(panel, {1, 0, 0}, 0).onComplete([] { throw engine::Failure("index 2 outside a list of 2"); });
  // Created after the failing tween and due in the same tick, so it moves only if the exception is
  // caught for each tween separately.
  moveTo(other, {1, 0, 0}, 0);
  world.tick(kFrame);
  EXPECT_EQ(other.transform().position().x, 1);
  EXPECT_EQ(log.texts(engine::LogLevel::Error),
            std::vector<std::string>{"Tween.OnComplete: index 2 outside a list of 2"});
}

TEST_F(TweenFixture, AMoveOnOneAxisLeavesTheOthersToWhateverElseMovesThem) {
  panel.transform().setLocalPosition({145, 100, 0});
  moveLocalTo(panel, {0, 550, 0}, 0.6f, Axes::Y).setEase(Ease::OutBack);
  world.tick(0.3);
  // Moves x and z in mid-flight but keeps the y the tween has reached. A tween that wrote all
  // three axes would undo this on the next tick.
  panel.transform().setLocalPosition({200, panel.transform().localPosition().y, 3});
  world.tick(0.3);
  EXPECT_EQ(panel.transform().localPosition(), Vec3(200, 550, 3));
}

TEST_F(TweenFixture, AFloatTweenTiedToAnObjectEndsWithIt) {
  float alpha = 1;
  Tween t = floatTo(panel, [&] { return alpha; }, [&](float a) { alpha = a; }, 0, 1.0f)
                .setEase(Ease::Linear);
  world.tick(0.5);
  EXPECT_NEAR(alpha, 0.5f, 1e-5);
  world.destroy(panel);
  world.tick(0.25);  // the panel lives to the end of this frame
  EXPECT_NEAR(alpha, 0.25f, 1e-5);
  world.tick(0.25);
  // Stays at the last value written; a tween cut off by its owner's removal does not jump to its
  // end.
  EXPECT_NEAR(alpha, 0.25f, 1e-5);
  EXPECT_FALSE(t.isActive());
}

}  // namespace
