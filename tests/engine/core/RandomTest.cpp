#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Random.h"

using eng::Random;

namespace {
struct IntRange {
    int lo, hi;
    bool inclusive;
};
}  // namespace

// The game's integer ranges: "from a to b" includes both ends, "[a, b)" excludes the upper one.
TEST(Random, IntegerRangesHitTheirEndsAndNeverTheExcludedOne) {
    const IntRange cases[] = {
        // Small ranges at the edges of the forms.
        {0, 1, false},
        {1, 3, true},
        {0, 2, false},
        {0, 7, false},
        {-3, 3, true},
        // Every range the game draws: hit sounds, the bow's push and spin, miss rolls, coin counts,
        // deflected arrows, plank and rope pushes, coin tosses, gift rolls, the wheel.
        {0, 9, true},
        {-50, 49, true},
        {50, 99, true},
        {-10, 9, true},
        {0, 99, true},
        {2, 7, true},
        {610, 699, true},
        {250, 349, true},
        {-200, -121, true},
        {-700, -611, true},
        {120, 199, true},
        {20, 49, true},
        {-2000, -1001, true},
        {1000, 1999, true},
        {50, 199, true},
        {-200, -51, true},
        {100, 299, true},
        {0, 3, true},
        {0, 100, false},
        {0, 4, false},
        {2, 6, false}};
    Random rng(1234);
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            int v = c.inclusive ? rng.rangeInclusive(c.lo, c.hi) : rng.rangeExclusive(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            if (c.inclusive) {
                ASSERT_LE(v, c.hi);
            } else {
                ASSERT_LT(v, c.hi);
            }
            seen.insert(v);
        }
        int top = c.inclusive ? c.hi : c.hi - 1;
        EXPECT_TRUE(seen.count(c.lo)) << c.lo << ".." << c.hi;
        EXPECT_TRUE(seen.count(top)) << c.lo << ".." << c.hi;
        EXPECT_EQ(static_cast<int>(seen.size()), top - c.lo + 1);
    }
}

TEST(Random, FloatRangesIncludeBothEndsAndSeedsRepeat) {
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.nextU32(), b.nextU32());
    Random rng(99);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 200000; ++i) {
        float v = rng.rangeFloat(-0.5f, 0.5f);
        ASSERT_GE(v, -0.5f);
        ASSERT_LE(v, 0.5f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, -0.499f);
    EXPECT_GT(hi, 0.499f);
    EXPECT_EQ(rng.rangeExclusive(5, 5), 5) << "an empty range gives its lower end";
}

// The game's float draws: both ends are in range and the whole span is covered.
TEST(Random, FloatRangesOfTheGameStayInsideAndSpanTheirWidth) {
    const float cases[][2] = {{0.5f, 2.2f}, {-2.5f, 2.5f}, {4.0f, 6.5f}, {12, 22}, {20, 50}, {0, 1}};
    Random rng(4242);
    for (const auto& c : cases) {
        float lo = c[1], hi = c[0];
        for (int i = 0; i < 50000; ++i) {
            float v = rng.rangeFloat(c[0], c[1]);
            ASSERT_GE(v, c[0]);
            ASSERT_LE(v, c[1]);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        float width = c[1] - c[0];
        EXPECT_LT(lo - c[0], width * 1e-3f) << c[0] << ".." << c[1];
        EXPECT_LT(c[1] - hi, width * 1e-3f) << c[0] << ".." << c[1];
    }
}
