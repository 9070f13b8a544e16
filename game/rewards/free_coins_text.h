#pragma once
// The free-coins offer's texts.
#include <string>

namespace game::freecoins {

// The offer is open.
inline constexpr const char* kOpenText = "GRATIS +1000 Coin";
// The offer is closed (resting or ready to reopen at the next press).
inline constexpr const char* kClosedText = "Claim Dalam.";

// "Gratis Dalam 01h:00m:00s" for `seconds` left (below 0 reads as 0; each part at least two
// digits, rounded down).
std::string remainingTime(float seconds);
// "Anda telah mencapai batas klaim. Harap tunggu 3600 detik untuk klaim berikutnya." with
// `seconds` in the number's default text.
std::string limitLine(float seconds);

}  // namespace game::freecoins
