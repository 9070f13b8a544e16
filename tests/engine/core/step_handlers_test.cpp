// The frame loop walks only the components with a per-frame or per-step handler, so it
// must know exactly which classes have one: a handler declared anywhere between a class and
// Component counts, and skipping a class that has one would silently stop its behaviour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace {

std::vector<std::string> g_calls;

class Quiet : public engine::Behaviour<Quiet> {
 public:
  void start() override { g_calls.push_back("quiet.start"); }
};
class Frames : public engine::Behaviour<Frames> {
 public:
  void update() override { g_calls.push_back("frames.update"); }
};
class Steps : public engine::Behaviour<Steps> {
 public:
  void fixedUpdate() override { g_calls.push_back("steps.fixed"); }
};
// The handler lives in a base the concrete class builds on.
class Ticking : public engine::Component {
 public:
  void update() override { g_calls.push_back(name + ".update"); }
  std::string name = "ticking";
};
class Inherits : public engine::Behaviour<Inherits, Ticking> {};

TEST(StepHandlers, EachClassSaysWhichHandlersItHas) {
  using C = engine::Component;
  EXPECT_EQ(Quiet().stepHandlers(), 0);
  EXPECT_EQ(Frames().stepHandlers(), C::kUpdate);
  EXPECT_EQ(Steps().stepHandlers(), C::kFixedUpdate);
  EXPECT_EQ(Inherits().stepHandlers(), C::kUpdate);
}

TEST(StepHandlers, TheFrameCallsWhatEachHasInCreationOrderAndStartsEveryOne) {
  g_calls.clear();
  engine::World world;
  auto& o = world.createObject("o");
  o.addComponent<Quiet>();
  o.addComponent<Inherits>().name = "first";
  o.addComponent<Steps>();
  o.addComponent<Frames>();
  o.addComponent<Inherits>().name = "last";
  world.tick(world.time().fixedDeltaTime);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"quiet.start", "first.update", "frames.update", "last.update"}));

  g_calls.clear();
  world.tick(world.time().fixedDeltaTime);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"steps.fixed", "first.update", "frames.update", "last.update"}));
}

TEST(StepHandlers, AComponentAddedLaterOrSwitchedOnLateIsStartedAndUpdatedThen) {
  g_calls.clear();
  engine::World world;
  auto& o = world.createObject("o");
  auto& hidden = world.createObject("hidden");
  hidden.setActive(false);
  hidden.addComponent<Inherits>().name = "hidden";
  world.tick(0.02);
  o.addComponent<Frames>();
  world.tick(0.02);
  hidden.setActive(true);
  world.tick(0.02);
  auto& gone = o.addComponent<Inherits>();
  gone.name = "gone";
  world.destroy(gone);
  world.tick(0.02);
  // Creation order holds: the hidden one was made first. The destroyed one never runs.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"frames.update",                   // second frame
                                               "hidden.update", "frames.update",  // switched on
                                               "hidden.update", "frames.update"}));
}

// Starts are kept off the frame's list while a component cannot start; however it comes
// back (its object switched on, a parent switched on, itself enabled), it starts the next
// frame, in creation order with the others, and once.
class Named : public engine::Behaviour<Named> {
 public:
  std::string name;
  void start() override { g_calls.push_back(name + ".start"); }
};

TEST(StepHandlers, ComponentsWaitingToStartStartInCreationOrderWhenTheyMay) {
  g_calls.clear();
  engine::World world;
  auto& off = world.createObject("off");
  off.setActive(false);
  off.addComponent<Named>().name = "a";
  auto& parent = world.createObject("parent");
  parent.setActive(false);
  auto& child = world.createObject("child", &parent);
  child.addComponent<Named>().name = "b";
  auto& disabled = world.createObject("disabled").addComponent<Named>();
  disabled.name = "c";
  disabled.setEnabled(false);
  auto& flicker = world.createObject("flicker");
  flicker.setActive(false);
  flicker.addComponent<Named>().name = "d";
  for (int i = 0; i < 3; ++i) world.tick(0.02);
  EXPECT_TRUE(g_calls.empty());

  // Brought back in the reverse of their creation order.
  flicker.setActive(true);
  flicker.setActive(false);  // off again before the frame: it keeps waiting
  disabled.setEnabled(true);
  parent.setActive(true);
  off.setActive(true);
  world.tick(0.02);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.start", "b.start", "c.start"}));

  g_calls.clear();
  off.setActive(false);
  off.setActive(true);
  flicker.setActive(true);
  world.tick(0.02);
  world.tick(0.02);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"d.start"}));
}

}  // namespace
