#include "engine/ui/button.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

int Button::addListener(std::function<void()> listener) { return onClick_.add(std::move(listener)); }

bool Button::removeListener(int id) { return onClick_.remove(id); }

void Button::removeAllListeners() { onClick_.clear(); }

size_t Button::listenerCount() const { return onClick_.size(); }

bool Button::click() {
  if (!isInteractable()) return false;
  invokeGuarded(*this, "OnClick", onClick_);
  return true;
}

Text* Button::label() const { return gameObject().getComponentInChildren<Text>(); }

void Button::onPointerClick(const PointerEvent&) { click(); }

}  // namespace engine::ui

#include "engine/scene/fields.h"

RODADUA_COMPONENT(engine::ui::Button, "Button") {
  f.field("interactable", c.interactable);
  f.calls("onClick", [&c](std::function<void()> call) { c.addListener(std::move(call)); });
  f.operation("click", &engine::ui::Button::click);
}
