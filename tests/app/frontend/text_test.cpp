// Font layout and the glyph atlas, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/render/font.h"
#include "app/render/glyph_atlas.h"
#include "engine/core/utf8.h"
#include "engine/core/log.h"

namespace {

class FontLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests below can rely on a
    // loaded font.
    if (!font_.load(app::render::kDefaultFontPath)) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  app::render::Font font_;
};

TEST_F(FontLayout, IndonesianTextHasAGlyphForEveryLetter) {
  std::string text = "Toko dibuka! Uang kamu: Rp 1.250 \xE2\x80\x94 \"Bengkel Jaya\" (ban, oli, knalpot) \xC3\xA9";
  for (char32_t cp : engine::decodeUtf8(text)) {
    // Spaces are exempt because they need no ink. The escaped bytes in the text form characters
    // outside ASCII, so the check goes by code point and not by byte.
    if (cp != ' ') {
      EXPECT_TRUE(font_.hasGlyph(cp)) << static_cast<unsigned>(cp);
    }
  }
  app::render::TextLayoutOptions o;
  o.pixelSize = 20;
  auto layout = font_.layout(text, o);
  EXPECT_EQ(layout.lines, 1);
  EXPECT_GT(layout.width, 300);
}

TEST_F(FontLayout, WrapsAtWordsAndAligns) {
  app::render::TextLayoutOptions o;
  o.pixelSize = 20;
  o.boxWidth = 120;
  o.boxHeight = 200;
  auto wrapped = font_.layout("Beli tempat baru sekarang", o);
  EXPECT_GE(wrapped.lines, 2);
  EXPECT_LE(wrapped.width, 120);
  // Each wrapped line starts with the first letter of a word at the left edge.
  std::vector<char32_t> starts;
  for (const auto& g : wrapped.glyphs)
    if (g.x < 1) starts.push_back(g.codepoint);
  // One glyph near the left edge per line means that each line begins flush, with no space carried
  // over from the break.
  EXPECT_EQ(starts.size(), static_cast<size_t>(wrapped.lines));
  EXPECT_EQ(starts[0], U'B');

  o.wrap = false;
  o.alignX = 0.5f;
  o.alignY = 0.5f;
  auto centred = font_.layout("Oli", o);
  EXPECT_EQ(centred.lines, 1);
  float left = centred.glyphs.front().x;
  // The free width is split evenly: in the box of 120 a word 30 wide would start at 45.
  EXPECT_NEAR(left, (120 - centred.width) / 2, 0.5f);
  // A glyph's y is its baseline. Centred text has it near the middle of the box, 200 / 2 = 100,
  // and within one ascent of it either way.
  float baseline = centred.glyphs.front().y;
  EXPECT_GT(baseline, 100 - font_.ascent(20));
  EXPECT_LT(baseline, 100 + font_.ascent(20));
}

TEST_F(FontLayout, LineBreaksAndMissingGlyphs) {
  app::render::TextLayoutOptions o;
  o.pixelSize = 16;
  auto two = font_.layout("Ban\nOli", o);
  EXPECT_EQ(two.lines, 2);
  // Index 3 is past the three letters of the first line, and y grows downward, so it must be
  // larger there.
  EXPECT_GT(two.glyphs[3].y, two.glyphs[0].y);
  // A code point DejaVu Sans lacks shows as '?', and broken UTF-8 does not crash.
  auto missing = font_.layout("\xF0\x9F\x8F\x8D", o);
  // Four bytes make one code point and so one replacement glyph, not four.
  ASSERT_EQ(missing.glyphs.size(), 1u);
  EXPECT_TRUE(missing.glyphs[0].codepoint == U'?' || missing.glyphs[0].codepoint == 0xFFFD);
  EXPECT_EQ(font_.layout("\xC3", o).glyphs.size(), 1u);
}

TEST(Font, MissingFileIsReportedAndLeavesTheFontEmpty) {
  // The capture has to exist before load() runs, or the error would be missed. The exact list also
  // rules out a second message.
  engine::LogCapture log;
  app::render::Font font;
  EXPECT_FALSE(font.load("/nonexistent/font.ttf"));
  EXPECT_FALSE(font.loaded());
  EXPECT_EQ(log.texts(engine::LogLevel::Error),
            std::vector<std::string>{"Font not readable: /nonexistent/font.ttf"});
  EXPECT_TRUE(font.layout("Halo", {}).glyphs.empty());
}

TEST_F(FontLayout, AtlasCachesGlyphsAndStartsOverWhenFull) {
  app::render::GlyphAtlas atlas;
  auto a = atlas.glyph(font_, U'A', 40);
  EXPECT_GT(a.width, 10);
  // Clears the dirty flag, so that the check after the next lookup can tell a cached glyph from
  // one drawn again.
  atlas.markUploaded();
  auto again = atlas.glyph(font_, U'A', 40.2f);  // rounds to the same size
  EXPECT_EQ(again.u0, a.u0);
  EXPECT_FALSE(atlas.dirty());
  EXPECT_EQ(atlas.glyph(font_, U' ', 40).width, 0);
  // The rasterised coverage is really in the texture.
  int x = static_cast<int>(a.u0 * app::render::GlyphAtlas::kSize);
  int y = static_cast<int>(a.v0 * app::render::GlyphAtlas::kSize);
  int ink = 0;
  for (int j = 0; j < a.height; ++j)
    for (int i = 0; i < a.width; ++i) ink += atlas.pixels()[(y + j) * app::render::GlyphAtlas::kSize + x + i] > 128;
  EXPECT_GT(ink, 30);
  // Big glyphs in many sizes overflow the texture: it starts over and keeps working.
  for (int size = 100; size < 260; size += 4)
    for (char32_t c = U'A'; c <= U'Z'; ++c) atlas.glyph(font_, c, static_cast<float>(size));
  // The loops ask for 40 sizes of 26 letters, 1040 large glyphs, which must force at least one
  // restart. The size of 60 that follows is new and has to be drawn afresh.
  EXPECT_GE(atlas.resets(), 1);
  EXPECT_GT(atlas.glyph(font_, U'W', 60).width, 0);
}

}  // namespace
