// The workshop walker on a floor: its speed from the run skill, its animation parameters,
// the arms' pose, slow walk, the joystick adding to the keys, and the fall that stays
// bounded while it stands on the floor.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/media/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/widget.h"
#include "game/core/keys.h"
#include "game/player/face_camera.h"
#include "game/player/follow_camera.h"
#include "game/player/joystick_walker.h"
#include "game/player/magnet.h"
#include "game/player/third_person_controller.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::ThirdPersonController;

// Steps a real World through fixed 0.02 s frames with the axes held, then checks where the player
// ended up and what its animator shows. The fixture supplies a floor and a player with its
// animator wired in, and its walk() settles the player, holds the axes and returns the distance
// covered. Skill values are saved before the frames run, because the walker takes its speed from
// there. The last tests build smaller worlds of their own, for a walker without a controller, the
// plain walker, the camera rig and the sign that faces the camera.
constexpr double kFrame = 0.02;

class WalkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    // Leaves no saved run skill behind, so a test that writes none walks at the default 4. The
    // joystick test counts on that for its 8 units.
    prefs_.store().close();
    GameObject& floor = world_.createObject("Lantai");
    // A box 1 high centred at -0.5 puts the walking surface at y = 0. The player rests with its
    // origin near 1.0, the height it is placed at.
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<engine::BoxCollider>().size = {200, 1, 200};

    player_ = &world_.createObject("Player");
    player_->setTag("Player");
    player_->transform().setPosition({0, 1.0f, 0});
    controller_ = &player_->addComponent<engine::CharacterController>();
    animator_ = &player_->addComponent<engine::media::Animator>();
    walker_ = &player_->addComponent<ThirdPersonController>();
    walker_->animator = animator_;
  }
  // 25 frames with whatever axes are still held, so the player is on the floor before a
  // measurement starts.
  void settle() { world_.runSeconds(0.5, kFrame); }
  // Horizontal distance walked in `seconds` holding the keyboard axes.
  float walk(float h, float v, double seconds) {
    // The start point is read after settling, so landing and any drift from held axes stay out of
    // the distance.
    settle();
    const Vec3 from = player_->transform().position();
    // The axes stay set after the return. A later walk() therefore settles with the old input
    // unless the test clears it first.
    world_.input().setAxis("Horizontal", h);
    world_.input().setAxis("Vertical", v);
    world_.runSeconds(seconds, kFrame);
    const Vec3 to = player_->transform().position();
    // Height is left out and the result has no sign, so a test that cares about direction must
    // also look at the position.
    return std::hypot(to.x - from.x, to.z - from.z);
  }
  bool param(const char* name) const { return animator_->getBool(name); }

  // Declared before world_, so it is built first and destroyed last, and the world's components
  // run within its scope.
  engine::ScopedPrefs prefs_;
  engine::World world_;
  // These four point at objects the world owns; they are null until SetUp has run.
  GameObject* player_ = nullptr;
  engine::CharacterController* controller_ = nullptr;
  engine::media::Animator* animator_ = nullptr;
  ThirdPersonController* walker_ = nullptr;
};

TEST_F(WalkerTest, SpeedComesFromTheRunSkillAndPicksTheAnimation) {
  struct Case {
    int skill;  // -1: never written
    float speed;
    bool run;
  };
  // Skills 2, 6 and 10 are used as the speed itself, and a missing one gives 4. The change from
  // Walk to Run lies somewhere above 4 and no higher than 6.
  const Case cases[] = {{-1, 4.0f, false}, {2, 2.0f, false}, {6, 6.0f, true}, {10, 10.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skill);
    // Drops the value of the previous case, which shares this world and store.
    prefs_.store().close();
    if (c.skill >= 0) engine::Prefs::setInt(game::keys::LariSkill, c.skill);
    player_->transform().setPosition({0, 1.0f, 0});
    // The previous case left the forward key held; without this the player would walk on while it
    // settles.
    world_.input().setAxis("Vertical", 0);
    const float d = walk(0, 1, 1.0);
    EXPECT_FLOAT_EQ(walker_->movementSpeed, c.speed);
    // Five percent of slack: 0.1 units at speed 2, 0.5 at speed 10.
    EXPECT_NEAR(d, c.speed, 0.05f * c.speed);
    EXPECT_EQ(param("Run"), c.run);
    EXPECT_EQ(param("Walk"), !c.run);
    EXPECT_FALSE(param("Idle"));
  }
}

