#pragma once
// The seedable random source. The two draws the game uses: an int in [a, b) and a float
// in [0, 1].
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  // An int from a inclusive to b exclusive; a when b <= a.
  int range(int a, int b);
  // A float from a to b inclusive.
  float range(float a, float b);
  // A float in [0, 1].
  float value();

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
