#include <gtest/gtest.h>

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
    const IntRange cases[] = {{-50, 49, true}, {0, 100, false}, {2, 6, false}, {0, 1, false},
                              {1, 3, true},    {0, 2, false},   {0, 7, false}, {-3, 3, true}};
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
