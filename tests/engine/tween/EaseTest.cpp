/*
 * Checks the easing curves as pure functions from time to progress. One test runs every listed
 * curve through its end points and a fine sweep, one compares chosen points with values worked out
 * from the formulas, and one makes sure that the overshooting curves really leave the range 0 to
 * 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

using namespace eng;

namespace {
// Kept by hand: a curve added to Ease is swept by the test below only once it is listed here too.
constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,  Ease::OutCubic,
    Ease::InOutCubic,  Ease::InQuart,   Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint,  Ease::OutQuint,
    Ease::InOutQuint,  Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};
}  // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndHasNoJumps) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        // The ends are compared exactly, not approximately, and times outside 0 to 1 must give the
        // end values. A frame that runs past the end therefore still lands on 1.
        EXPECT_EQ(evaluateEase(e, 0.f), 0.f);
        EXPECT_EQ(evaluateEase(e, 1.f), 1.f);
        EXPECT_EQ(evaluateEase(e, -0.5f), 0.f);
        EXPECT_EQ(evaluateEase(e, 2.f), 1.f);
        // No step anywhere, in particular at the seams of the in-out halves and next to the ends.
        float prev = 0;
        for (int i = 1; i <= 1000; ++i) {
            float v = evaluateEase(e, i / 1000.f);
            ASSERT_TRUE(std::isfinite(v));
            // A time step of 0.001 may move the value by less than 0.05. The steepest circular
            // curves come close to that: OutCirc's first step is about sqrt(0.002) = 0.0447.
            ASSERT_LT(std::fabs(v - prev), 0.05f) << "at t=" << i / 1000.f;
            prev = v;
        }
    }
}

TEST(Ease, CurvesMatchPennersFormulas) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The expected values follow from the formulas. OutQuint at 0.5 is 1 - 0.5^5 = 0.96875, and
    // OutBounce at 0.5 is 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.f - std::cos(kPi / 4)},
        {Ease::OutSine, 0.5f, std::sin(kPi / 4)},
        {Ease::InExpo, 0.5f, std::pow(2.f, -5.f)},
        {Ease::OutExpo, 0.5f, 1.f - std::pow(2.f, -5.f)},
        {Ease::InCirc, 0.5f, 1.f - std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.25f, 0.5f * (1.f - std::sqrt(0.75f))},
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::OutBounce, 0.5f, 0.765625f},
        // In-out bounce is built from the in and out halves on the unit range.
        {Ease::InOutBounce, 0.25f, 0.5f * (1.f - 0.765625f)},
        {Ease::InOutBounce, 0.75f, 0.5f + 0.5f * 0.765625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, BackAndElasticOvershoot) {
    // At 0.2 the InBack formula gives 0.04 * (2.70158 * 0.2 - 1.70158), about -0.046. OutBack
    // mirrors this at 0.8, about 1.046.
    EXPECT_LT(evaluateEase(Ease::InBack, 0.2f), 0.f);
    EXPECT_GT(evaluateEase(Ease::OutBack, 0.8f), 1.f);
    // Elastic curves swing back and forth, so the extremes are searched for rather than read at
    // one time. Both starting values lie inside 0 to 1, so only a real sample can make the checks
    // pass.
    float lowest = 1, highest = 0;
    for (int i = 1; i < 100; ++i) {
        lowest = std::min(lowest, evaluateEase(Ease::InElastic, i / 100.f));
        highest = std::max(highest, evaluateEase(Ease::OutElastic, i / 100.f));
    }
    EXPECT_LT(lowest, 0.f);
    EXPECT_GT(highest, 1.f);
}
