/*
 * Tests a pool that runs a fixed number of sequences at once and queues the rest. Starting a
 * sequence gives back an identifier and tells whether it got a slot or has to wait; the identifier
 * is then used to stop it, either softly or at once. The sequences write numbered steps to a
 * shared log, one per frame, so counting a name's entries shows how long it ran and whether it ran
 * at all. The tests also cover identifier wrap-around, a sequence that stops itself, waits nested
 * inside a slot and starting outside a full pool.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/framework/CoroutineHelper.h"
#include "game/framework/CoroutinePool.h"

namespace {

// The lowest value is the first identifier a new pool hands out. Both limits are needed for the
// wrap-around cases.
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

class CoroutinePoolTest : public ::testing::Test {
  protected:
    eng::Engine engine;
    std::vector<std::string> log;
    // Declared last and so destroyed first, while the log and the engine that its sequences use
    // still exist.
    std::unique_ptr<CoroutinePool> pool;

    // Two slots are enough for two sequences to run side by side and for the third to queue.
    void SetUp() override { pool = makePool(2); }
    std::unique_ptr<CoroutinePool> makePool(int slots) {
        auto p = CoroutineHelper::Factory().CreateCoroutinePool(slots, 8);
        p->Initialization();
        return p;
    }
    void frames(int n) { engine.run(n, 1 / 60.f); }

    // Writes "<name><i>" at each of its steps, one step per frame.
    eng::Coroutine steps(std::string name, int count) {
        // Each step is written before the wait, so the sequence is still alive after its last one
        // and ends on the next resume: steps("a", 1) writes a0 and holds its slot until a frame
        // later. The name is taken by value because the coroutine outlives the call.
        for (int i = 0; i < count; ++i) {
            log.push_back(name + std::to_string(i));
            co_await eng::NextFrame{};
        }
    }
    // Counts the entries that begin with the name. Names used in one test must therefore not be
    // the beginning of one another, or their steps are added together.
    int stepsOf(const std::string& name) const {
        int n = 0;
        for (const std::string& s : log) n += s.rfind(name, 0) == 0;
        return n;
    }
};

}  // namespace

TEST_F(CoroutinePoolTest, AThirdSequenceQueuesAndTakesTheFirstFreedSlotWithItsOwnIdentifier) {
    CoroutineExecuteResult a = pool->StartCoroutine(steps("a", 1));
    CoroutineExecuteResult b = pool->StartCoroutine(steps("b", 50));
    CoroutineExecuteResult c = pool->StartCoroutine(steps("c", 50));
    EXPECT_EQ(a.ExecuteResult, ExecuteResultEnum::ImmediateExecute);
    EXPECT_EQ(b.ExecuteResult, ExecuteResultEnum::ImmediateExecute);
    EXPECT_EQ(c.ExecuteResult, ExecuteResultEnum::QueueWait);
    EXPECT_EQ(a.CoroutineID, kMin);
    EXPECT_EQ(b.CoroutineID, kMin + 1);
    // The queued sequence has its identifier already, so it can be stopped before it has ever run.
    EXPECT_EQ(c.CoroutineID, kMin + 2);
    EXPECT_EQ(pool->CoroutineWaitQueueCount(), 1);
    EXPECT_EQ(pool->GetRuningCoroutineCount(), 2);
    EXPECT_FALSE(pool->HasCoroutineIdle());

    frames(3);
    EXPECT_EQ(pool->CoroutineWaitQueueCount(), 0) << "a ended and c took its slot";
    EXPECT_GT(stepsOf("c"), 0);
    const int cSteps = stepsOf("c");
    // The soft stop only marks the sequence. It takes one more step, then its slot is free, which
    // is why the count below is cSteps + 1.
    EXPECT_TRUE(pool->StopCoroutine(c.CoroutineID));
    frames(5);
    EXPECT_EQ(stepsOf("c"), cSteps + 1) << "an abort takes effect after the next step";
    EXPECT_EQ(pool->GetRuningCoroutineCount(), 1);
    EXPECT_FALSE(pool->StopCoroutine(c.CoroutineID)) << "c is gone";
    EXPECT_TRUE(pool->StopCoroutine(b.CoroutineID));
}

TEST_F(CoroutinePoolTest, UnknownIdentifiersAreRefusedAndQueuedOnesAreRemoved) {
    EXPECT_FALSE(pool->StopCoroutine(12345));
    pool->StartCoroutine(steps("a", 50));
    pool->StartCoroutine(steps("b", 50));
    CoroutineExecuteResult q = pool->StartCoroutine(steps("q", 5));
    // A sequence that is still queued is taken out on the spot; it has no step to finish, and its
    // count stays at 0.
    EXPECT_TRUE(pool->StopCoroutine(q.CoroutineID));
    EXPECT_EQ(pool->CoroutineWaitQueueCount(), 0);
    pool->ImmediateStopCoroutine(12345);  // unknown: nothing happens
    frames(3);
    EXPECT_EQ(stepsOf("q"), 0);
}

TEST_F(CoroutinePoolTest, IdentifiersWrapFromTwoToTheSixtyThreeMinusTwoToMinusTwoToTheSixtyThreePlusOne) {
    struct Case {
        int64_t next;
        std::vector<int64_t> handedOut;
    };
    // Counting up goes from kMax - 1 straight to kMin + 1, so the wrap leaves out both kMax and
    // kMin. A pool set to kMin still hands it out first, as the second row shows. The third row
    // crosses zero without a gap.
    for (const Case& c : {Case{kMax - 2, {kMax - 2, kMax - 1, kMin + 1, kMin + 2}},
                          Case{kMin, {kMin, kMin + 1, kMin + 2, kMin + 3}}, Case{-1, {-1, 0, 1, 2}}}) {
        auto p = CoroutineHelper::Factory().CreateCoroutinePool(1, 4);
        p->Initialization();
        p->SetNextCoroutineID(c.next);
        std::vector<int64_t> ids;
        // With one slot, the first sequence runs and the other three queue, yet each gets the next
        // number at once.
        for (int i = 0; i < 4; ++i) ids.push_back(p->StartCoroutine(steps("x", 1)).CoroutineID);
        EXPECT_EQ(ids, c.handedOut) << "from " << c.next;
    }
}

TEST_F(CoroutinePoolTest, ImmediateStopEndsTheSequenceAtOnceAndTheSlotServesTheQueue) {
    CoroutineExecuteResult a = pool->StartCoroutine(steps("a", 50));
    pool->StartCoroutine(steps("b", 50));
    pool->StartCoroutine(steps("q", 50));
    frames(2);
    const int aSteps = stepsOf("a");
    pool->ImmediateStopCoroutine(a.CoroutineID);
    // No frame has run since the stop: the queued sequence is moved into the slot inside the call
    // itself.
    EXPECT_EQ(pool->CoroutineWaitQueueCount(), 0) << "the freed slot takes the queued sequence";
    EXPECT_EQ(pool->GetRuningCoroutineCount(), 2);
    frames(3);
    EXPECT_EQ(stepsOf("a"), aSteps) << "no step after an immediate stop";
    // One step for each of the three frames. A step taken already during the stop call would make
    // it four.
    EXPECT_EQ(stepsOf("q"), 3);
}

TEST_F(CoroutinePoolTest, ASequenceMayStopItsOwnSlotFromInside) {
    // Notes when the sequence's frame is destroyed: never while the sequence is still running.
    struct FrameWatch {
        std::vector<std::string>* log;
        ~FrameWatch() { log->push_back("frame gone"); }
    };
    // Captured by reference and filled in only after StartCoroutine returns. That works because
    // the sequence reads it after its first wait, not in its first step.
    int64_t selfId = 0;
    auto selfStopper = [&]() -> eng::Coroutine {
        FrameWatch watch{&log};
        log.push_back("s0");
        co_await eng::NextFrame{};
        pool->ImmediateStopCoroutine(selfId);
        log.push_back("s1");  // runs on until its next wait, as a stopped sequence does
        co_await eng::NextFrame{};
        log.push_back("never");
    };
    selfId = pool->StartCoroutine(selfStopper()).CoroutineID;
    frames(5);
    // The entry from the destructor comes after s1, which shows that the frame was kept until the
    // sequence reached its next wait and was destroyed there, before it could resume.
    EXPECT_EQ(log, (std::vector<std::string>{"s0", "s1", "frame gone"}));
    EXPECT_EQ(pool->GetRuningCoroutineCount(), 0);
    // Two sequences are started so that both slots are needed, including the one that was stopped
    // from inside.
    pool->StartCoroutine(steps("next", 2));
    pool->StartCoroutine(steps("other", 2));
    frames(4);
    EXPECT_EQ(stepsOf("next"), 2) << "the restarted slot runs new work";
    EXPECT_EQ(stepsOf("other"), 2);
}

TEST_F(CoroutinePoolTest, StopAllRestartsEverySlotAndEmptiesTheQueue) {
    pool->StartCoroutine(steps("a", 50));
    pool->StartCoroutine(steps("b", 50));
    pool->StartCoroutine(steps("q", 50));
    frames(1);
    // Clearing the log here means that any entry found after the stop was written by a sequence
    // that should have ended.
    log.clear();
    pool->ImmediateStopAllCoroutines();
    EXPECT_EQ(pool->GetRuningCoroutineCount(), 0);
    EXPECT_EQ(pool->CoroutineWaitQueueCount(), 0);
    frames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(pool->StartCoroutine(steps("n", 1)).ExecuteResult, ExecuteResultEnum::ImmediateExecute);
    frames(2);
    EXPECT_EQ(stepsOf("n"), 1);
}

TEST_F(CoroutinePoolTest, SlotsHandOnTheWaitsOfTheirSequences) {
    auto nested = [this]() -> eng::Coroutine {
        co_await eng::WaitForSeconds{0.5f};
        log.push_back("half");
    };
    auto timed = [this, nested]() -> eng::Coroutine {
        co_await nested();  // a nested sequence runs to its end inside the slot
        co_await eng::WaitForSecondsRealtime{0.25f};
        log.push_back("quarter");
    };
    pool->StartCoroutine(timed());
    // 29 frames are about 0.48 s, short of the half second, and 3 more take it past 0.5 s. The
    // real-time wait starts only then, and its 0.25 s are 15 frames.
    frames(29);
    EXPECT_TRUE(log.empty());
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"half"}));
    EXPECT_EQ(pool->GetRuningCoroutineCount(), 1) << "the outer sequence still holds its slot";
    eng::Time::setTimeScale(0);  // the real-time wait does not care
    frames(16);
    EXPECT_EQ(log, (std::vector<std::string>{"half", "quarter"}));
}

TEST_F(CoroutinePoolTest, TryStartRunsOutsideThePoolWhenEverySlotIsBusy) {
    pool->StartCoroutine(steps("a", 50));
    pool->StartCoroutine(steps("b", 50));
    // With both slots taken, the sequence neither queues nor raises the running count, yet it
    // completes its three steps.
    pool->TryStartCoroutineInPool(steps("t", 3));
    EXPECT_EQ(pool->CoroutineWaitQueueCount(), 0);
    EXPECT_EQ(pool->GetRuningCoroutineCount(), 2);
    frames(5);
    EXPECT_EQ(stepsOf("t"), 3);
}
