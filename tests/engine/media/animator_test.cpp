// Animator parameters and the IK pass after the per-frame handlers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"

namespace {

using engine::GameObject;
using engine::media::Animator;
using engine::media::AnimatorBool;
using engine::media::AvatarIKGoal;

TEST(Animator, MissingParametersReadFalseOrZeroAndSettingCreatesThem) {
  engine::World world;
  auto& a = world.createObject("Gate").addComponent<Animator>();
  EXPECT_FALSE(a.getBool("buka"));
  EXPECT_EQ(a.getFloat("speed"), 0);
  EXPECT_EQ(a.getInteger("gear"), 0);
  EXPECT_FALSE(a.getTrigger("crash"));
  EXPECT_TRUE(a.bools().empty());
  a.setBool("buka", true);
  a.setBool("tutup", false);
  a.setFloat("speed", -12.5f);
  a.setInteger("gear", 3);
  a.setTrigger("crash");
  EXPECT_TRUE(a.getBool("buka"));
  EXPECT_FALSE(a.getBool("tutup"));
  EXPECT_EQ(a.bools().size(), 2u);
  EXPECT_EQ(a.getFloat("speed"), -12.5f);
  EXPECT_EQ(a.getInteger("gear"), 3);
  EXPECT_TRUE(a.getTrigger("crash"));
  // Each kind keeps its own names: a float called "buka" is another parameter.
  EXPECT_EQ(a.getFloat("buka"), 0);
  a.setBool("buka", false);
  EXPECT_FALSE(a.getBool("buka"));
  a.resetTrigger("crash");
  EXPECT_FALSE(a.getTrigger("crash"));
}

// A handle must leave an animator exactly as the same calls by name do: one animator is set
// by name, a second through handles, and after every step both hold the same parameters.
TEST(AnimatorBoolHandle, SettingThroughAHandleLeavesWhatSettingByNameLeaves) {
  engine::World world;
  auto& byName = world.createObject("ByName").addComponent<Animator>();
  auto& byHandle = world.createObject("ByHandle").addComponent<Animator>();
  // "Idle" was there before any handle knew it; the others are new to both.
  byName.setBool("Idle", true);
  byHandle.setBool("Idle", true);
  AnimatorBool walk("Walk"), idle("Idle"), unused("AmbilBarang");
  struct Step {
    AnimatorBool* handle;
    bool value;
  };
  const std::vector<Step> steps{{&walk, true}, {&idle, false}, {&walk, false}, {&walk, false},
                                {&idle, true}, {&walk, true}};
  for (size_t i = 0; i < steps.size(); ++i) {
    byName.setBool(steps[i].handle->name(), steps[i].value);
    byHandle.setBool(*steps[i].handle, steps[i].value);
    EXPECT_EQ(byHandle.bools(), byName.bools()) << "after step " << i;
  }
  // By name and by handle reach the same slot, whichever wrote last.
  byHandle.setBool("Walk", false);
  EXPECT_FALSE(byHandle.getBool("Walk"));
  byHandle.setBool(walk, true);
  EXPECT_TRUE(byHandle.getBool("Walk"));
  // A handle that was made but never used has created nothing.
  EXPECT_EQ(byHandle.bools().count(unused.name()), 0u);
}

// Setting a name the animator never had creates the parameter silently, by name as through a
// handle, and only once it is set: making the handle or reading adds nothing.
TEST(AnimatorBoolHandle, AParameterNeverDeclaredIsCreatedByTheFirstSetWithoutALogLine) {
  engine::World world;
  engine::LogCapture log;
  engine::log::setConsole(false);
  auto& a = world.createObject("Pintu").addComponent<Animator>();
  AnimatorBool typo("Bukaa");
  EXPECT_FALSE(a.getBool(typo.name()));
  EXPECT_TRUE(a.bools().empty());
  a.setBool(typo, false);
  a.setBool(typo, true);
  a.setBool("Tutupp", true);
  EXPECT_EQ(a.bools(), (std::map<std::string, bool, std::less<>>{{"Bukaa", true}, {"Tutupp", true}}));
  EXPECT_TRUE(log.lines().empty());
}

// Holds a handle the way a behaviour does and sets it on its own object's animator.
class Door : public engine::Behaviour<Door> {
 public:
  AnimatorBool open{"Buka"};
  void set(bool v) { gameObject().getComponent<Animator>()->setBool(open, v); }
};

// A handle belongs to no animator: used with another one (a second animator, a spawned copy
// of an object whose handle already knows the original) it writes there and never into the
// animator it knew before. A new controller keeps the parameters, so handles keep working.
TEST(AnimatorBoolHandle, AHandleWritesTheAnimatorItIsUsedWithAndSurvivesANewController) {
  engine::World world;
  auto& a = world.createObject("A").addComponent<Animator>();
  auto& b = world.createObject("B").addComponent<Animator>();
  AnimatorBool walk("Walk");
  a.setBool(walk, true);
  b.setBool(walk, false);
  a.setBool(walk, true);
  b.setBool(walk, true);
  b.setBool(walk, false);
  EXPECT_TRUE(a.getBool("Walk"));
  EXPECT_FALSE(b.getBool("Walk"));

  a.controller = "PelangganLain";
  a.setBool(walk, false);
  EXPECT_FALSE(a.getBool("Walk"));
  EXPECT_EQ(a.bools().size(), 1u);

  GameObject& original = world.createObject("Gerbang");
  auto& gate = original.addComponent<Animator>();
  auto& door = original.addComponent<Door>();
  door.set(true);  // the original's handle now knows the original's animator
  GameObject& copy = world.instantiate(original);
  auto& copyDoor = *copy.getComponent<Door>();
  auto& copyGate = *copy.getComponent<Animator>();
  EXPECT_TRUE(copyGate.getBool("Buka"));  // parameters are copied with the object
  copyDoor.set(false);
  EXPECT_FALSE(copyGate.getBool("Buka"));
  EXPECT_TRUE(gate.getBool("Buka"));
  door.set(false);
  copyDoor.set(true);
  EXPECT_FALSE(gate.getBool("Buka"));
  EXPECT_TRUE(copyGate.getBool("Buka"));
}

// Pins the right hand to a grip in the IK pass, as the rider does.
class Rider : public engine::Behaviour<Rider> {
 public:
  std::vector<std::string>* trace = nullptr;
  void update() override { trace->push_back("update"); }
  void onAnimatorIK(int layer) override {
    trace->push_back("ik " + std::to_string(layer));
    auto* a = gameObject().getComponent<Animator>();
    a->setIKPositionWeight(AvatarIKGoal::RightHand, 1);
    a->setIKPosition(AvatarIKGoal::RightHand, {0.3f, 1.1f, 0.6f});
  }
};

class Later : public engine::Behaviour<Later> {
 public:
  std::vector<std::string>* trace = nullptr;
  void update() override { trace->push_back("later update"); }
};

TEST(Animator, TheIKPassRunsAfterEveryPerFrameHandlerOnTheAnimatorsObjectOnly) {
  engine::World world;
  std::vector<std::string> trace;
  auto& rider = world.createObject("Rider");
  auto& a = rider.addComponent<Animator>();
  rider.addComponent<Rider>().trace = &trace;
  world.createObject("Bike").addComponent<Rider>().trace = &trace;  // no animator: no IK
  world.createObject("Other").addComponent<Later>().trace = &trace;
  world.tick(1.0 / 60);
  EXPECT_EQ(trace, (std::vector<std::string>{"update", "update", "later update", "ik 0"}));
  EXPECT_EQ(a.getIKPositionWeight(AvatarIKGoal::RightHand), 1);
  EXPECT_EQ(a.getIKPosition(AvatarIKGoal::RightHand), engine::Vec3(0.3f, 1.1f, 0.6f));
  EXPECT_EQ(a.getIKPositionWeight(AvatarIKGoal::LeftFoot), 0);
}

TEST(Animator, ADisabledAnimatorOrInactiveObjectGetsNoIKPass) {
  engine::World world;
  std::vector<std::string> trace;
  auto& rider = world.createObject("Rider");
  auto& a = rider.addComponent<Animator>();
  rider.addComponent<Rider>().trace = &trace;
  a.setEnabled(false);  // thrown off: ragdoll, no animation
  world.tick(1.0 / 60);
  rider.setActive(false);
  a.setEnabled(true);
  world.tick(1.0 / 60);
  rider.setActive(true);
  world.tick(1.0 / 60);
  EXPECT_EQ(trace, (std::vector<std::string>{"update", "update", "ik 0"}));
  EXPECT_EQ(a.ikPasses(), 1);
}

class BrokenIK : public engine::Behaviour<BrokenIK> {
 public:
  void onAnimatorIK(int) override { throw engine::Failure("missing reference"); }
};

TEST(Animator, AFailingIKHandlerIsLoggedAndTheFrameGoesOn) {
  engine::World world;
  engine::LogCapture log;
  engine::log::setConsole(false);
  auto& rider = world.createObject("Rider");
  rider.addComponent<Animator>();
  rider.addComponent<BrokenIK>();
  world.runFrames(2, 1.0 / 60);
  EXPECT_EQ(log.texts(engine::LogLevel::Error),
            (std::vector<std::string>{"BrokenIK.OnAnimatorIK: missing reference",
                                      "BrokenIK.OnAnimatorIK: missing reference"}));
}

}  // namespace