// A hand-edited or damaged save with a negative speed used to fling the player off into the
// sky; it walks as a new save does, and says so once.
TEST_F(WalkerTest, ANegativeSavedSpeedWalksAtTheNewSaveSpeedAndSaysSoOnce) {
  engine::Prefs::setInt(game::keys::LariSkill, -40);
  // Capturing starts before the first frame, so a warning given while the player settles is
  // counted too.
  engine::LogCapture log;
  player_->transform().setPosition({0, 1.0f, 0});
  const float d = walk(0, 1, 1.0);
  EXPECT_FLOAT_EQ(walker_->movementSpeed, 4.0f);
  EXPECT_NEAR(d, 4.0f, 0.2f);
  // Distance alone would miss a player thrown upwards. Standing is about 1.0, so 1.5 leaves room
  // for the controller's own small offsets.
  EXPECT_LT(player_->transform().position().y, 1.5f);
  // About 75 frames have run by now, and the whole list must equal one entry, so a warning
  // repeated per frame fails here.
  EXPECT_EQ(log.texts(engine::LogLevel::Warning),
            (std::vector<std::string>{"Saved setting \"LariSkill\" holds -40, not a walking speed; walking at 4"}));
}

TEST_F(WalkerTest, ASavedSpeedBeyondTheTopLevelWalksAtTheTopLevelAndSaysSoOnce) {
  engine::Prefs::setInt(game::keys::LariSkill, 250);
  engine::LogCapture log;
  player_->transform().setPosition({0, 1.0f, 0});
  const float d = walk(0, 1, 1.0);
  // 250 is cut to 10, the same speed a saved skill of 10 gives.
  EXPECT_FLOAT_EQ(walker_->movementSpeed, 10.0f);
  EXPECT_NEAR(d, 10.0f, 0.5f);
  EXPECT_EQ(log.texts(engine::LogLevel::Warning),
            (std::vector<std::string>{"Saved setting \"LariSkill\" holds 250, beyond the top run level; walking at 10"}));
}

TEST_F(WalkerTest, SmallInputCountsAsStandingStill) {
  // Pins the edge of the dead zone: 0.1 on both axes still counts as idle, while 0.11 on a single
  // axis already walks.
  walk(0.1f, -0.1f, 0.1);
  EXPECT_TRUE(param("Idle"));
  EXPECT_FALSE(param("Walk"));
  EXPECT_FALSE(param("Run"));
  walk(0, 0.11f, 0.1);
  EXPECT_FALSE(param("Idle"));
  EXPECT_TRUE(param("Walk"));
}

TEST_F(WalkerTest, SlowWalkIgnoresTheSkillAndAlwaysShowsTheWalk) {
  // The highest skill makes the override visible: without slow walk this second would cover 10
  // units instead of 1.
  engine::Prefs::setInt(game::keys::LariSkill, 10);
  walker_->TahanGerak();
  EXPECT_NEAR(walk(0, 1, 1.0), 1.0f, 0.05f);
  world_.input().setAxis("Vertical", 0);
  // With the keys released the walker would normally go idle. Walk stays on because slow walk is
  // still held, and one frame after its release Idle returns.
  world_.runFrames(3, kFrame);
  EXPECT_TRUE(param("Walk"));
  EXPECT_FALSE(param("Run"));
  walker_->LepasTahanGerak();
  world_.runFrames(1, kFrame);
  EXPECT_TRUE(param("Idle"));
}

