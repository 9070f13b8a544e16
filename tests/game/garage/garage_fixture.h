#pragma once
// Fixtures of the garage tests: the game's own scene files (scenes/Garage.json and the
// templates) beside small stand-in scenes under tests/game/garage/scenes (a workshop that
// includes the menu template, "Simple" and "Track" with a way back to the garage), and a
// garage built in code for the rules that need exact prices.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/widget.h"
#include "game/garage/shop_manager.h"

namespace garagetest {

inline constexpr double kFrame = 1.0 / 50;

// Files from the stand-in folder first, then from the game's scenes folder.
inline engine::scene::FileSource gameAndStandInFiles() {
  engine::scene::FileSource standIns = engine::scene::folderFiles(RODADUA_SOURCE_DIR "/tests/game/garage/scenes");
  engine::scene::FileSource game = engine::scene::folderFiles(RODADUA_SOURCE_DIR "/scenes");
  return [standIns, game](const std::string& path) -> std::optional<std::string> {
    if (auto text = standIns(path)) return text;
    return game(path);
  };
}

// A world whose scenes are the garage and the stand-ins named in `scenes`.
struct SceneWorld {
  engine::World world;
  engine::scene::SceneLoader loader;

  explicit SceneWorld(std::vector<std::string> scenes = {"Garage", "Workshop", "Simple", "Track"})
      : loader(gameAndStandInFiles(), std::move(scenes)) {
    loader.registerScenes(world);
  }

  // Loads a scene at once; the message of a failed load, or "".
  std::string load(const std::string& name) {
    engine::LogCapture log;
    world.loadScene(name);
    for (const std::string& line : log.texts(engine::LogLevel::Error)) return line;
    return "";
  }
  void frames(int n) { world.runFrames(n, kFrame); }
  void seconds(double s) { world.runSeconds(s, kFrame); }
  engine::GameObject& object(const std::string& path) {
    engine::GameObject* o = world.find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  engine::ui::Button& button(const std::string& path) { return *object(path).getComponent<engine::ui::Button>(); }
  engine::ui::Text& text(const std::string& path) { return *object(path).getComponent<engine::ui::Text>(); }
  game::ShopManager& shop() { return *world.findComponent<game::ShopManager>(); }
  engine::ui::PointerInput& pointer() { return world.system<engine::ui::PointerInput>(); }
  // A press and release in the middle of the widget, as a finger would (between frames).
  void tap(const std::string& path) { pointer().tap(engine::ui::canvasRect(object(path)).center()); }
};

// A garage built in code: four motorbikes priced 0, 1500, 4000, 8000 (keys "Motor0".."Motor3"),
// each with its model, the three labels and the buy and race buttons (the buy button with
// its price label). Start-up runs in the first frame.
struct CodeGarage {
  std::unique_ptr<engine::ScopedPrefs> prefs;
  engine::World world;
  game::ShopManager* shop = nullptr;
  engine::ui::Text* balance = nullptr;
  engine::ui::Text* name = nullptr;
  engine::ui::Text* status = nullptr;
  engine::ui::Button* buy = nullptr;
  engine::ui::Text* buyLabel = nullptr;
  engine::ui::Button* race = nullptr;
  std::vector<engine::GameObject*> models;

  explicit CodeGarage(bool freshPrefs = true) {
    if (freshPrefs) prefs = std::make_unique<engine::ScopedPrefs>();
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::ui::Canvas>();
    balance = &world.createObject("Uang", &canvas).addComponent<engine::ui::Text>();
    name = &world.createObject("Nama", &canvas).addComponent<engine::ui::Text>();
    status = &world.createObject("Status", &canvas).addComponent<engine::ui::Text>();
    auto& buyObject = world.createObject("Beli", &canvas);
    buy = &buyObject.addComponent<engine::ui::Button>();
    buyLabel = &world.createObject("Label", &buyObject).addComponent<engine::ui::Text>();
    race = &world.createObject("Balapan", &canvas).addComponent<engine::ui::Button>();
    auto& garage = world.createObject("Garasi");
    shop = &garage.addComponent<game::ShopManager>();
    shop->UangKamu = balance;
    shop->NamaItem = name;
    shop->StatusItem3DText = status;
    shop->buyButton = buy;
    shop->RaceButton = race;
    const int prices[] = {0, 1500, 4000, 8000};
    for (int i = 0; i < 4; ++i) {
      models.push_back(&world.createObject("Model" + std::to_string(i)));
      shop->motorModels.emplace_back(models.back());
      shop->MotorDataList.push_back({"Motor" + std::to_string(i), prices[i], false});
    }
  }

  void frames(int n) { world.runFrames(n, kFrame); }
  int money() const { return engine::Prefs::getInt("PlayerMoney"); }
  // Indices of the models shown.
  std::vector<int> shown() const {
    std::vector<int> out;
    for (size_t i = 0; i < models.size(); ++i)
      if (models[i]->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }
};

}  // namespace garagetest
