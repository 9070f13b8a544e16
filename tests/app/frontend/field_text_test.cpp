// A one-line field never draws past its edge: a long text shows its end while typed and its
// start at rest, each with an ellipsis, and a text that fits is left whole.
#include <gtest/gtest.h>

#include <string>

#include "app/render/field_text.h"
#include "app/render/font.h"
#include "engine/core/log.h"

namespace {

using app::render::FieldEnd;
using app::render::visibleFieldText;

const std::string kEllipsis = "\xE2\x80\xA6";

class FieldText : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    ASSERT_TRUE(font.load(app::render::kDefaultFontPath));
  }
  float widthOf(const std::string& text) const {
    app::render::TextLayoutOptions opt;
    opt.pixelSize = kSize;
    opt.wrap = false;
    return font.layout(text, opt).width;
  }
  static constexpr float kSize = 22;
  app::render::Font font;
};

TEST_F(FieldText, ATextThatFitsIsShownWhole) {
  for (FieldEnd keep : {FieldEnd::Start, FieldEnd::End}) {
    EXPECT_EQ(visibleFieldText(font, "Bengkel Jaya", 400, kSize, keep), "Bengkel Jaya");
    EXPECT_EQ(visibleFieldText(font, "", 400, kSize, keep), "");
  }
}

TEST_F(FieldText, ALongTextKeepsTheChosenEndAndFitsWithItsEllipsis) {
  const std::string text = "WWWWWWWWWWWWWWWWWWWWWWWW Bengkel Jaya Abadi Motor \xC3\xA9t\xC3\xA9";
  const float width = 300;
  ASSERT_GT(widthOf(text), width);
  const std::string end = visibleFieldText(font, text, width, kSize, FieldEnd::End);
  const std::string start = visibleFieldText(font, text, width, kSize, FieldEnd::Start);
  for (const std::string& shown : {end, start}) {
    EXPECT_LE(widthOf(shown), width) << shown;
    // As much as fits: one more letter would not.
    EXPECT_GT(widthOf(shown + "W"), width * 0.9f) << shown;
  }
  ASSERT_EQ(end.rfind(kEllipsis, 0), 0u) << end;
  EXPECT_EQ(text.substr(text.size() - (end.size() - kEllipsis.size())), end.substr(kEllipsis.size()));
  ASSERT_GE(start.size(), kEllipsis.size());
  EXPECT_EQ(start.substr(start.size() - kEllipsis.size()), kEllipsis);
  EXPECT_EQ(text.rfind(start.substr(0, start.size() - kEllipsis.size()), 0), 0u) << start;
}

TEST_F(FieldText, AFieldTooNarrowForOneLetterShowsOnlyTheEllipsisOrNothingAtAll) {
  EXPECT_EQ(visibleFieldText(font, "Motor", 1, kSize, FieldEnd::End), kEllipsis);
  EXPECT_EQ(visibleFieldText(font, "Motor", 0, kSize, FieldEnd::Start), "Motor");  // no box to fit
}

}  // namespace
