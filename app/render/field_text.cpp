/*
 * Shortens a text to a field's width by measuring candidates with the font's own layout, ellipsis
 * included, and searching for the longest that fits. Cutting happens between decoded code points,
 * so a multi-byte character is never split.
 */
#include "app/render/field_text.h"

#include <vector>

#include "engine/core/utf8.h"

namespace app::render {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

float widthOf(const Font& font, const std::string& text, float pixelSize) {
  TextLayoutOptions opt;
  opt.pixelSize = pixelSize;
  opt.wrap = false;
  return font.layout(text, opt).width;
}

std::string joined(const std::vector<char32_t>& cps, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) engine::appendUtf8(out, cps[i]);
  return out;
}

}  // namespace

std::string visibleFieldText(const Font& font, std::string_view text, float width, float pixelSize, FieldEnd keep) {
  std::string whole(text);
  // Written as a negation so that a NaN width, like zero or a negative one, returns the text
  // uncut.
  if (!(width > 0) || widthOf(font, whole, pixelSize) <= width) return whole;
  const std::vector<char32_t> cps = engine::decodeUtf8(text);
  auto shown = [&](size_t count) {
    return keep == FieldEnd::End ? std::string(kEllipsis) + joined(cps, cps.size() - count, cps.size())
                                 : joined(cps, 0, count) + std::string(kEllipsis);
  };
  // The most code points that fit beside the ellipsis; width grows with the count.
  size_t fits = 0, tooMany = cps.size();
  // `fits` starts at 0 without being measured, so a field too narrow for even one character shows
  // the bare ellipsis. `tooMany` starts at the full count, already known to be too wide.
  while (tooMany - fits > 1) {
    size_t mid = fits + (tooMany - fits) / 2;
    if (widthOf(font, shown(mid), pixelSize) <= width) fits = mid;
    else tooMany = mid;
  }
  return shown(fits);
}

}  // namespace app::render