TEST_F(WalkerTest, TheJoystickAddsToTheKeys) {
  GameObject& canvas = world_.createObject("Canvas");
  canvas.addComponent<engine::ui::Canvas>();
  GameObject& stickObject = world_.createObject("Joystick", &canvas);
  stickObject.addComponent<engine::ui::Widget>().size = {200, 200};
  auto& stick = stickObject.addComponent<engine::ui::Joystick>();
  walker_->joystick = &stick;
  engine::ui::PointerEvent press;
  // The widget is 200 wide, so 100 right of its centre is full deflection. The press is not
  // released, so the stick stays there for the rest of the test.
  press.position = engine::ui::canvasRect(stickObject).center() + engine::Vec2{100, 0};
  stick.onPointerDown(press);
  ASSERT_FLOAT_EQ(stick.horizontal(), 1.0f);
  // Both sources fully right: twice the speed of either.
  EXPECT_NEAR(walk(1, 0, 1.0), 8.0f, 0.4f);
  // Proves the direction, which the distance cannot. The stick alone moves the player about 2
  // units while it settles, then both sources add about 8.
  EXPECT_GT(player_->transform().position().x, 7.0f);
}

TEST_F(WalkerTest, TheFallStaysBoundedOnTheFloor) {
  // 500 frames: a speed that kept adding up would reach -98.1, while the expected value is one
  // step, -9.81 * 0.02 = -0.196.
  world_.runSeconds(10, kFrame);
  ASSERT_TRUE(controller_->isGrounded());
  // One frame of gravity, not ten seconds of it.
  EXPECT_NEAR(walker_->fallingSpeed(), -9.81f * kFrame, 1e-4);
  EXPECT_NEAR(player_->transform().position().y, 1.0f, 0.1f);
  // Off a ledge it falls as before: the speed grows while in the air.
  player_->transform().setPosition({0, 30, 0});
  // 25 frames of gravity give about -4.9. The drop is little more than one unit from a height of
  // 30, so the player is still in the air.
  world_.runSeconds(0.5, kFrame);
  EXPECT_LT(walker_->fallingSpeed(), -4.0f);
}

TEST_F(WalkerTest, TheArmsTakeTheCarryingPoseWhileGoodsAreCarried) {
  GameObject& left = world_.createObject("TanganKiri", player_);
  GameObject& right = world_.createObject("TanganKanan", player_);
  GameObject& empty = world_.createObject("PosisiKeduaTangan", player_);
  GameObject& carrying = world_.createObject("PosisiKeduaTanganBawaBarang", player_);
  // The two poses lie 70 degrees apart, so a tolerance of 0.1 cannot confuse them.
  empty.transform().setEulerAngles({10, 0, 0});
  carrying.transform().setEulerAngles({80, 0, 0});
  walker_->TanganKiri = &left;
  walker_->TanganKanan = &right;
  walker_->PosisiKeduaTangan = &empty;
  walker_->PosisiKeduaTanganBawaBarang = &carrying;
  auto& magnet = player_->addComponent<game::Magnet>();
  magnet.player = player_;
  walker_->MagnetPlayer = &magnet;

  world_.runFrames(1, kFrame);
  EXPECT_NEAR(engine::angleBetween(left.transform().rotation(), empty.transform().rotation()), 0, 0.1);
  GameObject& good = world_.createObject("Ban");
  // Placed in the stack by hand, so the pose is tested without the magnet having to collect
  // anything. One frame must be enough to reach the new pose.
  magnet.itemsInStack.emplace_back(good);
  world_.runFrames(1, kFrame);
  EXPECT_NEAR(engine::angleBetween(left.transform().rotation(), carrying.transform().rotation()), 0, 0.1);
  EXPECT_NEAR(engine::angleBetween(right.transform().rotation(), carrying.transform().rotation()), 0, 0.1);
  magnet.itemsInStack.clear();
  world_.runFrames(1, kFrame);
  EXPECT_NEAR(engine::angleBetween(right.transform().rotation(), empty.transform().rotation()), 0, 0.1);
}

