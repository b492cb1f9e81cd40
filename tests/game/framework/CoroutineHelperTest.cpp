/*
 * Exercises the static coroutine helper: delays in game time and real time, condition waits,
 * nested sequences, stopping, groups and the pools of reusable wait objects. A typical test starts
 * sequences whose actions append a word to a shared log, runs a counted number of frames and
 * compares the log, so both the moment and the order of the calls are checked. Frame counts are
 * chosen to fall just before and just after a deadline. The pool tests compare the counts before
 * and after, since a wait object is taken when a delay starts and given back when it ends or is
 * stopped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/framework/CoroutineGroup.h"
#include "game/framework/CoroutineHelper.h"
#include "game/framework/CoroutineHelper_Debuger.h"
#include "game/framework/CoroutineRunner.h"

namespace {

constexpr float kFrame = 1 / 60.f;

class CoroutineHelperTest : public ::testing::Test {
  protected:
    eng::Engine engine;
    std::vector<std::string> log;
    void frames(int n) { engine.run(n, kFrame); }
    // Builds an action without running it. The text is copied into it, while the log is reached
    // through the fixture, which has to outlive the action.
    CoroutineHelper::Action note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

int readyCount() {
    return CoroutineHelper::PoolTotalSize();
}

}  // namespace

TEST_F(CoroutineHelperTest, RealTimeDelaysRunWhileTheGameIsFrozenGameTimeDelaysWait) {
    CoroutineHelper::DelayInvoke(note("real"), 3.f, true);
    CoroutineHelper::DelayInvoke(note("game"), 3.f, false);
    // A scale of 0 halts game time only. From here on the frames count for the real-time delay and
    // not for the other.
    eng::Time::setTimeScale(0);
    frames(175);  // 2.92 s
    EXPECT_TRUE(log.empty());
    frames(10);  // 3.08 s of real time
    EXPECT_EQ(log, (std::vector<std::string>{"real"}));
    eng::Time::setTimeScale(1);
    // The 185 frozen frames added nothing, so the game delay starts its 3 s here: 175 frames fall
    // short of it and 10 more pass it.
    frames(175);
    EXPECT_EQ(log.size(), 1u) << "2.92 s of game time is not 3";
    frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(CoroutineHelperTest, DelaysEndingInOneFrameRunInTheOrderTheyExpired) {
    CoroutineHelper::DelayInvoke(note("long"), 1.0f);  // ends at t = 1.0
    engine.run(3, 0.3f);
    CoroutineHelper::DelayInvoke(note("short"), 0.05f);       // ends at t = 0.95
    CoroutineHelper::DelayInvoke(note("real"), 0.02f, true);  // ends 0.28 s before the frame does
    // Three steps have brought the clock to 0.9, and this one takes it to 1.2. All three delays
    // end inside it, at 0.92, 0.95 and 1.0, so the order is by expiry and not by start, which
    // would put the long one first.
    engine.step(0.3f);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "short", "long"}));
}

TEST_F(CoroutineHelperTest, ZeroDelaysAndNextFrameCallsRunOnALaterFrameNeverWithinTheCall) {
    CoroutineHelper::DelayInvoke(note("zero"), 0.f);
    CoroutineHelper::DelayNextFrameInvoke(note("next"));
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"zero", "next"}));
}

TEST_F(CoroutineHelperTest, ConditionWaitsRunTheirActionOnceTheConditionFlips) {
    bool open = false;
    // The two conditions are opposites on purpose: WaitUntil goes on when its condition becomes
    // true, WaitWhile when its condition becomes false, so one change of the variable releases
    // both.
    CoroutineHelper::WaitUntil([&] { return open; }, note("until"));
    CoroutineHelper::WaitWhile([&] { return !open; }, note("while"));
    frames(5);
    EXPECT_TRUE(log.empty());
    open = true;
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"until", "while"}));
    // More frames with the condition still met show that each action runs once and not once per
    // frame.
    frames(5);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), 0);
}

TEST_F(CoroutineHelperTest, The101stDelayMakesANewWaitObjectAndThePoolSettlesBackAt100) {
    auto& pool = CoroutineHelper::Pool_WaitForSeconds();
    ASSERT_EQ(pool.Count(), 100);
    const int before = readyCount();
    const long created = pool.CreatedCount();
    int ran = 0;
    // The first 100 delays empty the pool and the 101st finds nothing ready, so one object is
    // created. When all have ended, 101 come back and only 100 are kept.
    for (int i = 0; i < 101; ++i) CoroutineHelper::DelayInvoke([&] { ++ran; }, 0.1f);
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(pool.CreatedCount(), created + 1);
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), 101);
    // Ten frames are about 0.167 s, past the 0.1 s delay.
    frames(10);
    EXPECT_EQ(ran, 101);
    EXPECT_EQ(pool.Count(), 100) << "the spare beyond 100 is dropped";
    EXPECT_EQ(readyCount(), before);
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), 0);

    for (int i = 0; i < 50; ++i) CoroutineHelper::DelayInvoke(nullptr, 0.05f);  // an absent action is skipped
    frames(10);
    EXPECT_EQ(pool.CreatedCount(), created + 1) << "steady state makes no new wait objects";
}

TEST_F(CoroutineHelperTest, StoppingADelayDropsItsActionAndReturnsItsWaitObject) {
    // Real-time waits have a pool of their own, so a delay started with true has to be counted
    // here and not in the game-time pool.
    auto& pool = CoroutineHelper::Pool_WaitForSecondsRealtime();
    const int ready = pool.Count();
    eng::CoroutineHandle h = CoroutineHelper::DelayInvoke(note("stopped"), 0.5f, true);
    ASSERT_TRUE(h);
    EXPECT_EQ(pool.Count(), ready - 1);
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), 1);
    CoroutineHelper::StopCoroutine(h);
    // The wait object is back and the count is down without a frame in between: stopping does its
    // clean-up within the call.
    EXPECT_EQ(pool.Count(), ready);
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), 0);
    // One second of frames, twice the length of the delay, so an action that had survived the stop
    // would have run.
    frames(60);
    EXPECT_TRUE(log.empty());
    CoroutineHelper::StopCoroutine(h);  // already gone: the count must not go below the truth
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), 0);
}

TEST_F(CoroutineHelperTest, HelperSequencesLiveOnOnePersistentRunnerAcrossSceneLoads) {
    engine.registerScene("Other", [] { eng::GameObject::create("scenery"); });
    // The delay starts before the scene load and ends after it: 0.2 s are 12 of the 20 frames run
    // below. Its action can run only if the runner that carries it is kept.
    CoroutineHelper::DelayInvoke(note("after load"), 0.2f);
    CoroutineRunner* runner = CoroutineHelper::Runner();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->gameObject().name(), "[CoroutineRunner]");
    EXPECT_EQ(eng::GameObject::find("[CoroutineRunner]"), &runner->gameObject());
    ASSERT_TRUE(engine.loadSceneNow("Other"));
    EXPECT_EQ(CoroutineHelper::Runner(), runner) << "created once, survives the load";
    frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"after load"}));
}

TEST_F(CoroutineHelperTest, NestedWaitsInsideAStartedSequenceAreHonoured) {
    auto inner = [this]() -> eng::Coroutine {
        co_await eng::WaitForSeconds{0.24f};
        log.push_back("inner");
    };
    // A coroutine lambda reads its captures from the lambda object, not from a copy in its frame.
    // Both lambdas are named locals for that reason; a temporary would be gone by the first
    // resume.
    auto outer = [this, inner]() -> eng::Coroutine {
        co_await inner();
        co_await eng::NextFrame{};
        log.push_back("outer");
    };
    CoroutineHelper::StartCoroutine(outer());
    // 0.24 s are 14.4 frames, so nothing may happen at frame 14 and the inner part ends at frame
    // 15. The outer one then waits one more frame and ends at 16.
    frames(14);
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(CoroutineHelperTest, AGroupStopsItsOwnSequencesOnly) {
    auto group = CoroutineHelper::Factory().CreateCoroutineGroup(4);
    group->DelayInvoke(note("g1"), 0.1f);
    // The condition is true from the start, but no frame runs before the group is stopped, so g2
    // must not appear in the log.
    group->WaitUntil([] { return true; }, note("g2"));
    eng::CoroutineHandle kept = group->DelayNextFrameInvoke(note("g3"));
    CoroutineHelper::DelayInvoke(note("outside"), 0.1f);
    // The delay started directly on the helper is not part of the group, so the count is 3 and not
    // 4.
    EXPECT_EQ(group->CoroutineCount(), 3);
    group->StopCoroutine(kept);
    EXPECT_EQ(group->CoroutineCount(), 2);
    group->StopAllCoroutines();
    EXPECT_EQ(group->CoroutineCount(), 0);
    frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"outside"}));
}

TEST_F(CoroutineHelperTest, TheDiagnosticLabelsShowTheCountAndThePoolSize) {
    auto* debug = eng::GameObject::create("Debug")->addComponent<CoroutineHelper_Debuger>();
    CoroutineHelper::DelayInvoke(nullptr, 1.f);
    frames(1);
    // The labels are checked for null after the first frame and before their text is read.
    ASSERT_TRUE(debug->coroutineCountLabel && debug->poolTotalSizeLabel);
    EXPECT_EQ(debug->coroutineCountLabel->text(), "Coroutine Count: 1");
    EXPECT_EQ(debug->poolTotalSizeLabel->text(), "Pool Total Size: " + std::to_string(readyCount()));
    // With the frame above this makes 71 frames, about 1.18 s, so the one-second delay has ended
    // and the label has to follow the count down to 0.
    frames(70);
    EXPECT_EQ(debug->coroutineCountLabel->text(), "Coroutine Count: 0");
}
