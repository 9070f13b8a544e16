#include "engine/core/random.h"

namespace engine {

int Random::range(int a, int b) {
  if (b <= a) return a;
  // Built by hand rather than with std::uniform_int_distribution so the sequence is the
  // same with every standard library.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = gen_(); while (r >= limit);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 so both ends can come up.
  return static_cast<float>(gen_() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float a, float b) { return a + (b - a) * value(); }

}  // namespace engine
