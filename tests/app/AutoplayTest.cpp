#include <gtest/gtest.h>

#include "app/AutoplaySession.h"
#include "content/ContentData.h"
#include "content/gameplay/GameplayScene.h"
#include "content/sound/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "game/data/DataHolder.h"
#include "game/match/AutoPlayer.h"
#include "game/match/GameManager.h"
#include "tests/app/GameSceneTest.h"

using namespace eng;

namespace {

// The bot over the real game scene, headless on a fresh store, fixed 1/60 s frames.
class AutoplayTest : public qc_test::GameSceneTest {
  protected:
    app::MissionResult playOne(float skill, uint64_t seed) {
        Random::seed(seed);
        app::AutoplaySession session(engine, skill, seed, [this] {
            engine.step(1.f / 60.f);
            return true;
        });
        EXPECT_TRUE(session.begin());
        app::MissionResult r;
        EXPECT_TRUE(session.playMission(r));
        return r;
    }
    int savedMission() {
        DataHolder* d = DataHolder::Instance();
        return d ? d->gameData.missionNum : -1;
    }
};

TEST_F(AutoplayTest, AtFullSkillTheBotWinsTheFirstMissionAndTheNextIsSaved) {
    app::MissionResult r = playOne(1.f, 5);
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(r.won) << r.line();
    EXPECT_EQ(r.mission, 1);
    EXPECT_EQ(r.rounds, 3);
    EXPECT_GE(r.shots, r.rounds);
    EXPECT_GE(r.hits, r.rounds) << "every enemy fell to the bot's arrows";
    EXPECT_LE(r.hits, r.shots * 3);
    EXPECT_GT(r.seconds, 3.f);
    // The won mission moved the saved records on, in the store as well as in memory.
    EXPECT_EQ(savedMission(), 1);
    EXPECT_EQ(PlayerPrefs::getString("GameData", "").find("\"missionNum\":1") != std::string::npos, true);
}

TEST_F(AutoplayTest, AtNoSkillTheBotLosesTheFirstMissionAndKeepsIt) {
    app::MissionResult r = playOne(0.f, 1);
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.won) << r.line();
    EXPECT_LT(r.hits, r.shots) << "an unskilled hand misses";
    EXPECT_EQ(savedMission(), 0);
}

// A mission the time limit cuts short leaves no button to go on with: the scene is loaded again from the
// saved records, once, the run is told as the load begins, and the next mission plays on the new scene.
TEST_F(AutoplayTest, AMissionCutShortLoadsTheSceneAgainOnceAndTellsTheRun) {
    Random::seed(5);
    app::AutoplaySession session(engine, 1.f, 5, [this] {
        engine.step(1.f / 60.f);
        return true;
    });
    int told = 0;
    session.onReload([&] {
        ++told;
        EXPECT_EQ(session.reloads(), 1) << "counted before the observer hears of it";
    });
    ASSERT_TRUE(session.begin());
    app::MissionResult r;
    ASSERT_TRUE(session.playMission(r, 1.f));
    EXPECT_FALSE(r.finished) << r.line();
    EXPECT_EQ(session.reloads(), 1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(savedMission(), 0) << "the cut mission is not counted as won";
    ASSERT_TRUE(session.playMission(r));
    EXPECT_TRUE(r.finished) << r.line();
    EXPECT_EQ(r.mission, 1);
    EXPECT_EQ(session.reloads(), 1);
}

}  // namespace
