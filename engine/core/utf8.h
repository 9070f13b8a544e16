#pragma once
// UTF-8 to code points. A broken byte sequence becomes U+FFFD and decoding goes on, so a
// damaged label shows a box, never garbage or a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::vector<char32_t> decodeUtf8(std::string_view text);
// UTF-8 of one code point.
void appendUtf8(std::string& out, char32_t cp);
// Removes the last whole code point (backspace in a text field).
void popUtf8(std::string& text);
// The byte length of the first `count` code points (all of the text when it holds fewer).
size_t utf8PrefixBytes(std::string_view text, size_t count);

}  // namespace engine
