/*
 * Text helpers for redeeming codes: one strips white space from both ends, the others search and
 * extend the comma-separated list of used codes.
 */
#include "game/rewards/claim_code_text.h"

#include <array>

#include "engine/core/text.h"

namespace game::claimcodes {

namespace {
// UTF-8 spellings of the white space beyond ASCII, and the byte-order mark.
constexpr std::array<std::string_view, 19> kWideSpaces = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE3\x80\x80", "\xEF\xBB\xBF"};

bool isAsciiBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Gives the byte length of one leading space, 1 for ASCII and 2 or 3 for the wide ones; 0 ends the
// loop in trim.
size_t spaceAtFront(std::string_view s) {
  if (!s.empty() && isAsciiBlank(s.front())) return 1;
  for (std::string_view w : kWideSpaces)
    if (s.substr(0, w.size()) == w) return w.size();
  return 0;
}

size_t spaceAtBack(std::string_view s) {
  if (!s.empty() && isAsciiBlank(s.back())) return 1;
  for (std::string_view w : kWideSpaces)
    if (s.size() >= w.size() && s.substr(s.size() - w.size()) == w) return w.size();
  return 0;
}
}  // namespace

std::string trim(std::string_view s) {
  while (size_t n = spaceAtFront(s)) s.remove_prefix(n);
  while (size_t n = spaceAtBack(s)) s.remove_suffix(n);
  return std::string(s);
}

// Compares whole entries, so "AB" is not found in "ABC,".
bool listHas(std::string_view claimed, std::string_view code) {
  for (const std::string& entry : engine::text::split(claimed, ','))
    if (entry == code) return true;
  return false;
}

// The closing comma keeps the next code separate: "AB," and "CD" give "AB,CD,".
std::string listAppend(std::string_view claimed, std::string_view code) {
  return std::string(claimed) + std::string(code) + ",";
}

}  // namespace game::claimcodes
