/*
 * Converts numbers and vectors to text and back, and splits and trims strings. Both parsers hand
 * the text to from_chars and accept the result only when every character was used.
 */
#include "engine/core/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine::text {

std::string fromInt(long long v) { return std::to_string(v); }

std::string fromFloat(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // Without a format argument to_chars picks the shortest text that reads back as the same float,
  // so 0.1f gives "0.1". It writes no terminator; res.ptr marks the end.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, res.ptr);
  // Very large or small values come out as "1e+20"; keep them as written.
  return s;
}

std::string fromVec3(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                static_cast<double>(v.y), static_cast<double>(v.z));
  return buf;
}

std::optional<int> parseInt(std::string_view s) {
  if (s.empty()) return std::nullopt;
  // from_chars takes a minus but no plus, so "+12" is read from the 1.
  size_t start = (s[0] == '+') ? 1 : 0;
  int value = 0;
  auto res = std::from_chars(s.data() + start, s.data() + s.size(), value);
  // "12a" stops at the a and is refused; a number beyond int sets ec and is refused too.
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

std::optional<float> parseFloat(std::string_view raw) {
  std::string s = trim(raw);
  if (s.empty()) return std::nullopt;
  size_t start = (s[0] == '+') ? 1 : 0;
  float value = 0;
  auto res = std::from_chars(s.data() + start, s.data() + s.size(), value);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

std::vector<std::string> split(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    // The end of the text counts as a last separator: "a,,b" gives "a", "" and "b", and an empty
    // text gives one empty piece.
    if (i == s.size() || s[i] == sep) {
      out.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

std::string trim(std::string_view s) {
  size_t a = 0, b = s.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  return std::string(s.substr(a, b - a));
}

}  // namespace engine::text
