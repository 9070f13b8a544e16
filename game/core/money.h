#pragma once
// Balance arithmetic and reading shared by every writer of "PlayerMoney": the balance is a
// 32-bit int that never wraps and never goes below 0 (a wrapped or negative balance would be
// saved as a debt the player can never pay off).
namespace game::money {

// balance + amount, held inside 0 ... the largest int; a negative balance counts as 0.
int saturatingAdd(int balance, int amount);

// The stored "PlayerMoney", `fallback` when absent; a negative stored value (or fallback)
// reads as 0, and the store warns once naming the key.
int storedBalance(int fallback);

}  // namespace game::money
