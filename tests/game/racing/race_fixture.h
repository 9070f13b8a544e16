#pragma once
// A race built in code without physics: three tracks with their start spots, two
// candidate opponents (plain objects with a switched-off AIBikeControl, so their set-up
// stays out of the way), two player motorbikes, the HUD labels, the finish screen and the
// overlay, the race manager and the standings. Racers are moved by hand.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/graphic.h"
#include "game/racing/ai_bike_control.h"
#include "game/racing/race_manager.h"
#include "game/racing/race_standings.h"

namespace race {

using engine::Vec3;
constexpr double kFrame = 0.02;

struct RaceWorld {
  engine::ScopedPrefs prefs;
  engine::LogCapture logs;
  engine::World world;
  game::GameManagerRace* manager = nullptr;
  game::RacePosition* standings = nullptr;
  engine::GameObject* finish = nullptr;
  engine::GameObject* screen = nullptr;
  engine::GameObject* overlay = nullptr;
  engine::GameObject* gas = nullptr;
  engine::ui::Text* countdown = nullptr;
  engine::ui::Text* place = nullptr;
  engine::ui::Text* money = nullptr;
  engine::ui::Text* message = nullptr;

  engine::ui::Text& label(const std::string& name) {
    return world.createObject(name).addComponent<engine::ui::Text>();
  }
  engine::GameObject& at(const std::string& name, Vec3 p, engine::GameObject* parent = nullptr) {
    auto& o = world.createObject(name, parent);
    o.transform().setPosition(p);
    return o;
  }
  engine::GameObject& opponent(const std::string& name, Vec3 p) {
    auto& o = at(name, p);
    o.setTag("BOT");
    o.addComponent<game::AIBikeControl>().setEnabled(false);
    return o;
  }

  // `configure` may change the manager and the standings before the scene starts.
  template <class Configure>
  void build(Configure configure) {
    world.random().seed(7);
    world.beginBatch();
    countdown = &label("Hitung");
    place = &label("Posisi");
    place->gameObject().setActive(false);
    money = &label("Uang");
    message = &label("Deskripsi");
    screen = &world.createObject("FinishBalap");
    screen->setActive(false);
    overlay = &world.createObject("LayarHitam");
    gas = &world.createObject("TombolGas");
    finish = &at("Finish", {0, 0, 500});
    auto& m = world.createObject("GameManagerRace");
    manager = &m.addComponent<game::GameManagerRace>();
    manager->DeskripsiPopup = message;
    manager->canvasFinishBalap = screen;
    manager->TextUang = money;
    manager->textRaceposition = place;
    manager->countdownText = countdown;
    manager->tombolGasPlayer = gas;
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i);
      manager->track.push_back(&at("Track" + n, {}));
      manager->posisiSpawn_BalapAI.push_back(&at("SpawnAI" + n, {2, 0, 10.0f * i}));
      manager->posisiSpawn_Balap.push_back(&at("SpawnPlayer" + n, {-2, 0, 10.0f * i}));
    }
    manager->motorAI = {&opponent("LawanA", {50, 0, -100}), &opponent("LawanB", {60, 0, -100})};
    for (int i = 0; i < 2; ++i) {
      auto& bike = at("Motor" + std::to_string(i + 1), {-50, 0, -100});
      bike.setTag("Player");
      manager->motorModels.push_back(&bike);
    }
    auto& s = world.createObject("RacePosition");
    standings = &s.addComponent<game::RacePosition>();
    standings->aiPlayers = manager->motorAI;
    standings->racePositionText = place;
    standings->WaypointFinish = {finish};
    standings->BlackScreen = overlay;
    standings->gameManagerInGame = manager;
    configure(*manager, *standings);
    world.endBatch();
  }
  void build() {
    build([](game::GameManagerRace&, game::RacePosition&) {});
  }
  engine::GameObject& player() { return *manager->playerBike(); }
  engine::GameObject& ai(int i) { return *manager->motorAI[static_cast<size_t>(i)]; }
  void tick() { world.tick(kFrame); }
  // Errors of the race's own components (the stand-in opponents' controllers report their
  // missing wheels at set-up; that is not what these tests look at).
  std::vector<std::string> raceErrors() const {
    std::vector<std::string> out;
    for (const std::string& t : logs.texts(engine::LogLevel::Error))
      if (t.rfind("GameManagerRace", 0) == 0 || t.rfind("RacePosition", 0) == 0) out.push_back(t);
    return out;
  }
};

}  // namespace race
