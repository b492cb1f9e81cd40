/*
 * Turns one 64-bit seed into a two-word state, steps that state for each 32-bit draw, and maps
 * draws onto integer and float ranges. The results after a seed depend on the order and number of
 * calls, and bounded may take more than one draw.
 */
#include "engine/core/Random.h"

namespace eng {
namespace {
// Advances x through the reference, so two calls in a row give different words.
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::setSeed(uint64_t seed) {
    s_[0] = splitmix(seed);
    s_[1] = splitmix(seed);
    // An all-zero state would only ever produce zeros.
    if (s_[0] == 0 && s_[1] == 0) s_[1] = 1;
}

// xoroshiro128+; the high 32 bits are the well-mixed ones.
uint32_t Random::nextU32() {
    uint64_t s0 = s_[0], s1 = s_[1];
    uint64_t result = s0 + s1;
    s1 ^= s0;
    s_[0] = rotl(s0, 24) ^ s1 ^ (s1 << 16);
    s_[1] = rotl(s1, 37);
    return static_cast<uint32_t>(result >> 32);
}

uint32_t Random::bounded(uint32_t span) {
    // Lemire's multiply-and-reject: unbiased without division in the common case.
    uint64_t m = static_cast<uint64_t>(nextU32()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, the count of surplus low values to redraw: for span 6 it is 4, so
        // low values 0 to 3 are rejected.
        uint32_t threshold = static_cast<uint32_t>(-span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(nextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

int Random::rangeExclusive(int minInclusive, int maxExclusive) {
    // An empty range returns without a draw, leaving the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the difference of two ints can overflow an int.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + bounded(span));
}

int Random::rangeInclusive(int min, int max) {
    if (max < min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
    // The full int range has 2^32 values, too many for a 32-bit span, so a raw draw serves
    // directly.
    if (span > 0xFFFFFFFFull) return static_cast<int>(nextU32());
    return static_cast<int>(static_cast<int64_t>(min) + bounded(static_cast<uint32_t>(span)));
}

float Random::rangeFloat(float min, float max) {
    // Dividing by 2^32 - 1 makes both 0 and 1 reachable.
    double u = static_cast<double>(nextU32()) / 4294967295.0;
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

Random& Random::shared() {
    static Random r;
    return r;
}

}  // namespace eng
