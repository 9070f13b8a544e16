// Fitting a label's text into its rect: the largest size that holds the text wrapped as the
// interface wraps it, a cut with "…" only when even the smallest size cannot, and never a
// code point split in two.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widget.h"
#include "game/core/text_fit.h"

namespace {

using game::text_fit::fit;
using game::text_fit::fits;
using game::text_fit::lineCount;

const std::string kEllipsis = "\xE2\x80\xA6";

// True when every byte sequence is a whole UTF-8 code point.
bool wholeUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

TEST(TextFit, ShortTextKeepsTheLargestSizeAndLongerTextNeverGrows) {
  const engine::Vec2 box{680, 124};
  EXPECT_EQ(fit("Bengkel", box, 84, 29).fontSize, 84);
  float last = 84;
  for (const char* text : {"Bengkel Jaya", "Bengkel Jaya Abadi", "Bengkel Jaya Abadi Motor",
                           "Bengkel Jaya Abadi Motor Sejak 1998 Buka Setiap Hari"}) {
    const auto f = fit(text, box, 84, 29);
    EXPECT_EQ(f.text, text);
    EXPECT_LE(f.fontSize, last) << text;
    EXPECT_TRUE(fits(text, box, f.fontSize)) << text;
    // The largest that fits: one size up no longer does (unless it was the largest).
    if (f.fontSize < 84) {
      EXPECT_FALSE(fits(text, box, f.fontSize + 1)) << text;
    }
    last = f.fontSize;
  }
  EXPECT_LT(last, 84);
}

TEST(TextFit, WrappingFollowsWordsBreaksAndWordsLongerThanALine) {
  struct Case {
    const char* text;
    float width;
    int lines;
  };
  // At size 10 a lower-case letter runs about 6.4 units, a space 3.3.
  const Case cases[] = {
      {"", 100, 1},
      {"abc", 0, 1},                          // no width: no wrapping
      {"aaaa aaaa", 1000, 1},
      {"aaaa aaaa", 40, 2},                   // the second word moves down
      {"aaaa\naaaa", 1000, 2},                // a break is kept
      {"aaaaaaaaaaaaaaaaaaaa", 40, 4},        // one long word is broken inside, 6 a line
      {"aaaa aaaa aaaa", 60, 2},              // the space before a moved word stays behind
      {"aaaa aaaa aaaa", 50, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(lineCount(c.text, c.width, 10), c.lines) << c.text << " @" << c.width;
}

TEST(TextFit, TextTooLongForTheSmallestSizeIsCutWithAnEllipsisThatFits) {
  const engine::Vec2 box{300, 40};
  std::string hostile;
  for (int i = 0; i < 40; ++i) hostile += "Spanduk\xC3\xA9 ";  // a two-byte letter in every word
  const auto f = fit(hostile, box, 30, 12);
  EXPECT_EQ(f.fontSize, 12);
  ASSERT_GE(f.text.size(), kEllipsis.size());
  EXPECT_EQ(f.text.substr(f.text.size() - kEllipsis.size()), kEllipsis);
  EXPECT_LT(f.text.size(), hostile.size());
  EXPECT_TRUE(fits(f.text, box, 12));
  EXPECT_TRUE(wholeUtf8(f.text));
  // No space left dangling before the ellipsis.
  EXPECT_NE(f.text[f.text.size() - kEllipsis.size() - 1], ' ');
}

TEST(TextFit, OddInputGetsASizeAndNeverMore) {
  // A box with no area (a label outside any canvas) takes the text as it is.
  EXPECT_EQ(fit("apa saja", {0, 0}, 36, 10).fontSize, 36);
  // A smallest above the largest is the largest.
  EXPECT_EQ(fit("a", {100, 100}, 20, 50).fontSize, 20);
  // Broken UTF-8 is measured, not trusted, and comes back whole or cut at a byte it began.
  const std::string broken = "ab\xE2\x80";
  const auto f = fit(broken, {1000, 100}, 30, 10);
  EXPECT_EQ(f.text, broken);
  // A glyph wider than the box cannot be wrapped away: only the smallest size is left.
  EXPECT_FALSE(fits("W", {5, 100}, 30));
}

TEST(TextFit, AShownLabelIsFittedToItsOwnRect) {
  engine::World world;
  auto& canvas = world.createObject("Canvas");
  canvas.addComponent<engine::ui::Canvas>();
  auto& o = world.createObject("Teks", &canvas);
  auto& w = o.addComponent<engine::ui::Widget>();
  w.size = {200, 50};
  auto& label = o.addComponent<engine::ui::Text>();
  // A pop-in scale on the label does not change what fits: sizes are in its own units.
  o.transform().setLocalScale({0, 0, 0});
  game::text_fit::showFitted(label, "Bengkel Jaya Abadi Motor", 40, 14);
  EXPECT_EQ(label.text, "Bengkel Jaya Abadi Motor");
  EXPECT_LT(label.fontSize, 40);
  EXPECT_TRUE(fits(label.text, w.size, label.fontSize));
}

}  // namespace
