/*
 * Wraps stb_truetype for measuring, rasterising and laying out text. load must succeed first;
 * until then the metrics, bitmaps and layouts come out zero or empty. stb works in font units, and
 * scale turns these into pixels for every measure. layout decodes the text, splits it into lines
 * by summed advances, then places each line's glyphs with kerning and alignment.
 */
#include "app/render/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include <stb/stb_truetype.h>

#include "engine/core/utf8.h"
#include "engine/core/log.h"

namespace app::render {
namespace {

stbtt_fontinfo* fi(void* p) { return static_cast<stbtt_fontinfo*>(p); }

}  // namespace

Font::Font() = default;
// info_ is a void pointer, so it is cast back to its real type for delete to be valid.
Font::~Font() { delete fi(info_); }

bool Font::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto info = std::make_unique<stbtt_fontinfo>();
  // The size is checked first because stb_truetype does no bounds checks of its own when it reads
  // the header.
  if (bytes.size() < 12 || stbtt_GetFontOffsetForIndex(bytes.data(), 0) < 0) {
    engine::log::error("Font not readable: " + path);
    return false;
  }
  // stbtt_fontinfo keeps a pointer to the font bytes rather than a copy, so it is initialised from
  // the member, which outlives this call.
  data_ = std::move(bytes);
  if (!stbtt_InitFont(info.get(), data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
    engine::log::error("Font not readable: " + path);
    data_.clear();
    return false;
  }
  delete fi(info_);
  info_ = info.release();
  stbtt_GetFontVMetrics(fi(info_), &ascent_, &descent_, &lineGap_);
  return true;
}

float Font::scale(float px) const { return info_ ? stbtt_ScaleForMappingEmToPixels(fi(info_), px) : 0; }
float Font::ascent(float px) const { return ascent_ * scale(px); }
// The font stores descent as a negative number below the baseline; the sign is flipped to give a
// positive distance.
float Font::descent(float px) const { return -descent_ * scale(px); }
float Font::lineHeight(float px) const { return (ascent_ - descent_ + lineGap_) * scale(px); }

bool Font::hasGlyph(char32_t cp) const {
  return info_ && stbtt_FindGlyphIndex(fi(info_), static_cast<int>(cp)) != 0;
}

float Font::advance(char32_t cp, float px) const {
  if (!info_) return 0;
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(fi(info_), static_cast<int>(cp), &adv, &lsb);
  return adv * scale(px);
}

float Font::kerning(char32_t a, char32_t b, float px) const {
  if (!info_) return 0;
  return stbtt_GetCodepointKernAdvance(fi(info_), static_cast<int>(a), static_cast<int>(b)) * scale(px);
}

GlyphBitmap Font::rasterise(char32_t cp, float px) const {
  GlyphBitmap g;
  if (!info_) return g;
  float s = scale(px);
  int x0, y0, x1, y1;
  stbtt_GetCodepointBitmapBox(fi(info_), static_cast<int>(cp), s, s, &x0, &y0, &x1, &y1);
  g.width = std::max(0, x1 - x0);
  g.height = std::max(0, y1 - y0);
  g.offsetX = x0;
  g.offsetY = y0;
  // Glyphs without ink, such as a space, have an empty box and return with no coverage.
  if (g.width == 0 || g.height == 0) return g;
  g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
  stbtt_MakeCodepointBitmap(fi(info_), g.coverage.data(), g.width, g.height, g.width, s, s,
                            static_cast<int>(cp));
  return g;
}

TextLayout Font::layout(std::string_view utf8, const TextLayoutOptions& o) const {
  TextLayout out;
  if (!info_ || o.pixelSize <= 0) return out;
  std::vector<char32_t> cps = engine::decodeUtf8(utf8);
  // Substitution comes before any measuring, so wrapping and alignment use the width of the '?'
  // that is drawn.
  for (char32_t& c : cps)
    if (c != '\n' && c != ' ' && c != '\t' && !hasGlyph(c)) c = '?';

  // Break into lines: explicit breaks, then greedy word wrap at the box width.
  std::vector<std::vector<char32_t>> lines(1);
  const bool wrapping = o.wrap && o.boxWidth > 0;
  float lineWidth = 0;
  // Index of the latest space within the current line; npos means the line has no place to break.
  size_t lastSpace = std::string::npos;
  for (char32_t c : cps) {
    if (c == '\n') {
      lines.emplace_back();
      lineWidth = 0;
      lastSpace = std::string::npos;
      continue;
    }
    if (c == '\t') c = ' ';
    std::vector<char32_t>& line = lines.back();
    float w = advance(c, o.pixelSize);
    // With 10-pixel glyphs and a box of 45, "ab cd" reaches 40 at 'c', and 'd' would make 50. The
    // line is cut back to "ab", 'c' starts the next one and 'd' joins it. Spaces never trigger a
    // wrap; they may hang past the edge. A box narrower than one glyph still gets one per line.
    if (wrapping && c != ' ' && lineWidth + w > o.boxWidth && !line.empty()) {
      if (lastSpace != std::string::npos) {
        // Move the word after the last space to a new line.
        std::vector<char32_t> word(line.begin() + static_cast<long>(lastSpace) + 1, line.end());
        line.resize(lastSpace);
        lines.push_back(std::move(word));
      } else {
        lines.emplace_back();  // one word longer than the box: break inside it
      }
      lineWidth = 0;
      // The carried word is measured again, since lineWidth still counted the whole old line.
      for (char32_t k : lines.back()) lineWidth += advance(k, o.pixelSize);
      lastSpace = std::string::npos;
    }
    if (c == ' ') lastSpace = lines.back().size();
    // Goes through lines.back() because a wrap may have added a line and reallocated the vector,
    // leaving `line` dangling.
    lines.back().push_back(c);
    lineWidth += w;
  }

  const float lh = lineHeight(o.pixelSize) * o.lineSpacing;
  const float asc = ascent(o.pixelSize);
  out.lines = static_cast<int>(lines.size());
  // Three lines give two line steps plus one ascent and one descent. Empty text still counts as
  // one line.
  out.height = lh * (lines.size() - 1) + asc + descent(o.pixelSize);
  float top = (o.boxHeight - out.height) * o.alignY;
  if (o.boxHeight <= 0) top = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    const std::vector<char32_t>& line = lines[li];
    // Trailing spaces take no room when aligning.
    size_t visible = line.size();
    while (visible > 0 && line[visible - 1] == ' ') --visible;
    float width = 0;
    for (size_t i = 0; i < visible; ++i) {
      width += advance(line[i], o.pixelSize);
      if (i + 1 < visible) width += kerning(line[i], line[i + 1], o.pixelSize);
    }
    out.width = std::max(out.width, width);
    float x = o.boxWidth > 0 ? (o.boxWidth - width) * o.alignX : -width * o.alignX;
    float y = top + asc + lh * static_cast<float>(li);
    for (size_t i = 0; i < visible; ++i) {
      // Spaces produce no glyph but still move the pen.
      if (line[i] != ' ') out.glyphs.push_back({line[i], x, y});
      x += advance(line[i], o.pixelSize);
      if (i + 1 < visible) x += kerning(line[i], line[i + 1], o.pixelSize);
    }
  }
  return out;
}

}  // namespace app::render