TEST(WalkerStart, AMissingCharacterControllerIsReportedOnce) {
  engine::log::setConsole(false);
  engine::World world;
  engine::LogCapture log;
  GameObject& p = world.createObject("Player");
  p.addComponent<ThirdPersonController>();
  world.input().setAxis("Vertical", 1);
  // The forward key is held for ten frames, yet one error and no movement are expected: the walker
  // has to cope with the missing controller on later frames as well.
  world.runFrames(10, kFrame);
  EXPECT_EQ(log.texts(engine::LogLevel::Error),
            (std::vector<std::string>{"ThirdPersonController: the player has no CharacterController component."}));
  EXPECT_EQ(p.transform().position(), (Vec3{0, 0, 0}));
}

TEST(PlainWalker, WalksAtItsOwnSpeedAndFallsUnscaled) {
  engine::log::setConsole(false);
  engine::World world;
  GameObject& floor = world.createObject("Lantai");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.addComponent<engine::BoxCollider>().size = {200, 1, 200};
  GameObject& p = world.createObject("Player");
  p.transform().setPosition({0, 1.0f, 0});
  auto& walker = p.addComponent<game::playermovement>();
  walker.karakter = &p.addComponent<engine::CharacterController>();
  world.input().setAxis("Vertical", 1);  // keys are not its input
  // Two seconds on the floor, so the falling speed must again be a single frame's worth.
  world.runSeconds(2, kFrame);
  EXPECT_NEAR(p.transform().position().z, 0, 1e-3);
  EXPECT_NEAR(walker.fallingSpeed(), -9.81f * kFrame, 1e-4);
}

TEST(CameraRig, TurnsThePlayerAndTrailsBehindIt) {
  engine::log::setConsole(false);
  engine::World world;
  GameObject& player = world.createObject("Player");
  GameObject& rig = world.createObject("Rig");
  GameObject& cam = world.createObject("Main Camera", &rig);
  auto& follow = rig.addComponent<game::fpscam>();
  follow.player = &player;
  follow.kamera = &cam;
  world.input().setAxis("Look X", 0.5f);
  world.runSeconds(1.8, kFrame);  // 0.5 * 100 degrees a second: 90 degrees
  EXPECT_NEAR(player.transform().eulerAngles().y, 90, 0.5);
  EXPECT_NEAR(cam.transform().eulerAngles().y, 90, 0.5);
  world.input().setAxis("Look X", 0);
  // The rig trails the player, so it gets three seconds with no turning to reach its place before
  // the position is checked.
  world.runSeconds(3, kFrame);
  // One unit behind a player facing +X.
  EXPECT_NEAR(distance(rig.transform().position(), Vec3(-1, 0, 0)), 0, 0.01);
}

TEST(FacingSign, TurnsItsBackToTheCameraAndStaysUpright) {
  engine::log::setConsole(false);
  engine::World world;
  GameObject& cam = world.createObject("Main Camera");
  cam.setTag("MainCamera");
  // Five up and ten back: a sign tilted along the line from the camera would pitch by about 27
  // degrees and its forward z would be 0.89, so both the upright and the forward checks would
  // fail.
  cam.transform().setPosition({0, 5, -10});
  GameObject& sign = world.createObject("Label");
  sign.addComponent<game::HadapPlayer>();
  world.runFrames(2, kFrame);
  const Vec3 e = sign.transform().eulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3);
  EXPECT_NEAR(e.z, 0, 1e-3);
  // Forward points away from the camera, which stands toward -Z.
  EXPECT_NEAR(sign.transform().forward().z, 1, 1e-3);
}

}  // namespace
