// The main-thread queue: each frame runs what was queued before it, in order, and a steady flow of
// small actions (native answers, one a frame or a burst) allocates nothing once the queue has grown.
#include "engine/core/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/HeapCounter.h"

using eng::MainThreadDispatcher;

namespace {

std::vector<int> ran;

TEST(MainThreadDispatcher, AFrameRunsWhatWasQueuedBeforeItAndLeavesTheRestForTheNext) {
    eng::Engine engine;
    ran.clear();
    MainThreadDispatcher::enqueue([] { ran.push_back(1); });
    MainThreadDispatcher::enqueue([] {
        ran.push_back(2);
        MainThreadDispatcher::enqueue([] { ran.push_back(4); });
    });
    MainThreadDispatcher::enqueue([] { ran.push_back(3); });
    EXPECT_EQ(MainThreadDispatcher::pending(), 3u);
    engine.step(1 / 60.f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(MainThreadDispatcher::pending(), 1u) << "queued while running: the next frame's";
    MainThreadDispatcher::enqueue([] { ran.push_back(5); });
    engine.step(1 / 60.f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(MainThreadDispatcher::pending(), 0u);
}

TEST(MainThreadDispatcher, ASteadyFlowOfActionsAllocatesNothingOnceWarm) {
    if (!eng::HeapCounter::kCounted) GTEST_SKIP() << "a sanitizer's allocator counts nothing here";
    eng::Engine engine;
    ran.clear();
    ran.reserve(8);
    // Bursts of up to eight a frame, as a video's answers come.
    auto frames = [&](int n) {
        for (int f = 0; f < n; ++f) {
            for (int i = 0; i < f % 8 + 1; ++i) MainThreadDispatcher::enqueue([] { ran.push_back(0); });
            engine.step(1 / 60.f);
            ran.clear();
        }
    };
    frames(16);
    const uint64_t before = eng::HeapCounter::news.load();
    frames(400);
    EXPECT_EQ(eng::HeapCounter::news.load() - before, 0u);
    EXPECT_EQ(MainThreadDispatcher::pending(), 0u);
}

}  // namespace
