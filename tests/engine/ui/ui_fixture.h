#pragma once
// A canvas with helpers to hang widgets on it, for the pointer and layout tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/widget.h"

namespace uitest {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    engine::log::setConsole(false);
    canvasObject = &world.createObject("Canvas");
    canvas = &canvasObject->addComponent<engine::ui::Canvas>();
  }

  // A widget of `size` whose centre sits `at` canvas point (anchored at the bottom-left).
  GameObject& widget(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = world.createObject(name, parent ? parent : canvasObject);
    auto& w = o.addComponent<engine::ui::Widget>();
    w.size = size;
    if (!parent) w.setAnchor({0, 0});
    o.transform().setLocalPosition({at.x, at.y, 0});
    return o;
  }

  // A button with an image that records its clicks into `clicks`.
  engine::ui::Button& button(const std::string& name, Vec2 at, Vec2 size = {200, 100},
                             GameObject* parent = nullptr) {
    GameObject& o = widget(name, at, size, parent);
    o.addComponent<engine::ui::Image>();
    auto& b = o.addComponent<engine::ui::Button>();
    b.addListener([this, name] { clicks.push_back(name); });
    return b;
  }

  engine::ui::PointerInput& pointer() { return world.system<engine::ui::PointerInput>(); }

  engine::World world;
  GameObject* canvasObject = nullptr;
  engine::ui::Canvas* canvas = nullptr;
  std::vector<std::string> clicks;
};

}  // namespace uitest
