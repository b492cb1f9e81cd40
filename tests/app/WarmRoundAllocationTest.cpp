// Warm missions allocate nothing: the real game scene played by the bot, every heap allocation (malloc
// and new, through the program's own counting) counted in each frame once a first mission has warmed the
// pools, inside the rounds and at the missions' starts and ends (panels, ads, the next mission's
// enemies) alike. Saving the records is the one exception and is counted apart. Counted, never timed.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/AllocationCount.h"
#include "app/AutoplaySession.h"
#include "content/ContentData.h"
#include "content/gameplay/GameplayScene.h"
#include "content/sound/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/coroutine/Coroutine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SaveScope.h"
#include "engine/render/Renderer.h"
#include "game/data/DataHolder.h"
#include "game/fighters/ObjectPooling.h"
#include "game/match/GameManager.h"
#include "tests/app/FrameAllocationTally.h"
#include "tests/app/GameSceneTest.h"

using namespace eng;

namespace {

constexpr int kWarmUpMissions = 4;
// A hand that loses mission 43 with the first hero and bow, after long rounds.
constexpr float kLosingSkill = 0.5f;

class WarmRoundAllocationTest : public qc_test::GameSceneTest {
  protected:
    qc_test::FrameAllocationTally tally;
    bool counting = false;
};

TEST_F(WarmRoundAllocationTest, EveryFrameOfWarmMissionsAllocatesNothingInsideTheRoundsOrBetweenThem) {
    if (!app::mallocCounted()) GTEST_SKIP() << "this build's allocator cannot be counted (a sanitizer's)";
    Random::seed(5);
    app::AutoplaySession session(engine, 1.f, 5, [this] { return tally.step(engine); });
    ASSERT_TRUE(session.begin());
    app::MissionResult r;
    // Warm-up: the pools fill, and every panel of the flow is shown once (a panel binds its buttons
    // when it is first shown; the trial-skin offer comes at the fourth start).
    for (int i = 0; i < kWarmUpMissions; ++i) {
        ASSERT_TRUE(session.playMission(r));
        ASSERT_TRUE(r.won) << "warm-up mission " << i + 1 << ": " << r.line();
    }

    const long built = ObjectPooling::ins->createdCount();
    tally.counting = true;
    // Three more missions, with enemies the first one did not have (kinds never fielded before),
    // obstacles, coins, the win panel's ads and, at the fourth start, the trial-skin offer.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(session.playMission(r));
        ASSERT_TRUE(r.finished) << r.line();
        EXPECT_GT(r.hits, 0) << r.line();
    }
    EXPECT_GT(tally.roundFrames, 600) << "the rounds were played";
    EXPECT_EQ(tally.inRounds, 0u) << "over " << tally.roundFrames
                                  << " frames inside rounds; the first in frame " << tally.firstInRound;
    // The frames that start or end a mission, or show the panels and ads between two.
    EXPECT_GT(tally.boundaryFrames, 600) << "the panels between the missions were shown";
    EXPECT_EQ(tally.between, 0u) << "over " << tally.boundaryFrames
                                 << " frames between rounds and missions; the first in frame "
                                 << tally.firstBetween;
    EXPECT_EQ(ObjectPooling::ins->createdCount(), built) << "the pools built nothing during play";
}

