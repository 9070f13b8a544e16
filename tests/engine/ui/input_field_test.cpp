// Typing into an input field: focus by click, UTF-8 text within a code-point limit, and
// the end of an edit.
#include <gtest/gtest.h>

#include "engine/ui/input_field.h"
#include "ui_fixture.h"

namespace {

using engine::ui::InputField;
using uitest::UiFixture;
using uitest::Vec2;
using uitest::Vec3;
using uitest::GameObject;

// Types into an input field through its own calls and records what its change and end-edit
// listeners hear. Text goes in only while the field has focus, which comes from a tap or from
// focus() and leaves through submit(), a press elsewhere or another field taking it. PointerInput
// holds the one focused field, so focus is state shared between fields. The lists belong to this
// class and would be destroyed before the base's world, hence the scene is cleared in the
// destructor.
class FieldFixture : public UiFixture {
 protected:
  FieldFixture() {
    auto& o = widget("BannerInput", {500, 500}, {600, 80});
    o.addComponent<engine::ui::Image>();
    field = &o.addComponent<InputField>();
    field->addChangeListener([this](const std::string& t) { changes.push_back(t); });
    field->addEndEditListener([this](const std::string& t) { ends.push_back(t); });
  }
  // A focused field ends its edit as the scene goes, while the lists still exist.
  ~FieldFixture() override { world.clearScene(); }
  InputField* field;
  std::vector<std::string> changes, ends;
};

TEST_F(FieldFixture, TypingNeedsFocusFromAClick) {
  // Dropped without a change event, as the recorded changes later start with the first text typed
  // after the tap.
  field->insertText("x");
  EXPECT_EQ(field->text, "");
  pointer().tap({500, 500});
  EXPECT_TRUE(field->focused());
  EXPECT_EQ(pointer().focusedField(), field);
  field->insertText("Bengkel ");
  field->insertText("Jaya");
  // Ends the edit and gives up the focus; the end listener hears the final text once.
  field->submit();
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(pointer().focusedField(), nullptr);
  EXPECT_EQ(changes, (std::vector<std::string>{"Bengkel ", "Bengkel Jaya"}));
  EXPECT_EQ(ends, std::vector<std::string>{"Bengkel Jaya"});
}

TEST_F(FieldFixture, LimitAndBackspaceCountCodePointsNotBytes) {
  field->characterLimit = 4;
  field->focus();
  // Five code points against a limit of four: the part that fits goes in and only the exclamation
  // mark is dropped. A byte limit of four would cut é in half.
  field->insertText("café!");  // é is two bytes
  EXPECT_EQ(field->text, "café");
  // Takes both bytes of é at once, so the text stays valid UTF-8.
  field->backspace();
  EXPECT_EQ(field->text, "caf");
  field->backspace();
  field->backspace();
  field->backspace();
  field->backspace();  // empty: nothing happens
  EXPECT_EQ(field->text, "");
  EXPECT_EQ(changes, (std::vector<std::string>{"café", "caf", "ca", "c", ""}));
}

TEST_F(FieldFixture, APressElsewhereOrAnotherFieldEndsTheEdit) {
  auto& other = widget("CodeInput", {500, 800}, {600, 80});
  other.addComponent<engine::ui::Image>();
  auto& second = other.addComponent<InputField>();
  field->focus();
  second.focus();
  EXPECT_FALSE(field->focused());
  EXPECT_TRUE(second.focused());
  // The end listener is on the first field only, so edits ended in the second one don't count here
  // or below.
  EXPECT_EQ(ends.size(), 1u);
  pointer().tap({500, 500});
  EXPECT_TRUE(field->focused());
  EXPECT_FALSE(second.focused());
  pointer().tap({1500, 100});  // empty canvas
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(ends.size(), 2u);
}

TEST_F(FieldFixture, SetTextIsHeardUnlessQuietAndANonInteractableFieldTakesNoFocus) {
  field->setText("LAMA");
  // The same text again is no change, so one LAMA is heard. Setting text from code needs no focus.
  field->setText("LAMA");
  field->setTextWithoutNotify("BARU");
  EXPECT_EQ(field->text, "BARU");
  EXPECT_EQ(changes, std::vector<std::string>{"LAMA"});
  field->interactable = false;
  field->focus();
  EXPECT_FALSE(field->focused());
}

}  // namespace
