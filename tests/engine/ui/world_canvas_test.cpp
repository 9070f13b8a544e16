// A canvas in world mode keeps its own layout size and stays out of the screen's pointer
// handling: a button on a label over a bike must not catch a tap meant for the HUD.
#include <gtest/gtest.h>

#include <map>

#include "engine/scene/scene_loader.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::ui::CanvasFacing;
using engine::ui::CanvasMode;

class WorldCanvas : public uitest::UiFixture {
 protected:
  void makeWorldCanvas() {
    canvas->renderMode = CanvasMode::World;
    canvas->referenceResolution = {400, 200};
  }
};

TEST_F(WorldCanvas, LaysOutAtItsReferenceResolutionWhateverTheWindowSize) {
  pointer().setCanvasSize({2400, 1080});
  makeWorldCanvas();
  EXPECT_EQ(canvas->size(), (engine::Vec2{400, 200}));
  // A widget anchored at the top-right corner lands there in the label's own space.
  engine::GameObject& w = world.createObject("Timer", canvasObject);
  auto& widget = w.addComponent<engine::ui::Widget>();
  widget.setAnchor({1, 1});
  widget.pivot = {1, 1};
  widget.size = {100, 50};
  EXPECT_EQ(engine::ui::canvasRect(w), (engine::ui::Rect{{300, 150}, {400, 200}}));
}

TEST_F(WorldCanvas, TakesNoTapAndIsListedApartFromTheScreenCanvases) {
  button("Beli", {100, 100});
  makeWorldCanvas();
  engine::GameObject& hud = world.createObject("Hud");
  hud.addComponent<engine::ui::Canvas>();

  pointer().tap({100, 100});
  EXPECT_TRUE(clicks.empty());
  ASSERT_EQ(engine::ui::canvasesInDrawOrder(world).size(), 1u);
  EXPECT_EQ(&engine::ui::canvasesInDrawOrder(world)[0]->gameObject(), &hud);
  ASSERT_EQ(engine::ui::worldCanvases(world).size(), 1u);
  EXPECT_EQ(engine::ui::worldCanvases(world)[0], canvas);
  EXPECT_TRUE(engine::ui::widgetsInDrawOrder(world).size() == 1);  // the HUD's root only

  // Back on the screen it is an ordinary canvas again.
  canvas->renderMode = CanvasMode::Screen;
  pointer().tap({100, 100});
  EXPECT_EQ(clicks, std::vector<std::string>{"Beli"});
}

TEST_F(WorldCanvas, ModeFacingAndSizeComeFromTheSceneFile) {
  const char* scene = R"({"objects": [{"name": "Label",
    "components": {"Canvas": {"renderMode": "World", "facing": "Object",
                              "referenceResolution": [300, 100], "worldSize": [1.5, 0.5]}}},
    {"name": "Hud", "components": {"Canvas": {}}}]})";
  engine::World w;
  engine::scene::SceneLoader loader(
      [&](const std::string& path) -> std::optional<std::string> {
        if (path == "S.json") return std::string(scene);
        return std::nullopt;
      },
      {"S"});
  ASSERT_EQ(loader.tryLoad(w, "S"), "");
  auto* label = w.find("Label")->getComponent<engine::ui::Canvas>();
  EXPECT_EQ(label->renderMode, CanvasMode::World);
  EXPECT_EQ(label->facing, CanvasFacing::Object);
  EXPECT_EQ(label->worldSize, (engine::Vec2{1.5f, 0.5f}));
  auto* hud = w.find("Hud")->getComponent<engine::ui::Canvas>();
  EXPECT_EQ(hud->renderMode, CanvasMode::Screen);
  EXPECT_EQ(hud->facing, CanvasFacing::Camera);
}

TEST_F(WorldCanvas, AnUnknownModeNameFailsTheLoadWithTheFieldNamed) {
  const char* scene = R"({"objects": [{"name": "Label",
    "components": {"Canvas": {"renderMode": "Floating"}}}]})";
  engine::World w;
  engine::scene::SceneLoader loader(
      [&](const std::string&) -> std::optional<std::string> { return std::string(scene); }, {"S"});
  std::string error = loader.tryLoad(w, "S");
  EXPECT_NE(error.find("renderMode"), std::string::npos) << error;
  EXPECT_EQ(w.find("Label"), nullptr);
}

}  // namespace
