// UTF-8 as every text in the game meets it: saved banner texts, typed input, labels. A broken
// sequence becomes U+FFFD and decoding goes on; nothing splits a code point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/utf8.h"

namespace {

using engine::decodeUtf8;

TEST(Utf8, DecodesAndReplacesBrokenSequences) {
  const struct {
    std::string in;
    std::vector<char32_t> out;
  } cases[] = {
      {"Uang", {'U', 'a', 'n', 'g'}},
      {"caf\xC3\xA9", {'c', 'a', 'f', 0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x8F\x8D", {0x1F3CD}},  // motorbike emoji
      {"a\xC3", {'a', 0xFFFD}},           // cut off
      {"\xC3(", {0xFFFD, '('}},           // bad continuation
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},     // overlong
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
      {"\xFF", {0xFFFD}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeUtf8(c.in), c.out) << c.in;
}

TEST(Utf8, EncodeRoundTripsAndBackspaceRemovesWholeCodePoints) {
  std::string s;
  for (char32_t cp : {U'R', U'p', U'\u00E9', U'\u20AC', U'\U0001F3CD'}) engine::appendUtf8(s, cp);
  EXPECT_EQ(decodeUtf8(s), (std::vector<char32_t>{'R', 'p', 0xE9, 0x20AC, 0x1F3CD}));
  engine::popUtf8(s);
  engine::popUtf8(s);
  EXPECT_EQ(s, "Rp\xC3\xA9");
  std::string empty;
  engine::popUtf8(empty);
  EXPECT_EQ(empty, "");
}

TEST(Utf8, APrefixOfCodePointsNeverEndsInsideOne) {
  const std::string s = "R\xC3\xA9p\xE2\x82\xAC";  // R, e-acute, p, euro
  const struct {
    size_t count, bytes;
  } cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 7}, {9, 7}};
  for (const auto& c : cases) EXPECT_EQ(engine::utf8PrefixBytes(s, c.count), c.bytes) << c.count;
  EXPECT_EQ(engine::utf8PrefixBytes("", 3), 0u);
}

}  // namespace
