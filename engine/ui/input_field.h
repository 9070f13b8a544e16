#pragma once
// A one-line text input field. A click focuses it; while focused the front end types into
// it (insertText, backspace) and enter ends the edit (submit). Focusing another field, or a
// press anywhere else, ends the edit too. Text is UTF-8; characterLimit counts code points.
#include <functional>
#include <string>

#include "engine/ui/listeners.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class InputField : public Behaviour<InputField, Selectable>, public ClickHandler {
 public:
  // The current text; read it freely, change it with setText so listeners hear of it.
  std::string text;
  // Shown greyed while the text is empty.
  std::string placeholder;
  // Most code points the field takes; 0 for no limit.
  int characterLimit = 0;

  // Replaces the text (cut to the limit); on-change listeners run when it changed.
  void setText(const std::string& t);
  // As setText, without running the listeners.
  void setTextWithoutNotify(const std::string& t);
  int addChangeListener(std::function<void(const std::string&)> listener);
  bool removeChangeListener(int id);
  int addEndEditListener(std::function<void(const std::string&)> listener);
  bool removeEndEditListener(int id);

  bool focused() const { return focused_; }
  // Focuses the field when it is interactable (ending the edit of any other focused field).
  void focus();
  // Ends the edit: unfocuses and runs the end-edit listeners with the text. Does nothing
  // when the field is not focused.
  void endEdit();
  // Typing while focused: appends UTF-8 text (up to the limit).
  void insertText(const std::string& utf8);
  // Removes the last code point.
  void backspace();
  // Enter: ends the edit.
  void submit() { endEdit(); }

  void onPointerClick(const PointerEvent& e) override;
  void onDisable() override;

 private:
  static std::string limitTo(const std::string& s, int codePoints);
  bool focused_ = false;
  Listeners<const std::string&> onValueChanged_;
  Listeners<const std::string&> onEndEdit_;
};

}  // namespace engine::ui
