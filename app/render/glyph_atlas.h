#pragma once
// One 8-bit coverage texture holding everything the interface draws: a white block for
// solid rectangles, an anti-aliased disc for round widgets, and glyphs rasterised on first
// use at each pixel size. When it fills up it starts over (the next frames re-rasterise
// what they need). No OpenGL here; the batch uploads it when it changed.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/render/font.h"

namespace app::render {

// Where an image sits in the atlas, in texture coordinates, and its placement.
struct AtlasRegion {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int width = 0, height = 0;
  int offsetX = 0, offsetY = 0;  // glyphs: from the pen on the baseline
};

class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;
  static constexpr int kDiscSize = 128;

  GlyphAtlas();
  // The glyph of a code point at a pixel size (rounded to whole pixels); an empty region for
  // glyphs without ink (a space) or when a glyph alone is larger than the atlas.
  AtlasRegion glyph(const Font& font, char32_t cp, float pixelSize);
  // Texture coordinates of a fully covered texel block (solid fills).
  const AtlasRegion& white() const { return white_; }
  // An anti-aliased filled disc covering the whole region.
  const AtlasRegion& disc() const { return disc_; }

  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // True when pixels changed since the last markUploaded().
  bool dirty() const { return dirty_; }
  void markUploaded() { dirty_ = false; }
  // Times the atlas filled and started over.
  int resets() const { return resets_; }

 private:
  bool place(int w, int h, int& x, int& y);
  void reset();
  std::vector<uint8_t> pixels_;
  std::unordered_map<uint64_t, AtlasRegion> glyphs_;
  AtlasRegion white_, disc_;
  AtlasRegion none_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool dirty_ = true;
  int resets_ = 0;
};

}  // namespace app::render
