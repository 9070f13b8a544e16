/*
 * Packs images into rows ("shelves") of one byte texture: left to right, then a new shelf below
 * once the width runs out. glyph() answers from its cache or rasterises, asks place() for a spot
 * and copies the coverage in. When no spot is left, reset() wipes pixels and cache and redraws the
 * white block and disc, so regions handed out earlier no longer point at their glyphs; a change in
 * resets() tells of this.
 */
#include "app/render/glyph_atlas.h"

#include <algorithm>
#include <cmath>

namespace app::render {
namespace {

constexpr int kPad = 1;  // keeps bilinear sampling from bleeding into the neighbour

}  // namespace

// reset() counts itself, so the first fill is taken back out of the count.
GlyphAtlas::GlyphAtlas() { reset(); resets_ = 0; }

void GlyphAtlas::reset() {
  pixels_.assign(static_cast<size_t>(kSize) * kSize, 0);
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  dirty_ = true;
  ++resets_;
  auto region = [](int x, int y, int w, int h) {
    AtlasRegion r;
    r.u0 = static_cast<float>(x) / kSize;
    r.v0 = static_cast<float>(y) / kSize;
    r.u1 = static_cast<float>(x + w) / kSize;
    r.v1 = static_cast<float>(y + h) / kSize;
    r.width = w;
    r.height = h;
    return r;
  };
  // The white block is 4x4 so its middle texel samples as pure white.
  int x = 0, y = 0;
  place(4, 4, x, y);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) pixels_[(y + j) * kSize + x + i] = 255;
  // Only the inner 2x2 texels are handed out, 1/1024 to 3/1024 here, so filtering at the region's
  // edge still blends white with white.
  white_ = region(x + 1, y + 1, 2, 2);
  place(kDiscSize, kDiscSize, x, y);
  const float r = kDiscSize * 0.5f;
  for (int j = 0; j < kDiscSize; ++j)
    for (int i = 0; i < kDiscSize; ++i) {
      float dx = i + 0.5f - r, dy = j + 0.5f - r;
      // The edge fades over one texel around radius 63 (r is 64): a texel centre 62.5 away gets 1,
      // one 63 away 0.5 (stored as 127), one 63.5 away 0.
      float cover = std::clamp(r - 1 - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      pixels_[(y + j) * kSize + x + i] = static_cast<uint8_t>(cover * 255);
    }
  disc_ = region(x, y, kDiscSize, kDiscSize);
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
  if (w + kPad > kSize || h + kPad > kSize) return false;
  if (shelfX_ + w + kPad > kSize) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPad > kSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPad;
  // The open shelf is always the lowest, so a taller image may still deepen it without touching a
  // neighbour.
  shelfHeight_ = std::max(shelfHeight_, h + kPad);
  return true;
}

AtlasRegion GlyphAtlas::glyph(const Font& font, char32_t cp, float pixelSize) {
  int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 512);
  // The clamp to 512 keeps the size inside the low 16 bits, apart from the code point: 'A' (65) at
  // 16 pixels gives 65 * 65536 + 16 = 4259856.
  uint64_t key = (static_cast<uint64_t>(cp) << 16) | static_cast<uint64_t>(px);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  GlyphBitmap g = font.rasterise(cp, static_cast<float>(px));
  AtlasRegion r;
  r.offsetX = g.offsetX;
  r.offsetY = g.offsetY;
  if (g.width > 0 && g.height > 0) {
    int x = 0, y = 0;
    if (!place(g.width, g.height, x, y)) {
      // A padded side above 896 (1024 - 128) is refused before the wipe, so an oversized glyph
      // does not cost the whole cache. The refusal itself is not cached.
      if (g.width + kPad > kSize - kDiscSize || g.height + kPad > kSize - kDiscSize) return none_;
      reset();
      if (!place(g.width, g.height, x, y)) return none_;
    }
    for (int j = 0; j < g.height; ++j)
      std::copy_n(&g.coverage[static_cast<size_t>(j) * g.width], g.width, &pixels_[(y + j) * kSize + x]);
    r.u0 = static_cast<float>(x) / kSize;
    r.v0 = static_cast<float>(y) / kSize;
    r.u1 = static_cast<float>(x + g.width) / kSize;
    r.v1 = static_cast<float>(y + g.height) / kSize;
    r.width = g.width;
    r.height = g.height;
    dirty_ = true;
  }
  // Stored after any reset(), which would have cleared it. Glyphs without ink are cached too, with
  // zero size, and so are not rasterised again.
  return glyphs_.emplace(key, r).first->second;
}

}  // namespace app::render
