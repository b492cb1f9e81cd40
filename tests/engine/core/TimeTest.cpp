/*
 * Steps an Engine by hand with fixed frame lengths and compares the game clock with the fixed-step
 * clock. Small behaviours record what they see inside the engine's callbacks, and the tests read
 * those fields once run or step has returned. Time scale, a long stall and a coroutine wait begun
 * in a fixed step after hours of play are covered.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/coroutine/Coroutine.h"

using namespace eng;

namespace {
struct StepCounter : Behaviour {
    int fixed = 0, updates = 0;
    float fixedDt = 0;
    void fixedUpdate() override {
        ++fixed;
        // Read here because deltaTime() inside a fixed step is the step length, 0.02 s, not the
        // frame's 1/60 s.
        fixedDt = Time::deltaTime();
    }
    void update() override { ++updates; }
};
}  // namespace

TEST(Time, FixedStepsFollowScaledTimeAndAStallIsCapped) {
    Engine engine;
    auto* c = GameObject::create("c")->addComponent<StepCounter>();
    engine.run(60, 1 / 60.f);
    EXPECT_NEAR(c->fixed, 50, 1) << "one second of frames gives fifty 0.02 s steps";
    EXPECT_FLOAT_EQ(c->fixedDt, 0.02f);
    EXPECT_NEAR(Time::time(), 1.f, 1e-3f);

    c->fixed = 0;
    Time::setTimeScale(0);
    engine.run(30, 1 / 60.f);
    EXPECT_EQ(c->fixed, 0) << "time scale 0 stops physics";
    EXPECT_EQ(Time::deltaTime(), 0.f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1 / 60.f, 1e-6f);

    Time::setTimeScale(1);
    float before = Time::time();
    // Uncapped, 5 s would hold 250 steps of 0.02 s. The counter is still 0 after the paused
    // frames, so it counts this frame alone.
    engine.step(5.f);  // a stall
    EXPECT_NEAR(Time::time() - before, Time::kMaxFrameTime, 1e-4f);
    EXPECT_LE(c->fixed, Time::kMaxFixedStepsPerFrame);
}

namespace {
// Starts a one-second game-time wait from inside a fixed step, as a physics callback does.
struct FixedStepDelay : Behaviour {
    bool start = false;
    float startedAt = -1, endedAt = -1;
    void fixedUpdate() override {
        if (!start) return;
        // Cleared first, or the next fixed step would start a second wait and overwrite startedAt.
        start = false;
        startedAt = Time::time();
        // The component goes in as a parameter because parameters are copied into the coroutine
        // frame, while captures would die with the temporary lambda.
        startCoroutine([](Ref<FixedStepDelay> self) -> Coroutine {
            const WaitForSeconds second{1.f};
            co_await second;
            if (FixedStepDelay* d = self.get()) d->endedAt = Time::time();
        }(this));
    }
};
}  // namespace

TEST(Time, FrameAndFixedTimeAgreeAfterHoursOfPlaySoAWaitBegunInAFixedStepIsNotLate) {
    Engine engine;
    auto* d = GameObject::create("d")->addComponent<FixedStepDelay>();
    // An hour and a quarter of 1/60 s frames: the clocks' sums of 1/60 and of 0.02 s.
    engine.run(75 * 60 * 60, 1 / 60.f);
    EXPECT_NEAR(Time::time(), 4500.f, 0.05f);
    EXPECT_NEAR(Time::fixedTime(), Time::time(), 0.03f) << "at most one fixed step apart";
    d->start = true;
    for (int i = 0; i < 20 * 60 && d->endedAt < 0; ++i) engine.step(1 / 60.f);
    ASSERT_GE(d->startedAt, 0.f);
    ASSERT_GE(d->endedAt, 0.f) << "the wait never ended within 20 s";
    EXPECT_NEAR(d->endedAt - d->startedAt, 1.f, 0.05f);
}