// A player stuck on a late mission: loss after loss, the continue offer refused each time, with the
// store on disk, so that the saves of kill coins landing in the next attempt's rounds go through SQLite.
// Once a few losses have warmed it all, no frame allocates, saves included.
TEST_F(WarmRoundAllocationTest, ALongLosingStretchOnALateMissionAllocatesNothingSavesIncluded) {
    if (!app::mallocCounted()) GTEST_SKIP() << "this build's allocator cannot be counted (a sanitizer's)";
    std::string pattern = (std::filesystem::temp_directory_path() / "qc-losing-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    PlayerPrefs::open(dir / "prefs.sqlite");
    ASSERT_TRUE(PlayerPrefs::isPersistent());
    Random::seed(7);
    auto step = [this] {
        engine.step(1.f / 60.f);
        return true;
    };
    {
        // The save of a player who has reached mission 43 with the first hero and bow.
        app::AutoplaySession boot(engine, kLosingSkill, 7, step);
        ASSERT_TRUE(boot.begin());
        DataHolder* holder = DataHolder::Instance();
        ASSERT_NE(holder, nullptr);
        holder->gameData.missionNum = 42;
        holder->gameData.writePre();
        ASSERT_TRUE(PlayerPrefs::save());
    }
    ASSERT_TRUE(engine.loadSceneNow(std::string(content::kGamePlayScene)));
    uint64_t allocations = 0, roundAllocations = 0;
    long frames = 0, roundFrames = 0, firstAllocatingFrame = -1;
    app::AutoplaySession session(engine, kLosingSkill, 7, [&] {
        const bool fighting = GameManager::is_gameStart;
        const uint64_t before = app::allocationCount();
        engine.step(1.f / 60.f);
        if (!counting) return true;
        ++frames;
        const uint64_t made = app::allocationCount() - before;
        if (made && firstAllocatingFrame < 0) firstAllocatingFrame = frames;
        allocations += made;
        if (fighting && GameManager::is_gameStart) {
            roundAllocations += made;
            ++roundFrames;
        }
        return true;
    });
    ASSERT_TRUE(session.begin());
    app::MissionResult r;
    // As many as the first test's warm-up: the trial-skin offer first opens at the fourth start.
    for (int i = 0; i < kWarmUpMissions; ++i) {
        ASSERT_TRUE(session.playMission(r));
        ASSERT_TRUE(r.finished) << r.line();
    }
    const unsigned long saves0 = SaveScope::saves();
    counting = true;
    int losses = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(session.playMission(r));
        ASSERT_TRUE(r.finished) << r.line();
        losses += r.won ? 0 : 1;
    }
    counting = false;
    EXPECT_GE(losses, 2) << "the stretch was one of losses";
    EXPECT_GT(SaveScope::saves() - saves0, 3u) << "the records were saved along the way";
    EXPECT_EQ(roundAllocations, 0u) << "over " << roundFrames << " frames inside rounds";
    EXPECT_EQ(allocations, 0u) << "over " << frames << " frames in all; the first in frame "
                               << firstAllocatingFrame;
    PlayerPrefs::close();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

// The busiest moments of a match (a volley landing, a death with its coins) start many delayed calls at
// once; the scene's warm-up has put their frames in the coroutine pool.
TEST_F(WarmRoundAllocationTest, AsManyDelayedCallsAsTheWarmUpAllowsWaitAtOnceWithoutTheHeap) {
    if (!app::mallocCounted()) GTEST_SKIP() << "this build's allocator cannot be counted (a sanitizer's)";
    app::AutoplaySession session(engine, 1.f, 5, [this] {
        engine.step(1.f / 60.f);
        return true;
    });
    ASSERT_TRUE(session.begin());
    GameManager* match = session.match();
    ASSERT_NE(match, nullptr);
    engine.step(1.f / 60.f);  // the scene has started: its pools are warm
    // With those already waiting, as many as the warm-up made room for.
    const int count = ObjectPooling::kWarmDelays - static_cast<int>(CoroutineFramePool::liveFrames());
    ASSERT_GT(count, ObjectPooling::kWarmDelays / 2);
    int ran = 0;
    const uint64_t before = qc_test::playAllocations();
    for (int i = 0; i < count; ++i) match->delayFunction(0.5f, [&ran] { ++ran; });
    EXPECT_EQ(qc_test::playAllocations() - before, 0u) << "starting " << count << " delays";
    for (int i = 0; i < 60; ++i) engine.step(1.f / 60.f);
    EXPECT_EQ(ran, count);
}

}  // namespace
