#pragma once
// Seedable uniform draws with our own mapping, so a seed gives the same draws with every standard library.
#include <cstdint>

namespace engine {

class Random {
  public:
    static void InitState(uint64_t seed);
    // Integer range: min included, max excluded; returns min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Float range: both ends included.
    static float Range(float min, float max);
    static float Value();  // 0..1 inclusive
    static uint64_t NextBits();
};

}  // namespace engine
