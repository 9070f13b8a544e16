// Animator parameters and the IK pass after the per-frame handlers.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"

namespace {

using engine::media::Animator;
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
