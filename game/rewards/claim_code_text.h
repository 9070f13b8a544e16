#pragma once
// Claim-code text: trimming as the comparison does, and the "ClaimedCodes" list.
#include <string>
#include <string_view>

namespace game::claimcodes {

// `s` without white space at either end: ASCII blanks and line breaks, and the Unicode
// spaces a typed or published code may carry (no-break space, ideographic space, ...). A
// byte-order mark leading a downloaded file goes too.
std::string trim(std::string_view s);
// True when `code` is one of the comma-separated entries of a "ClaimedCodes" value (the
// first entry included).
bool listHas(std::string_view claimed, std::string_view code);
// `claimed` with `code` and one comma appended.
std::string listAppend(std::string_view claimed, std::string_view code);

}  // namespace game::claimcodes
