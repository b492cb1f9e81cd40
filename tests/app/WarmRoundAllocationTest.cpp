// Warm missions allocate nothing: the real game scene played by the bot, every heap allocation (malloc
// and new, through the program's own counting) counted in each frame once a first mission has warmed the
// pools, inside the rounds and at the missions' starts and ends (panels, ads, the next mission's
// enemies) alike. Saving the records is the one exception and is counted apart. Counted, never timed.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/AllocationCount.h"
#include "app/AutoplaySession.h"
#include "content/ContentData.h"
#include "content/gameplay/GameplayScene.h"
#include "content/sound/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "game/fighters/ObjectPooling.h"
#include "game/match/GameManager.h"
#include "tests/app/GameSceneTest.h"

using namespace eng;

namespace {

constexpr int kWarmUpMissions = 4;

uint64_t playAllocations() {
    return app::allocationCount() - app::saveAllocationCount();
}

class WarmRoundAllocationTest : public qc_test::GameSceneTest {
  protected:
    bool counting = false;
    long frames = 0, roundFrames = 0, boundaryFrames = 0, firstAllocatingFrame = -1,
         firstAllocatingBoundary = -1;
    uint64_t roundAllocations = 0, boundaryAllocations = 0;
};

TEST_F(WarmRoundAllocationTest, EveryFrameOfWarmMissionsAllocatesNothingInsideTheRoundsOrBetweenThem) {
    if (!app::mallocCounted()) GTEST_SKIP() << "this build's allocator cannot be counted (a sanitizer's)";
    Random::seed(7);
    app::AutoplaySession session(engine, 1.f, 7, [this] {
        const bool fighting = GameManager::is_gameStart;
        const uint64_t before = playAllocations();
        engine.step(1.f / 60.f);
        ++frames;
        if (!counting) return true;
        const uint64_t made = playAllocations() - before;
        if (fighting && GameManager::is_gameStart) {
            if (made && firstAllocatingFrame < 0) firstAllocatingFrame = frames;
            roundAllocations += made;
            ++roundFrames;
        } else {
            // A frame that starts or ends a mission, or shows the panels and ads between two.
            if (made && firstAllocatingBoundary < 0) firstAllocatingBoundary = frames;
            boundaryAllocations += made;
            ++boundaryFrames;
        }
        return true;
    });
    ASSERT_TRUE(session.begin());
    app::MissionResult r;
    // Warm-up: the pools fill, and every panel of the flow is shown once (a panel binds its buttons
    // when it is first shown; the trial-skin offer comes at the fourth start).
    for (int i = 0; i < kWarmUpMissions; ++i) {
        ASSERT_TRUE(session.playMission(r));
        ASSERT_TRUE(r.won) << "warm-up mission " << i + 1 << ": " << r.line();
    }

    const long built = ObjectPooling::ins->createdCount();
    counting = true;
    // Three more missions, with enemies the first one did not have (kinds never fielded before),
    // obstacles, coins, the win panel's ads and, at the fourth start, the trial-skin offer.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(session.playMission(r));
        ASSERT_TRUE(r.finished) << r.line();
        EXPECT_GT(r.hits, 0) << r.line();
    }
    EXPECT_GT(roundFrames, 600) << "the rounds were played";
    EXPECT_EQ(roundAllocations, 0u) << "over " << roundFrames << " frames inside rounds; the first in frame "
                                    << firstAllocatingFrame;
    EXPECT_GT(boundaryFrames, 600) << "the panels between the missions were shown";
    EXPECT_EQ(boundaryAllocations, 0u)
        << "over " << boundaryFrames << " frames between rounds and missions; the first in frame "
        << firstAllocatingBoundary;
    EXPECT_EQ(ObjectPooling::ins->createdCount(), built) << "the pools built nothing during play";
}

}  // namespace
