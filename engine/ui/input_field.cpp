/*
 * Holds the editing logic of a one-line text field. Typing, deleting and setText all end in one
 * path that cuts the text to the limit, compares it with the old text and notifies on a real
 * change. Focus is kept twice, as a flag here and as a record in PointerInput, and focus() and
 * endEdit() update both. Typing and deleting do nothing until the field has focus.
 */
#include "engine/ui/input_field.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_input.h"

namespace engine::ui {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string InputField::limitTo(const std::string& s, int codePoints) {
  if (codePoints <= 0) return s;
  int count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (isContinuation(static_cast<unsigned char>(s[i]))) continue;
    // The cut falls on the first byte of the code point one past the limit, so no character is
    // split. With limit 2, "aéb" (4 bytes) stops at index 3 and keeps "aé".
    if (count == codePoints) return s.substr(0, i);
    ++count;
  }
  return s;
}

void InputField::setTextWithoutNotify(const std::string& t) { text = limitTo(t, characterLimit); }

void InputField::setText(const std::string& t) {
  std::string before = text;
  setTextWithoutNotify(t);
  if (text == before) return;
  // Listeners get a reference, so a copy is passed: one that calls setText again does not change
  // what the later ones see.
  std::string now = text;
  invokeGuarded<const std::string&>(*this, "OnValueChanged", onValueChanged_, now);
}

int InputField::addChangeListener(std::function<void(const std::string&)> listener) {
  return onValueChanged_.add(std::move(listener));
}

bool InputField::removeChangeListener(int id) { return onValueChanged_.remove(id); }

int InputField::addEndEditListener(std::function<void(const std::string&)> listener) {
  return onEndEdit_.add(std::move(listener));
}

bool InputField::removeEndEditListener(int id) { return onEndEdit_.remove(id); }

void InputField::focus() {
  if (focused_ || !isInteractable()) return;
  auto& pointer = world().system<PointerInput>();
  InputField* previous = pointer.focusedField();
  pointer.setFocusedField(this);
  focused_ = true;
  // The new field is already recorded, so the old field's endEdit finds another field there and
  // leaves the record alone.
  if (previous && previous != this) previous->endEdit();
}

void InputField::endEdit() {
  if (!focused_) return;
  // Cleared before the listeners run, so a listener that disables this field or ends the edit
  // again does not notify twice.
  focused_ = false;
  if (auto* pointer = world().findSystem<PointerInput>(); pointer && pointer->focusedField() == this)
    pointer->setFocusedField(nullptr);
  std::string now = text;
  invokeGuarded<const std::string&>(*this, "OnEndEdit", onEndEdit_, now);
}

void InputField::insertText(const std::string& utf8) {
  if (!focused_) return;
  setText(text + utf8);
}

void InputField::backspace() {
  if (!focused_ || text.empty()) return;
  // Steps back over continuation bytes to the lead byte: for "aé" (3 bytes) cut goes from 2 to 1,
  // leaving "a".
  size_t cut = text.size() - 1;
  while (cut > 0 && isContinuation(static_cast<unsigned char>(text[cut]))) --cut;
  setText(text.substr(0, cut));
}

void InputField::onPointerClick(const PointerEvent&) { focus(); }

void InputField::onDisable() { endEdit(); }

}  // namespace engine::ui

#include "engine/scene/fields.h"

RODADUA_COMPONENT(engine::ui::InputField, "InputField") {
  f.field("interactable", c.interactable);
  f.field("text", c.text);
  f.field("placeholder", c.placeholder);
  f.field("characterLimit", c.characterLimit);
  f.calls("onValueChanged", [&c](std::function<void()> call) {
    c.addChangeListener([call = std::move(call)](const std::string&) { call(); });
  });
  f.calls("onEndEdit", [&c](std::function<void()> call) {
    c.addEndEditListener([call = std::move(call)](const std::string&) { call(); });
  });
  f.operation("setText", &engine::ui::InputField::setText);
}
