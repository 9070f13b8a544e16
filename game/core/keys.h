#pragma once
// Every saved-settings key the game reads or writes, with its value type and the value a
// reader falls back on when the key is absent. Readers and writers across the game use
// these names so that they agree on one spelling and one fallback.
#include <string>
#include <string_view>
#include <vector>

namespace game::keys {

// int, 0 when absent (the game manager's display falls back on its own `money`): the coins.
inline constexpr const char* PlayerMoney = "PlayerMoney";
// Fallback of most "PlayerMoney" readers.
inline constexpr int PlayerMoneyFallback = 0;

// int: carry-skill level = goods carried at once; 0 when absent for the carry stack.
inline constexpr const char* BawaItemSkill = "BawaItemSkill";
// Carry capacity while "BawaItemSkill" was never written: 1, the skill panel's first level.
inline constexpr int BawaItemSkillFallback = 1;

// int: run-skill level = walking speed; the walker reads it as a float, 4.0 when absent.
inline constexpr const char* LariSkill = "LariSkill";
// Walking speed while "LariSkill" was never written.
inline constexpr float LariSkillFallback = 4.0f;

// int, 0: index of the motorbike chosen in the garage.
inline constexpr const char* SelectedMotor = "SelectedMotor";
// int, 0: read by the garage at start; nothing writes it.
inline constexpr const char* SelectedItem3D = "SelectedItem3D";
// int, 0: race mode read by the standings at start; nothing writes it.
inline constexpr const char* SelectedMode = "SelectedMode";
// (A garage motorbike's own `name` is also an int key, 0 when absent, 1 once bought.)

// int, 0: timed free-coin claims since the last reset.
inline constexpr const char* ClaimCount = "ClaimCount";
// float, 0: seconds of free-coin cooldown left at the last save.
inline constexpr const char* ClaimTimer = "ClaimTimer";
// string, empty when absent: local date and time of the last free-coin save.
inline constexpr const char* LastExitTime = "LastExitTime";
// string, empty: every redeemed claim code followed by one comma ("A,B,").
inline constexpr const char* ClaimedCodes = "ClaimedCodes";

// string, empty: bought shop areas, each preceded by one comma (",2,5").
inline constexpr const char* SavedIDTempat = "SavedIDTempat";
// int, 0: the shop area whose buy spot the player entered last.
inline constexpr const char* IDTempats = "IDTempats";

// int, 0: 1 once the shop banner has been bought.
inline constexpr const char* BannerBought = "BannerBought";
// string, empty: the text shown on the shop banner.
inline constexpr const char* BannerText = "BannerText";

// The numbers of a "SavedIDTempat" value in stored order; the empty first piece and any
// piece that is not a decimal int are skipped. Repeats are kept (readers only ask "is n in").
std::vector<int> parseTempatList(std::string_view saved);

// True when the "SavedIDTempat" value holds area `id`.
bool tempatListHas(std::string_view saved, int id);

// `saved` with `id` appended the way the purchase writes it: split at every comma, one more
// piece, joined with "," (so "" becomes ",3" and ",3" becomes ",3,0").
std::string appendTempat(std::string_view saved, int id);

}  // namespace game::keys
