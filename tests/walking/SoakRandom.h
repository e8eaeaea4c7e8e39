#pragma once

#include <cstdint>

// The soak's dice: splitmix64, the same numbers on every compiler and
// library, so that a seed printed by one build replays in another.
class SoakRandom {
public:
    explicit SoakRandom(uint64_t seed) : state(seed) {}

    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1 (0 for n <= 0).
    int Below(int n) { return n <= 0 ? 0 : int(Next() % uint64_t(n)); }
    // lo .. hi, both included.
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    // True with a chance of percent in a hundred.
    bool Chance(int percent) { return Below(100) < percent; }

private:
    uint64_t state;
};
