#pragma once
// Small interface scenes built in code for the front-end tests.
#include <string>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widget.h"

namespace frontend_test {

// A root object with a Canvas.
inline engine::GameObject& addCanvas(engine::World& world) {
  engine::GameObject& c = world.createObject("Canvas");
  c.addComponent<engine::ui::Canvas>();
  return c;
}

// A widget under `parent` anchored and pivoted at `corner` ((0,0) bottom-left .. (1,1)
// top-right), `offset` from it, of `size` reference pixels.
inline engine::GameObject& addWidget(engine::World& world, engine::GameObject& parent,
                                     const std::string& name, engine::Vec2 corner,
                                     engine::Vec2 offset, engine::Vec2 size) {
  engine::GameObject& o = world.createObject(name, &parent);
  auto& w = o.addComponent<engine::ui::Widget>();
  w.setAnchor(corner);
  w.pivot = corner;
  w.size = size;
  w.setAnchoredPosition(offset);
  return o;
}

// The same with an Image of a colour.
inline engine::GameObject& addPanel(engine::World& world, engine::GameObject& parent,
                                    const std::string& name, engine::Vec2 corner,
                                    engine::Vec2 offset, engine::Vec2 size, engine::Color color) {
  engine::GameObject& o = addWidget(world, parent, name, corner, offset, size);
  o.addComponent<engine::ui::Image>().color = color;
  return o;
}

}  // namespace frontend_test
