// The rolling number label: a count takes countDuration from the frame it is asked for,
// shows whole numbers truncated toward zero, and a restarted count takes the full time again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "game/core/count_2_target.h"

namespace {

using engine::World;
using game::Count2Target;

constexpr double kFrame = 0.1;

struct Counter {
  World world;
  engine::ui::Text* label = nullptr;
  Count2Target* counter = nullptr;

  explicit Counter(const std::string& shown, float duration = 1) {
    auto& o = world.createObject("Label");
    label = &o.addComponent<engine::ui::Text>();
    label->text = shown;
    counter = &o.addComponent<Count2Target>();
    counter->countDuration = duration;
    world.tick(kFrame);  // start reads the label
  }
  // Frames until the label shows `text` (the frame of the request counts as the first).
  int framesUntil(const std::string& text, int limit = 100) {
    for (int frames = 1; frames <= limit; ++frames) {
      if (label->text == text) return frames;
      world.tick(kFrame);
    }
    return -1;
  }
};

TEST(Count2Target, RollsToTheTargetInCountDuration) {
  Counter c("0");
  c.counter->SetTarget(100);
  std::vector<std::string> shown{c.label->text};
  for (int i = 0; i < 9; ++i) {
    c.world.tick(kFrame);
    shown.push_back(c.label->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}));
  c.world.runFrames(5, kFrame);
  EXPECT_EQ(c.label->text, "100");
  EXPECT_FLOAT_EQ(c.counter->shownValue(), 100);
}

TEST(Count2Target, ShowsTheWholePartTruncatedTowardZero) {
  struct Case {
    const char* from;
    float to;
    const char* ends;
  };
  const Case cases[] = {{"10", 7.5f, "7"}, {"0", -2.7f, "-2"}, {"0", 0.99f, "0"}, {"3.9", 3.9f, "3.9"}};
  for (const Case& k : cases) {
    Counter c(k.from);
    c.counter->SetTarget(k.to);
    c.world.runFrames(15, kFrame);
    EXPECT_EQ(c.label->text, k.ends) << k.from << " -> " << k.to;
  }
}

TEST(Count2Target, ARestartedCountTakesTheFullDurationAgain) {
  Counter c("0");
  c.counter->SetTarget(100);
  c.world.runFrames(4, kFrame);
  ASSERT_EQ(c.label->text, "50");
  // 150 to go, again over a whole second.
  c.counter->AddValue(100);
  EXPECT_EQ(c.counter->target(), 200);
  EXPECT_EQ(c.framesUntil("200"), 10);
}

TEST(Count2Target, AdditionsDuringACountAccumulate) {
  Counter c("0");
  c.counter->AddValue(50);
  c.world.tick(kFrame);
  c.counter->AddValue(50);
  c.world.runFrames(12, kFrame);
  EXPECT_EQ(c.label->text, "100");
}

TEST(Count2Target, ZeroDurationJumpsAndANonNumberCountsFromZero) {
  Counter jump("5", 0);
  jump.counter->SetTarget(42);
  EXPECT_EQ(jump.label->text, "42");

  Counter word("Rp", 1);
  EXPECT_FLOAT_EQ(word.counter->shownValue(), 0);
  word.counter->SetTarget(10);
  EXPECT_EQ(word.framesUntil("10"), 10);
}

TEST(Count2Target, TheShownValueAsTargetEndsWithoutTouchingTheLabel) {
  Counter c("12");
  c.label->text = "dua belas";  // still 12 to the counter
  c.counter->SetTarget(12);
  EXPECT_EQ(c.label->text, "dua belas");
}

}  // namespace
