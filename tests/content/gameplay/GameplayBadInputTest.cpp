// Bad data met by the match: one log line naming it and a safe outcome, never a frozen round.
#include "engine/core/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/Arrow.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Feeds the match a broken mission table or an unknown bow and checks both the log and the state
// that follows. The bad table has to be registered before the scene loads, so the tests load the
// scene themselves through loadWithMissions or load. After that they wait for a round, or let time
// pass where none can start.
class GameplayBadInputTest : public GameplaySceneFixture {
  protected:
    // Left empty on purpose: the inherited SetUp would load the scene before a test could register
    // its own missions.
    void SetUp() override {}
    void loadWithMissions(std::string json) {
        // The text is captured by value, so the callback does not depend on the parameter's
        // lifetime.
        load([json] { eng::Resources::registerText("Data/Missions", json); });
    }
    LogCapture log;
};

TEST_F(GameplayBadInputTest, AMissionWithoutEnemiesGoesOnToTheNextMission) {
    loadWithMissions(
        R"({"missions":[{"enemyInfos":[]},{"enemyInfos":[{"id":1,"_name":"Poacher","level":0,"obstacles":0}]}]})");
    ASSERT_TRUE(waitForRound());
    EXPECT_EQ(log.count("mission 1 has no enemies; playing mission 2"), 1);
    // missionNum counts from 0 while the log counts from 1, so index 1 is the mission the log
    // calls 2.
    EXPECT_EQ(holder->gameData.missionNum, 1);
    EXPECT_EQ(match->enemyIns->gameObject().name(), "Poacher");
    EXPECT_TRUE(match->enemyIns->is_Boss) << "a mission of one enemy is its boss round";
}

TEST_F(GameplayBadInputTest, NoMissionWithEnemiesStartsNoRound) {
    loadWithMissions(R"({"missions":[{"enemyInfos":[]}]})");
    // Plain stepping replaces waitForRound here, because no round will come; 3 s gives one the
    // time to start by mistake.
    step(3.f);
    EXPECT_EQ(log.count("no mission has enemies"), 1);
    EXPECT_FALSE(GameManager::is_gameStart);
    EXPECT_FALSE(match->enemyIns);
}

TEST_F(GameplayBadInputTest, AnEnemyWithNoTemplateIsReplacedByTheFirstOfTheRoster) {
    loadWithMissions(
        R"({"missions":[{"enemyInfos":[{"id":0,"_name":"Nobody","level":0,"obstacles":0},{"id":0,"_name":"Scout","level":0,"obstacles":0}]}]})");
    ASSERT_TRUE(waitForRound());
    // A count of 1 also shows that the unknown name is reported once and not again on each frame.
    EXPECT_EQ(log.count("Nobody"), 1);
    EXPECT_EQ(match->enemyIns->gameObject().name(), "Scout");
}

TEST_F(GameplayBadInputTest, ABowWithoutAPictureShootsWithThePlaceholder) {
    load();
    Arrow* a = pool->getArrow(99);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->spr->sprite()->placeholder);
    EXPECT_EQ(log.count("no arrow picture for bow 99"), 1);
    // A bow number without a trail of its own falls back to entry 6.
    EXPECT_EQ(a->getEffect(99), a->trailEff[6].get());
    a->fire(1.f, true);
    step(0.2f);
    // Either outcome shows that the arrow is still handled: it is in flight, or it has already
    // gone back to the pool.
    EXPECT_TRUE(a->isFire || !a->gameObject().activeSelf());
}

}  // namespace
