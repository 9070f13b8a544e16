#pragma once
// A TrueType font read through stb_truetype: metrics, kerning and glyph bitmaps at any
// pixel size, and line layout with wrapping and alignment. No OpenGL here.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app::render {

// The interface's font (DejaVu Sans, from fonts-dejavu-core).
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A glyph rasterised as 8-bit coverage, rows top first; offsets from the pen on the
// baseline to the bitmap's top-left corner, in pixels (y grows downward).
struct GlyphBitmap {
  int width = 0, height = 0;
  int offsetX = 0, offsetY = 0;
  std::vector<uint8_t> coverage;
};

// One glyph placed by layout: its code point and the pen position on its baseline.
struct PlacedGlyph {
  char32_t codepoint;
  float x, y;
};

// How layout fits text into a box.
struct TextLayoutOptions {
  float pixelSize = 32;        // the font's em height in pixels
  float boxWidth = 0;          // 0: no wrapping
  float boxHeight = 0;
  bool wrap = true;
  float alignX = 0;            // 0 left, 0.5 centre, 1 right
  float alignY = 0;            // 0 top, 0.5 middle, 1 bottom
  float lineSpacing = 1;
};

// Laid-out text: glyphs relative to the box's top-left corner and the size of the ink box.
struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  float width = 0, height = 0;
  int lines = 0;
};

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads a .ttf file; false and a log line when it is missing or not a font.
  bool load(const std::string& path);
  // True once a font was read.
  bool loaded() const { return info_ != nullptr; }

  // Line metrics at a pixel size: ascent above the baseline (positive), descent below it
  // (positive) and the gap between lines.
  float ascent(float pixelSize) const;
  float descent(float pixelSize) const;
  float lineHeight(float pixelSize) const;
  // How far the pen moves after a code point.
  float advance(char32_t cp, float pixelSize) const;
  // Extra space between two code points (usually negative).
  float kerning(char32_t a, char32_t b, float pixelSize) const;
  // True when the font has a real glyph for the code point (not the missing-glyph box).
  bool hasGlyph(char32_t cp) const;
  // The coverage bitmap of a code point.
  GlyphBitmap rasterise(char32_t cp, float pixelSize) const;

  // Lays out UTF-8 text; code points the font lacks are shown as '?'. Explicit line
  // breaks ("\n") are kept; words wrap at the box width when asked.
  TextLayout layout(std::string_view utf8, const TextLayoutOptions& options) const;

 private:
  float scale(float pixelSize) const;
  std::vector<unsigned char> data_;
  void* info_ = nullptr;  // stbtt_fontinfo, kept out of this header
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace app::render
