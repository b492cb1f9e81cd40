#pragma once
// The project's own seeded generator and distributions, so a seed gives the same game on every
// platform (the standard distributions differ between libraries).
#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint32_t nextU32();
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int rangeExclusive(int minInclusive, int maxExclusive);
    // Integer in [min, max], both ends included.
    int rangeInclusive(int min, int max);
    // Float in [min, max], both ends reachable.
    float rangeFloat(float min, float max);
    float value01() { return rangeFloat(0.f, 1.f); }

    // The game's shared generator.
    static Random& shared();
    static void seed(uint64_t s) { shared().setSeed(s); }
    static int range(int minInclusive, int maxExclusive) { return shared().rangeExclusive(minInclusive, maxExclusive); }
    static int rangeInclusiveShared(int min, int max) { return shared().rangeInclusive(min, max); }
    static float range(float min, float max) { return shared().rangeFloat(min, max); }
    static float value() { return shared().value01(); }

private:
    uint32_t bounded(uint32_t span);  // uniform in [0, span)
    uint64_t s_[2]{};
};

}  // namespace eng
