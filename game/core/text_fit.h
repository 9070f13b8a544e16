#pragma once
// Fitting a label's text into its rect: the largest font size at which the text, wrapped
// word by word at the rect's width the way the interface wraps labels, stays inside the
// rect. The game does not see the font, so glyph widths are a generous estimate of the
// interface's sans-serif face; text that fits by the estimate fits on screen.
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine::ui {
class Text;
}

namespace game::text_fit {

// What a label shows once fitted.
struct Fitted {
  // The text, cut short with "…" only when even the smallest size cannot hold it.
  std::string text;
  float fontSize = 0;
};

// Estimated advance of one code point, in ems.
float advanceEm(char32_t codePoint);
// Lines `utf8` takes wrapped at `width` at `fontSize` (at least one).
int lineCount(std::string_view utf8, float width, float fontSize);
// True when `utf8` at `fontSize` fits a box of `box` (width, height) in the same units.
bool fits(std::string_view utf8, engine::Vec2 box, float fontSize);
// The largest whole size from `largest` down to `smallest` at which the text fits the box.
// Below that the text is cut at a code point and ends in "…" at `smallest`. A box with no
// area fits anything at `largest`.
Fitted fit(std::string_view utf8, engine::Vec2 box, float largest, float smallest);

// Shows `utf8` on `label` at the size that fits its rect, no larger than `largest` and no
// smaller than `smallest`.
void showFitted(engine::ui::Text& label, std::string_view utf8, float largest, float smallest);

}  // namespace game::text_fit
