#pragma once
// The indices of the game manager's sound effects (GameManagers::PlayAudio), in one place.
namespace game::sound {

inline constexpr int kClick = 0;         // tab click, money pickup, any spend
inline constexpr int kCoin = 1;          // money earned, a shopper paying or leaving the counter
inline constexpr int kRefused = 3;       // not enough money, a rejected claim code
inline constexpr int kBannerBought = 4;  // the shop banner bought
inline constexpr int kSuccess = 5;       // skill, area or banner text bought; service finished
inline constexpr int kCashierAlert = 6;  // the cashier starts serving a shopper

}  // namespace game::sound
