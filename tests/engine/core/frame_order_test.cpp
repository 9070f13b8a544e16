// The frame runs its phases in a fixed order; these tests record what ran when.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace {

using engine::Routine;
using engine::World;

// Points at the list of the test now running, so components and systems made by the world can
// record without being handed one. It must be set before anything traced runs, since trace()
// dereferences it unchecked.
std::vector<std::string>* g_trace = nullptr;
void trace(const std::string& s) { g_trace->push_back(s); }

class Recorder : public engine::Behaviour<Recorder> {
 public:
  std::string label = "r";
  // The label is read at each call. Awake runs inside addComponent, so it records the default "r"
  // even when the caller assigns a label straight afterwards.
  void awake() override { trace(label + ".awake"); }
  void start() override { trace(label + ".start"); }
  void update() override { trace(label + ".update"); }
  void fixedUpdate() override { trace(label + ".fixed"); }
};

// Stands in for the physics world and the tween package in the loop.
class PhaseProbe : public engine::System {
 public:
  using System::System;
  void fixedStep(float) override { trace("system.fixedStep"); }
  void afterUpdate(float) override { trace("system.afterUpdate"); }
  void advance(float) override { trace("system.advance"); }
};

class RoutineOwner : public engine::Behaviour<RoutineOwner> {
 public:
  Routine run() {
    trace("routine.begin");
    co_await engine::nextFrame();
    trace("routine.nextFrame");
    co_await engine::endOfFrame();
    trace("routine.endOfFrame");
  }
};

class FrameOrder : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace_; }
  // Runs before trace_ and world_ are destroyed, so a handler that traced during the world's
  // destruction would dereference null.
  void TearDown() override { g_trace = nullptr; }
  std::vector<std::string> trace_;
  World world_;
};

TEST_F(FrameOrder, PhasesRunInTheDocumentedOrder) {
  world_.system<PhaseProbe>();
  auto& o = world_.createObject("o");
  o.addComponent<Recorder>();
  auto& owner = o.addComponent<RoutineOwner>();
  owner.startRoutine(owner.run());
  // Drops r.awake and routine.begin, both recorded during setup: startRoutine runs the routine up
  // to its first co_await at once.
  trace_.clear();

  world_.tick(0.02);  // exactly one physics step falls due
  // No r.fixed appears although a step ran: the step comes before start, and a component gets no
  // fixedUpdate until it has started.
  EXPECT_EQ(trace_, (std::vector<std::string>{"system.fixedStep", "r.start", "r.update",
                                               "system.afterUpdate", "routine.nextFrame",
                                               "system.advance", "routine.endOfFrame"}));
}

TEST_F(FrameOrder, CreationRunsAtOnceAndStartBeforeTheFirstUpdate) {
  auto& o = world_.createObject("o");
  o.addComponent<Recorder>().label = "a";
  EXPECT_EQ(trace_, (std::vector<std::string>{"r.awake"}));
  trace_.clear();
  // Physics time adds up across frames: 0.01 s falls short of the 0.02 s step, then the second
  // frame completes it, so a.fixed appears only there, ahead of the update.
  world_.tick(0.01);
  world_.tick(0.01);
  EXPECT_EQ(trace_, (std::vector<std::string>{"a.start", "a.update", "a.fixed", "a.update"}));
}

// What counts is when the component was added, not its object: b's Recorder runs first although a
// is the older object.
TEST_F(FrameOrder, HandlersRunInCreationOrder) {
  auto& a = world_.createObject("a");
  auto& b = world_.createObject("b");
  b.addComponent<Recorder>().label = "first";
  a.addComponent<Recorder>().label = "second";
  // Labels are set after the creation handler ran, so compare only per-frame calls.
  trace_.clear();
  world_.tick(0.01);
  EXPECT_EQ(trace_, (std::vector<std::string>{"first.start", "second.start", "first.update",
                                               "second.update"}));
}

TEST_F(FrameOrder, PhysicsStepsFollowScaledTimeAndStopAtScaleZero) {
  auto& o = world_.createObject("o");
  o.addComponent<Recorder>();
  // Starts the Recorder so that later steps reach it, and leaves 0.001 s towards the next step.
  world_.tick(0.001);
  trace_.clear();
  world_.tick(0.1);  // 0.101 s: five steps
  EXPECT_EQ(std::count(trace_.begin(), trace_.end(), "r.fixed"), 5);

  trace_.clear();
  world_.time().timeScale = 0;
  world_.tick(0.5);
  EXPECT_EQ(std::count(trace_.begin(), trace_.end(), "r.fixed"), 0);
  EXPECT_EQ(std::count(trace_.begin(), trace_.end(), "r.update"), 1);
  EXPECT_FLOAT_EQ(world_.time().deltaTime, 0.0f);
}

TEST_F(FrameOrder, ASlowFrameRunsAtMostAThirdOfASecondOfSteps) {
  auto& o = world_.createObject("o");
  o.addComponent<Recorder>();
  world_.tick(0.001);
  trace_.clear();
  // Uncapped, 5 s would owe 250 steps; a third of a second holds 16.7 steps of 0.02 s, hence the
  // bound of 17.
  world_.tick(5.0);
  EXPECT_LE(std::count(trace_.begin(), trace_.end(), "r.fixed"), 17);
  trace_.clear();
  // Less than one step can be left over, so 0.02 s more gives exactly one; a kept backlog would
  // give many.
  world_.tick(0.02);
  EXPECT_EQ(std::count(trace_.begin(), trace_.end(), "r.fixed"), 1) << "the backlog was dropped";
}

}  // namespace

namespace {

class FailingSystem : public engine::System {
 public:
  using System::System;
  // Throws in the phase just before routines resume, so a frame cut short here would lose both
  // later routine entries.
  void afterUpdate(float) override { throw engine::Failure("agent table damaged"); }
};

TEST(SystemFailure, IsLoggedAndTheFrameGoesOn) {
  engine::LogCapture log;
  engine::log::setConsole(false);
  engine::World world;
  world.system<FailingSystem>();
  auto& owner = world.createObject("o").addComponent<RoutineOwner>();
  std::vector<std::string> trace;
  g_trace = &trace;
  owner.startRoutine(owner.run());
  world.tick(0.016);
  g_trace = nullptr;
  EXPECT_EQ(trace, (std::vector<std::string>{"routine.begin", "routine.nextFrame", "routine.endOfFrame"}))
      << "timed actions after the failing system still ran";
  ASSERT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
  EXPECT_EQ(log.texts()[0], "FailingSystem: agent table damaged");
}

}  // namespace
