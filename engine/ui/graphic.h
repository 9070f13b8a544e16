#pragma once
// What a widget shows: a text label or a picture. The front end draws them in the widget's
// rect; a graphic with raycastTarget set also catches the pointer, so a panel's background
// keeps clicks from reaching the buttons behind it.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

// Where a label's text sits inside its rect.
enum class TextAlignment {
  TopLeft, Top, TopRight,
  Left, Center, Right,
  BottomLeft, Bottom, BottomRight,
};

// A text label (UTF-8).
class Text : public Behaviour<Text> {
 public:
  // What it shows.
  std::string text;
  // Text colour (its alpha multiplies with the groups' alpha).
  Color color = Color::black();
  // Glyph height in reference pixels.
  float fontSize = 36;
  // Where the text sits in the rect.
  TextAlignment alignment = TextAlignment::Center;
  // Labels let the pointer through by default so a button's label never steals its click.
  bool raycastTarget = false;
};

// A picture (by name; a plain coloured rect when no picture of that name exists).
class Image : public Behaviour<Image> {
 public:
  // The picture's name; empty for a plain rect.
  std::string sprite;
  // Tint (the rect's colour when there is no picture).
  Color color = Color::white();
  // Catches the pointer (and so blocks what lies beneath).
  bool raycastTarget = true;
};

}  // namespace engine::ui
