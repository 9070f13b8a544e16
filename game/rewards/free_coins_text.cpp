/*
 * Turns a number of seconds into the Indonesian countdown and limit messages of the free-coins
 * offer.
 */
#include "game/rewards/free_coins_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/text.h"

namespace game::freecoins {

std::string remainingTime(float seconds) {
  const float t = std::max(0.0f, seconds);
  const long long hours = static_cast<long long>(std::floor(t / 3600.0f));
  // 3725.9 s gives 1 hour, then 125.9 / 60 = 2 minutes and 5 whole seconds: 01h:02m:05s. Hours do
  // not wrap at 24.
  const long long minutes = static_cast<long long>(std::floor(std::fmod(t, 3600.0f) / 60.0f));
  const long long secs = static_cast<long long>(std::floor(std::fmod(t, 60.0f)));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "Gratis Dalam %02lldh:%02lldm:%02llds", hours, minutes, secs);
  return buffer;
}

std::string limitLine(float seconds) {
  return "Anda telah mencapai batas klaim. Harap tunggu " + engine::text::fromFloat(seconds) +
         " detik untuk klaim berikutnya.";
}

}  // namespace game::freecoins
