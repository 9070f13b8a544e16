#pragma once
// A small workshop for the game-core tests: a fresh memory store, the game manager with its
// HUD, clips, gate, drop point and money pickup template, and the notification canvas with
// panels 0 to 5. Shared by the core, skill and shop-area tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/audio_system.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/nav_system.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/graphic.h"
#include "game/core/game_managers.h"
#include "game/core/orvek_canvas_notif.h"

namespace gametest {

inline constexpr double kFrame = 1.0 / 50;

struct Workshop {
  // A fresh memory store, unless the test installed a store of its own (a restart).
  std::unique_ptr<engine::ScopedPrefs> prefs;
  engine::World world;
  game::GameManagers* manager = nullptr;
  game::Orvek_CanvasNotif* notif = nullptr;
  engine::ui::Text* moneyText = nullptr;
  engine::ui::Text* statusText = nullptr;
  engine::media::Animator* gate = nullptr;
  engine::GameObject* closedButton = nullptr;
  engine::GameObject* openButton = nullptr;
  engine::GameObject* dropPoint = nullptr;
  engine::GameObject* moneyTemplate = nullptr;
  std::vector<engine::GameObject*> panels;

  explicit Workshop(bool freshPrefs = true) {
    if (freshPrefs) prefs = std::make_unique<engine::ScopedPrefs>();
    auto& hud = world.createObject("HUD");
    moneyText = &world.createObject("Money", &hud).addComponent<engine::ui::Text>();
    statusText = &world.createObject("Status", &hud).addComponent<engine::ui::Text>();
    closedButton = &world.createObject("BukaToko", &hud);
    openButton = &world.createObject("TutupToko", &hud);
    gate = &world.createObject("Gerbang").addComponent<engine::media::Animator>();
    dropPoint = &world.createObject("MoneyDrop");
    dropPoint->transform().setPosition({2, 0.5f, -3});
    moneyTemplate = &world.createTemplate("Uang");
    moneyTemplate->setTag("Money");
    moneyTemplate->transform().setEulerAngles({0, 90, 0});

    auto& gm = world.createObject("GameManager");
    gm.transform().setPosition({0, 1, 0});
    manager = &gm.addComponent<game::GameManagers>();
    for (const char* clip : {"click", "coin", "click", "refuse", "fanfare", "success", "alert"})
      manager->audioClips.push_back({clip, 0});
    manager->moneyText = moneyText;
    manager->StatusToko = statusText;
    manager->gateAnimator = gate;
    manager->btnStatusToko = {closedButton, openButton};
    manager->moneyDropLocation = dropPoint;
    manager->moneyPrefab = moneyTemplate;

    auto& canvas = world.createObject("NotifCanvas");
    notif = &canvas.addComponent<game::Orvek_CanvasNotif>();
    for (int i = 0; i < 6; ++i) {
      auto& p = world.createObject("Panel" + std::to_string(i), &canvas);
      p.setActive(false);
      panels.push_back(&p);
      notif->ObjNotif.emplace_back(&p);
    }
  }

  // Names of the sounds played since the last call.
  std::vector<std::string> sounds() {
    std::vector<std::string> out;
    for (const auto& s : world.system<engine::media::AudioSystem>().take()) out.push_back(s.clip.name);
    return out;
  }
  int storedMoney() const { return engine::Prefs::getInt("PlayerMoney"); }
  bool panelShown(int i) const { return panels[static_cast<size_t>(i)]->activeSelf(); }
};

// A flat 30 x 30 walkable floor at the origin with its navigation mesh built (a coarse
// grid keeps the build quick). Returns whether the build succeeded.
inline bool buildWalkableFloor(engine::World& world) {
  auto& floor = world.createObject("Lantai");
  floor.transform().setPosition({0, -0.1f, 0});
  auto& src = floor.addComponent<engine::NavMeshSource>();
  src.size = {30, 0.2f, 30};
  src.walkable = true;
  engine::NavSettings coarse;
  coarse.cellSize = 0.2f;
  world.system<engine::NavSystem>().setSettings(coarse);
  return world.system<engine::NavSystem>().buildFromScene();
}

}  // namespace gametest
