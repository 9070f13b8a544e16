/*
 * Clamped coin arithmetic, and a clamped read of the stored coins.
 */
#include "game/core/money.h"

#include <algorithm>
#include <climits>

#include "engine/prefs/prefs.h"
#include "game/core/keys.h"

namespace game::money {

int saturatingAdd(int balance, int amount) {
  // Widened before adding: INT_MAX + 1 would overflow an int, while -5 + 3 gives 3.
  const long long sum = static_cast<long long>(std::max(balance, 0)) + amount;
  return static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}

int storedBalance(int fallback) { return engine::Prefs::getIntAtLeast(keys::PlayerMoney, 0, fallback); }

}  // namespace game::money
