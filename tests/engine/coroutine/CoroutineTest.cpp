/*
 * Checks when coroutines resume, in what order, and what drops them. Runner's coroutines append a
 * word to its log at each stage, and the tests advance the engine by a counted number of frames
 * and compare the log. The frame counts are chosen to fall just before or just after a wait's end,
 * so changing a wait or a frame length means working them out again. The scheduler's running count
 * and the frame pool's live count show that finished or dropped coroutines leave nothing behind.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/coroutine/CoroutineScheduler.h"

using namespace eng;

namespace {

struct Runner : Behaviour {
    std::vector<std::string> log;

    Coroutine waitGame(float s) {
        co_await WaitForSeconds{s};
        log.push_back("game");
    }
    Coroutine waitReal(float s) {
        co_await WaitForSecondsRealtime{s};
        log.push_back("real");
    }
    Coroutine inner() {
        log.push_back("inner.begin");
        co_await NextFrame{};
        log.push_back("inner.end");
    }
    Coroutine outer() {
        log.push_back("outer.begin");
        co_await inner();
        log.push_back("outer.after");
        co_await WaitForSeconds{0.5f};
        log.push_back("outer.end");
    }
    Coroutine stopsItself() {
        log.push_back("a");
        co_await NextFrame{};
        // The coroutine is still executing here, so its frame has to stay alive until the next
        // co_await; "b" is therefore logged and "never" is not.
        gameObject().setActive(false);  // drops this very coroutine
        log.push_back("b");
        co_await NextFrame{};
        log.push_back("never");
    }
};

struct CountingYield : CustomYieldInstruction {
    int left = 3;
    // Starting at 3, the polls see 2, 1 and 0, so the third one ends the wait.
    bool keepWaiting() override { return --left > 0; }
};

class CoroutineTest : public ::testing::Test {
  protected:
    Engine engine;
    // Declared after engine because members are initialized in order and the object needs a
    // running engine.
    Runner* runner = GameObject::create("runner")->addComponent<Runner>();
    void frames(int n) { engine.run(n, 1 / 60.f); }
};

}  // namespace

TEST_F(CoroutineTest, GameTimeWaitStopsAtTimeScaleZeroRealTimeDoesNot) {
    runner->startCoroutine(runner->waitGame(3));
    runner->startCoroutine(runner->waitReal(3));
    Time::setTimeScale(0);
    frames(200);  // 3.33 s of real time
    EXPECT_EQ(runner->log, (std::vector<std::string>{"real"}));
    Time::setTimeScale(1);
    // 170 frames leave the game clock short of 3 s; the 15 after them bring it to 185 / 60, about
    // 3.08 s.
    frames(170);
    EXPECT_EQ(runner->log.size(), 1u) << "2.83 s of game time is not 3";
    frames(15);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(CoroutineTest, DelaysEndingInOneFrameResumeInTheOrderTheyExpired) {
    auto delay = [](Runner* r, float s, const char* tag) -> Coroutine {
        co_await WaitForSeconds{s};
        r->log.push_back(tag);
    };
    runner->startCoroutine(delay(runner, 1.0f, "long"));  // ends at t = 1.0
    // Three frames bring the clock to 0.9 s, and the step after the second start takes it to 1.2
    // s, past both 0.95 and 1.0. Resuming in starting order would log "long" first.
    engine.run(3, 0.3f);
    runner->startCoroutine(delay(runner, 0.05f, "short"));  // ends at t = 0.95
    engine.step(0.3f);                                      // one frame passes both
    EXPECT_EQ(runner->log, (std::vector<std::string>{"short", "long"}));
}

TEST_F(CoroutineTest, ZeroDelayNeverRunsWithinTheStartingCall) {
    runner->startCoroutine(runner->waitGame(0));
    EXPECT_TRUE(runner->log.empty());
    frames(1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"game"}));
}

TEST_F(CoroutineTest, DeactivatingTheOwnerDropsPendingWaits) {
    runner->startCoroutine(runner->waitGame(0.1f));
    runner->gameObject().setActive(false);
    // Reactivating before any frame has run shows that the wait is dropped at once and does not
    // come back with the object.
    runner->gameObject().setActive(true);
    frames(30);
    EXPECT_TRUE(runner->log.empty());
    EXPECT_EQ(engine.system<CoroutineScheduler>().runningCount(), 0u);
}

// An object coroutine outlives its component being disabled, not its object being deactivated.
TEST_F(CoroutineTest, ObjectCoroutinesSurviveADisabledComponentButNotTheObject) {
    runner->startCoroutine(runner->waitGame(0.1f));
    runner->startObjectCoroutine(runner->waitReal(0.1f));
    runner->setEnabled(false);
    // The single "game" logged below comes from this wait; the one started before the component
    // was disabled is dropped.
    EXPECT_TRUE(runner->startObjectCoroutine(runner->waitGame(0.1f))) << "the object is active";
    EXPECT_FALSE(runner->startCoroutine(runner->waitGame(0.1f))) << "the component is not";
    frames(12);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"real", "game"}));

    runner->startObjectCoroutine(runner->waitGame(0.1f));
    runner->gameObject().setActive(false);
    runner->gameObject().setActive(true);
    frames(12);
    EXPECT_EQ(runner->log.size(), 2u);
    EXPECT_EQ(engine.system<CoroutineScheduler>().runningCount(), 0u);
}

TEST_F(CoroutineTest, NestedCoroutinesRunAtOnceAndResumeTheirParent) {
    runner->startCoroutine(runner->outer());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"outer.begin", "inner.begin"}));
    // In this frame inner finishes and outer carries on at once to its 0.5 s wait. The 29 frames
    // that follow cover 0.483 s of it, and two more reach 0.517 s.
    frames(1);
    EXPECT_EQ(runner->log.back(), "outer.after");
    frames(29);
    EXPECT_EQ(runner->log.back(), "outer.after");
    frames(2);
    EXPECT_EQ(runner->log.back(), "outer.end");
}

TEST_F(CoroutineTest, CoroutineStoppedFromInsideItselfEndsAfterItSuspends) {
    runner->startCoroutine(runner->stopsItself());
    frames(5);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(engine.system<CoroutineScheduler>().runningCount(), 0u);
}

TEST_F(CoroutineTest, CustomWaitObjectsAndUntilConditions) {
    CountingYield y;
    bool flag = false;
    // The yield object and the flag are held by reference, so they must outlive the coroutine,
    // which finishes before this test returns.
    auto body = [](Runner* r, CountingYield& yield, bool& f) -> Coroutine {
        co_await yield;
        r->log.push_back("custom");
        co_await WaitUntil{[&f] { return f; }};
        r->log.push_back("until");
    };
    runner->startCoroutine(body(runner, y, flag));
    frames(2);
    EXPECT_TRUE(runner->log.empty());
    frames(1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"custom"}));
    frames(3);
    flag = true;
    frames(1);
    EXPECT_EQ(runner->log.back(), "until");
}

TEST_F(CoroutineTest, FramesComeFromThePoolOnceWarm) {
    // A warm-up batch. Each 0.01 s wait is shorter than one frame, so three frames finish it
    // before the live count is taken.
    for (int i = 0; i < 10; ++i) runner->startCoroutine(runner->waitGame(0.01f));
    frames(3);
    size_t live = CoroutineFramePool::liveFrames();
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 10; ++i) runner->startCoroutine(runner->waitGame(0.01f));
        frames(3);
    }
    EXPECT_EQ(CoroutineFramePool::liveFrames(), live) << "every finished frame is returned";
}
