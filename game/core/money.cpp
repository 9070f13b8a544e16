#include "game/core/money.h"

#include <climits>

namespace game::money {

int saturatingAdd(int balance, int amount) {
  const long long sum = static_cast<long long>(balance) + amount;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

}  // namespace game::money
