/*
 * Keeps three listener lists and turns pointer events or direct calls into runs of them. A click
 * holds no state, whereas press and release are paired through held_: release listeners run once
 * for an accepted press. Switching the button off ends a hold through the same release path,
 * unless the button is being removed.
 */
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

int Button::addPressListener(std::function<void()> listener) { return onPress_.add(std::move(listener)); }

int Button::addReleaseListener(std::function<void()> listener) { return onRelease_.add(std::move(listener)); }

bool Button::removePressListener(int id) { return onPress_.remove(id); }

bool Button::removeReleaseListener(int id) { return onRelease_.remove(id); }

bool Button::press() {
  if (held_ || !isInteractable()) return false;
  // Set before the listeners run, so one that calls press() again is refused and one that calls
  // release() is obeyed.
  held_ = true;
  invokeGuarded(*this, "OnPress", onPress_);
  return true;
}

bool Button::release() {
  // Only held_ is checked, not interactability, so a button made non-interactable while held can
  // still be let go.
  if (!held_) return false;
  held_ = false;
  invokeGuarded(*this, "OnRelease", onRelease_);
  return true;
}

void Button::onPointerClick(const PointerEvent&) { click(); }

void Button::onPointerDown(const PointerEvent&) { press(); }

void Button::onPointerUp(const PointerEvent&) { release(); }

void Button::onDisable() {
  // A button being removed lets go quietly: its scene, and the listeners' targets with it,
  // may be going at the same moment.
  if (removed()) held_ = false;
  else release();
}

}  // namespace engine::ui

#include "engine/scene/fields.h"

RODADUA_COMPONENT(engine::ui::Button, "Button") {
  f.field("interactable", c.interactable);
  // The ids returned by the add methods are dropped here, so these listeners cannot be taken off
  // by id; removeAllListeners clears only the click list.
  f.calls("onClick", [&c](std::function<void()> call) { c.addListener(std::move(call)); });
  f.calls("onPress", [&c](std::function<void()> call) { c.addPressListener(std::move(call)); });
  f.calls("onRelease", [&c](std::function<void()> call) { c.addReleaseListener(std::move(call)); });
  f.operation("click", &engine::ui::Button::click);
  f.operation("press", &engine::ui::Button::press);
  f.operation("release", &engine::ui::Button::release);
}
