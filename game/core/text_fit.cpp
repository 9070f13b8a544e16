#include "game/core/text_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/utf8.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widget.h"

namespace game::text_fit {

namespace {

// The interface's line height per em, a touch over the face's own.
constexpr float kLineHeightEm = 1.17f;
constexpr const char* kEllipsis = "\xE2\x80\xA6";

// Greedy wrapping as the interface does it: a word that runs past the width moves to a new
// line; a word longer than a whole line is broken inside. Returns the line count.
int wrapLines(const std::vector<char32_t>& cps, float width, float fontSize) {
  int lines = 1;
  float lineWidth = 0;
  // Width of the text after the last space on the line, and whether the line has one.
  float sinceSpace = 0;
  bool spaceOnLine = false;
  bool lineEmpty = true;
  for (char32_t c : cps) {
    if (c == '\n') {
      ++lines;
      lineWidth = sinceSpace = 0;
      spaceOnLine = false;
      lineEmpty = true;
      continue;
    }
    if (c == '\t') c = ' ';
    const float w = advanceEm(c) * fontSize;
    if (width > 0 && c != ' ' && lineWidth + w > width && !lineEmpty) {
      ++lines;
      lineWidth = spaceOnLine ? sinceSpace : 0;
      lineEmpty = !spaceOnLine || sinceSpace == 0;
      spaceOnLine = false;
      sinceSpace = lineWidth;
    }
    if (c == ' ') {
      spaceOnLine = true;
      sinceSpace = 0;
    } else {
      sinceSpace += w;
    }
    lineWidth += w;
    lineEmpty = false;
  }
  return lines;
}

bool fitsCodePoints(const std::vector<char32_t>& cps, engine::Vec2 box, float fontSize) {
  if (box.x <= 0 || box.y <= 0) return true;
  // A single glyph wider than the box cannot be wrapped away.
  for (char32_t c : cps)
    if (advanceEm(c) * fontSize > box.x) return false;
  return static_cast<float>(wrapLines(cps, box.x, fontSize)) * kLineHeightEm * fontSize <= box.y;
}

}  // namespace

float advanceEm(char32_t c) {
  // A little over the face's own widths, so the wrapping here never runs shorter than the
  // interface's.
  if (c == ' ') return 0.33f;
  if (c == 'm' || c == 'w' || c == 'M' || c == 'W') return 1.0f;
  if (c == 'i' || c == 'l' || c == 'j' || c == 'I' || c == 'f' || c == 't' || c == 'r' || c == '.' ||
      c == ',' || c == ':' || c == ';' || c == '\'' || c == '!' || c == '|')
    return 0.42f;
  if (c >= '0' && c <= '9') return 0.65f;
  if (c >= 'a' && c <= 'z') return 0.64f;
  if (c >= 'A' && c <= 'Z') return 0.78f;
  return 0.85f;
}

int lineCount(std::string_view utf8, float width, float fontSize) {
  return wrapLines(engine::decodeUtf8(utf8), width, fontSize);
}

bool fits(std::string_view utf8, engine::Vec2 box, float fontSize) {
  return fitsCodePoints(engine::decodeUtf8(utf8), box, fontSize);
}

Fitted fit(std::string_view utf8, engine::Vec2 box, float largest, float smallest) {
  smallest = std::max(1.0f, std::min(smallest, largest));
  const std::vector<char32_t> cps = engine::decodeUtf8(utf8);
  for (float size = largest; size >= smallest; size -= 1)
    if (fitsCodePoints(cps, box, size)) return {std::string(utf8), size};
  if (fitsCodePoints(cps, box, smallest)) return {std::string(utf8), smallest};
  // The longest start of the text that fits with the ellipsis after it.
  const std::vector<char32_t> dots = engine::decodeUtf8(kEllipsis);
  size_t lo = 0, hi = cps.size();
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    std::vector<char32_t> cut(cps.begin(), cps.begin() + static_cast<long>(mid));
    cut.insert(cut.end(), dots.begin(), dots.end());
    if (fitsCodePoints(cut, box, smallest))
      lo = mid;
    else
      hi = mid - 1;
  }
  std::string shown(utf8.substr(0, engine::utf8PrefixBytes(utf8, lo)));
  // No trailing space before the ellipsis.
  while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\n')) shown.pop_back();
  return {shown + kEllipsis, smallest};
}

void showFitted(engine::ui::Text& label, std::string_view utf8, float largest, float smallest) {
  const Fitted f = fit(utf8, engine::ui::canvasFrame(label.gameObject()).rectSize, largest, smallest);
  label.text = f.text;
  label.fontSize = f.fontSize;
}

}  // namespace game::text_fit
