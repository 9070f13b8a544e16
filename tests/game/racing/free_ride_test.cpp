// The free ride "Simple" as shipped, headless: the selected motorbike comes out at the start,
// rides on the held throttle, shifts, stays upright, brakes to rest; out-of-range selections
// and the garage button.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/racing/ai_bike_control.h"
#include "game/racing/free_ride_manager.h"
#include "game/racing/skid_marks.h"

namespace {

constexpr double kFrame = 0.02;

class FreeRide : public ::testing::Test {
 protected:
  engine::ScopedPrefs prefs;
  engine::LogCapture logs;
  engine::World world;
  engine::scene::SceneLoader loader{std::string(RODADUA_SOURCE_DIR) + "/scenes"};

  void load() {
    // The ride's scene alone: the scenes it leads to are not part of these tests.
    world.registerScene("Simple", [this](engine::World& w) { loader.load(w, "Simple"); });
    world.loadScene("Simple");
    ASSERT_EQ(world.sceneName(), "Simple");
    manager = world.findComponent<game::FreeRideManager>();
    ASSERT_NE(manager, nullptr);
    bike = manager->ridden();
    ASSERT_NE(bike, nullptr);
  }
  float roll() const {
    float r = bike->transform().eulerAngles().z;
    return std::min(r, 360 - r);
  }
  game::FreeRideManager* manager = nullptr;
  game::AIBikeControl* bike = nullptr;
};

TEST_F(FreeRide, HeldThrottleRidesFarUprightAndShiftsThenBrakingStopsIt) {
  load();
  EXPECT_EQ(manager->selected(), 0);
  EXPECT_TRUE(bike->ready());
  world.runFrames(25, kFrame);  // settle on the springs
  const engine::Vec3 start = bike->transform().position();
  world.input().setAxis("Vertical", 1);
  int shifts = 0, gear = bike->currentGear;
  float worstRoll = 0;
  for (int i = 0; i < 500; ++i) {
    world.tick(kFrame);
    if (bike->currentGear > gear) ++shifts;
    gear = bike->currentGear;
    worstRoll = std::max(worstRoll, roll());
  }
  const float covered = (bike->transform().position() - start).length();
  EXPECT_GT(covered, 50) << "speed " << bike->speed;
  // Into gear 1 from rest, then up once the engine passes its shift speed (about 38 on the
  // readout), not every second as a spinning back wheel made it.
  EXPECT_GE(shifts, 2);
  EXPECT_LE(shifts, 3);
  EXPECT_LT(worstRoll, 10);

  world.input().setAxis("Vertical", 0);
  world.input().pressKey("space");  // the back brake
  world.runFrames(750, kFrame);
  EXPECT_LT(bike->speed, 1);
  EXPECT_LT(roll(), 10);
  EXPECT_TRUE(logs.texts(engine::LogLevel::Error).empty());
}

TEST_F(FreeRide, TheSelectedMotorbikeComesOutAtTheStartAndTheOthersStayAway) {
  engine::Prefs::setInt("SelectedMotor", 3);
  load();
  EXPECT_EQ(manager->selected(), 3);
  EXPECT_EQ(bike->gameObject().name, "Motor4");
  EXPECT_EQ(world.find("Motor1"), nullptr);
  EXPECT_NEAR((bike->transform().position() - world.find("TitikMulai")->transform().position()).length(), 0, 1e-4f);
  EXPECT_EQ(bike->bikeSetting.springs, 30000);  // its own tuning
  EXPECT_TRUE(bike->activeControl);
  EXPECT_EQ(bike->controlMode, game::ControlModeAI::AIMode);
  EXPECT_FALSE(bike->BotKebut);
  EXPECT_TRUE(logs.texts(engine::LogLevel::Warning).empty());
}

TEST_F(FreeRide, ASelectionOutsideTheListRidesTheFirstMotorbikeWithOneWarning) {
  for (int bad : {4, -1}) {
    SCOPED_TRACE(bad);
    engine::LogCapture lines;
    engine::Prefs::setInt("SelectedMotor", bad);
    load();
    EXPECT_EQ(manager->selected(), 0);
    EXPECT_EQ(bike->gameObject().name, "Motor1");
    world.runFrames(10, kFrame);
    EXPECT_EQ(lines.texts(engine::LogLevel::Warning),
              (std::vector<std::string>{"\"SelectedMotor\" is " + std::to_string(bad) +
                                        ", outside the 4 motorbikes of this ride; riding motorbike 0."}));
  }
}

TEST_F(FreeRide, TheGarageButtonAsksForTheGarageWhichIsNotThereYet) {
  load();
  world.runFrames(2, kFrame);
  auto* button = world.find("Kanvas/KembaliKeGarasi")->getComponent<engine::ui::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(world.find("Kanvas/KembaliKeGarasi/Label")->getComponent<engine::ui::Text>()->text, "Kembali ke Garasi");
  button->click();
  world.runFrames(1, kFrame);
  EXPECT_EQ(logs.texts(engine::LogLevel::Error), (std::vector<std::string>{"Scene \"Garage\" is not known."}));
  EXPECT_EQ(world.sceneName(), "Simple");  // nothing else changed
  EXPECT_NE(world.findComponent<game::FreeRideManager>(), nullptr);
}

TEST_F(FreeRide, HeldButtonsRideItTheHudFollowsAndItLeansIntoATurn) {
  load();
  world.runFrames(25, kFrame);
  auto button = [&](const char* name) { return world.find(std::string("Kanvas/") + name)->getComponent<engine::ui::Button>(); };
  button("Gas")->press();
  world.runFrames(500, kFrame);
  EXPECT_EQ(bike->accel, 1);
  EXPECT_GT(bike->speed, 50);
  auto text = [&](const char* path) { return world.find(std::string("Kanvas/Hud/") + path)->getComponent<engine::ui::Text>()->text; };
  EXPECT_EQ(text("Kecepatan"), std::to_string(static_cast<int>(std::lround(bike->speed))));
  EXPECT_EQ(text("Gigi"), "Gigi " + std::to_string(bike->currentGear));
  EXPECT_EQ(text("Nitro"), "Nitro 100%");

  button("Nitro")->press();
  world.runFrames(50, kFrame);
  EXPECT_LT(bike->powerShift, 100);
  EXPECT_EQ(text("Nitro"), "Nitro " + std::to_string(static_cast<int>(std::lround(bike->powerShift))) + "%");
  button("Nitro")->release();
  const float heading = bike->transform().eulerAngles().y;
  button("Kanan")->press();
  world.runFrames(50, kFrame);
  EXPECT_GT(bike->steer, 0.9f);
  EXPECT_GT(engine::deltaAngle(heading, bike->transform().eulerAngles().y), 10);  // turned right
  // The visible body leans right (a negative roll), the rigid body stays upright.
  float lean = bike->bikeSetting.MainBody->transform().localEulerAngles().z;
  EXPECT_GT(lean, 300);
  EXPECT_LT(lean, 359);
  EXPECT_LT(roll(), 10);
  button("Kanan")->release();

  button("Gas")->release();
  button("Rem")->press();
  world.runFrames(750, kFrame);
  EXPECT_LT(bike->speed, 1);
  // The player's wheels lay skid marks, in a ring that never grew past its size.
  auto* marks = bike->wheels[1].collider->gameObject().getComponent<game::SkidMarks>();
  ASSERT_NE(marks, nullptr);
  EXPECT_GT(marks->laid(), marks->maxMarks);
  EXPECT_EQ(marks->ringSize(), static_cast<size_t>(marks->maxMarks));
}

}  // namespace
