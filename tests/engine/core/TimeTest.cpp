#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace eng;

namespace {
struct StepCounter : Behaviour {
    int fixed = 0, updates = 0;
    float fixedDt = 0;
    void fixedUpdate() override {
        ++fixed;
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
    engine.step(5.f);  // a stall
    EXPECT_NEAR(Time::time() - before, Time::kMaxFrameTime, 1e-4f);
    EXPECT_LE(c->fixed, Time::kMaxFixedStepsPerFrame);
}
