#pragma once
// What a one-line text field shows of a text wider than the field: while typing, the end
// with the caret (led by "…"); otherwise the start (ending in "…"). Without this the letters
// run past the field's edge over whatever lies beside it.
#include <string>
#include <string_view>

#include "app/render/font.h"

namespace app::render {

enum class FieldEnd { Start, End };

// The part of `text` to draw in a field `width` pixels wide at `pixelSize`: the whole text
// when it fits, else as much of the chosen end as fits with the ellipsis.
std::string visibleFieldText(const Font& font, std::string_view text, float width, float pixelSize, FieldEnd keep);

}  // namespace app::render
