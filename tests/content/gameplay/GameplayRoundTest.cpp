// One round of mission 1 played through the match as a player would, and the mission around it.
#include "content/gameplay/DuelBot.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/BoxTrigger.h"
#include "game/framework/EventManager.h"
#include "game/match/Platform.h"
#include "game/screens/UIController.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"

namespace {

// Plays whole rounds headlessly: the fixture loads the seeded scene, a DuelBot aims the hero's
// shots, and the tests read the outcome from the match, the enemy and the saved data. Each test
// calls waitForRound before touching the enemy, because until then there may be no enemy or the
// hero may not be able to shoot. landShot is the only way a test here deals damage, and it judges
// a hit by where the arrow ended up, not by lost health. Raw pointers to the enemy belong to one
// round, so they are fetched again once currentRound advances.
class GameplayRoundTest : public GameplaySceneFixture {
  protected:
    // Shoots at that zone of the current enemy until an arrow is pinned there; returns the arrow.
    Arrow* landShot(BodyParts part) {
        content::DuelBot bot(*match);
        Enemy* e = match->enemyIns.get();
        for (int attempt = 0; attempt < 3; ++attempt) {
            // Also covers the pause after an earlier shot: the next attempt starts only once the
            // hero is idle and may shoot again.
            if (!stepUntil([&] { return hero->canAttack && hero->is_idle; }, 5.f)) return nullptr;
            // Taken before the shot, because the checks below must follow this very arrow and not
            // whichever one is nocked afterwards.
            Arrow* nocked = hero->arrows.empty() ? nullptr : hero->arrows[0].get();
            if (!bot.shootAt(part) || !nocked) return nullptr;
            // The condition is tested before the first frame is stepped, so this works only if the
            // arrow is already flying when shootAt returns.
            bool done = stepUntil([&] { return !nocked->isFire; }, 3.f);
            if (!done) return nullptr;
            eng::Transform* parent = nocked->transform().parent();
            BoxTrigger* zone = parent ? parent->gameObject().getComponent<BoxTrigger>() : nullptr;
            // A miss, or a hit on another zone, fails this check and leads to another attempt.
            // Nothing is undone in between, so whatever the stray arrow did to the enemy stays.
            if (zone && zone->person.get() == e && zone->bodyParts == part) return nocked;
        }
        return nullptr;
    }
};

TEST_F(GameplayRoundTest, TwoBodyHitsKillTheFirstEnemyAndTheNextWalksIn) {
    ASSERT_TRUE(waitForRound());
    const Mission& mission = holder->missionData.missions[0];
    ASSERT_GE(mission.enemyInfos.size(), 2u);
    Enemy* first = match->enemyIns.get();
    EXPECT_EQ(first->gameObject().name(), mission.enemyInfos[0]._name);
    EXPECT_EQ(match->currentRound, 0);
    EXPECT_FALSE(first->is_Boss);
    Platform* heroStep = hero->platformIdle.get();
    EXPECT_EQ(first->platformIdle.get(), heroStep) << "they share the platform: the hero at its foot";
    // Keep the enemy's own shots out of the way: this round is about the hero's arrows.
    first->rateHit = -1;
    const float hp = first->HP_current;
    // Hero damage plus the equipped bow's damage, passed through the enemy's own rule for a body
    // hit; the same figure is expected to come off its health below.
    const int perHit = first->damageTaken(hero->dame + holder->archeryData.GetArcheryD(hero->idArchery).dame,
                                          BodyParts::Body);
    // These two bounds make the two-shot story possible: with 100 health, perHit must lie between
    // 50 and 99.
    ASSERT_LT(static_cast<float>(perHit), hp) << "one body hit must not be enough";
    ASSERT_GE(static_cast<float>(2 * perHit), hp) << "two body hits must be enough";

    Arrow* one = landShot(BodyParts::Body);
    ASSERT_NE(one, nullptr);
    // Copied at once, so the later score checks do not depend on what happens to the arrow object
    // afterwards.
    const int firstScore = one->dame;
    EXPECT_FLOAT_EQ(first->HP_current, hp - static_cast<float>(perHit));
    EXPECT_FALSE(first->is_die);
    step(1.3f);  // the hit scores 1.2 s after it landed
    EXPECT_EQ(match->score, firstScore);
    Arrow* two = landShot(BodyParts::Body);
    ASSERT_NE(two, nullptr);
    const int secondScore = two->dame;
    EXPECT_TRUE(first->is_die);
    EXPECT_LE(first->HP_current, 0.f);

    // The next round: 0.5 s after the death the next enemy of the mission walks in and the hero climbs.
    ASSERT_TRUE(stepUntil([&] { return match->currentRound == 1; }, 2.f));
    Enemy* second = match->enemyIns.get();
    ASSERT_NE(second, nullptr);
    // From here on `first` serves only as an address to compare; its enemy's round is over, so it
    // must not be dereferenced.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->gameObject().name(), mission.enemyInfos[1]._name);
    // Sampled in the frame the round number changes, before the walk-in is stepped; reading it
    // after waitForRound would leave nothing to compare.
    const float entryX = second->transform().position().x;
    ASSERT_TRUE(waitForRound());
    EXPECT_NE(second->transform().position().x, entryX) << "it walked to its step";
    EXPECT_EQ(hero->platformIdle.get(), match->getNextPlatform(heroStep)) << "the hero climbed";
    EXPECT_FALSE(second->is_die);
    // No extra wait is made for the second hit's delayed score; it has to arrive during the
    // walk-in.
    EXPECT_EQ(match->score, firstScore + secondScore) << "both landed hits scored";
}

TEST_F(GameplayRoundTest, TheBossComesLastWithDoubleHealthAndWinningSavesTheNextMission) {
    ASSERT_TRUE(waitForRound());
    const Mission& mission = holder->missionData.missions[0];
    const int rounds = static_cast<int>(mission.enemyInfos.size());
    for (int round = 0; round < rounds; ++round) {
        ASSERT_TRUE(waitForRound()) << round;
        Enemy* e = match->enemyIns.get();
        EXPECT_EQ(match->currentRound, round);
        // Only the last index is the boss: with four enemies, rounds 0 to 2 are ordinary and round
        // 3 is the boss.
        EXPECT_EQ(e->is_Boss, round == rounds - 1) << round;
        // HP is the full health and HP_before the base it comes from, so a base of 50 gives a boss
        // 100.
        EXPECT_EQ(e->HP, e->is_Boss ? 2 * e->HP_before : e->HP_before) << round;
        EXPECT_EQ(match->ui_Controller->fillHpBoss->transform().parent()->gameObject().activeSelf(),
                  e->is_Boss);
        e->rateHit = -1;
        hero->HP = hero->HP_before = 100000;  // the mission flow, not the hero's survival
        while (!e->is_die) ASSERT_NE(landShot(BodyParts::Head), nullptr) << round;
    }
    // Killing the last enemy must end the game by itself; the test calls nothing to finish it.
    ASSERT_TRUE(stepUntil([&] { return !GameManager::is_gameStart; }, 3.f));
    EXPECT_EQ(holder->gameData.missionNum, 1);
    // Looks in the stored text as well as in memory, so progress that was advanced but never saved
    // fails here.
    EXPECT_EQ(
        eng::PlayerPrefs::getString(holder->gameData.namePre).find("\"missionNum\":1") != std::string::npos,
        true);
}

}  // namespace

namespace {

TEST_F(GameplayRoundTest, TheMatchAnswersTheEventsItListensTo) {
    ASSERT_TRUE(waitForRound());
    const int equipped = holder->gameData.ArcheryId;
    const ClientEventParam bow[] = {int32_t{5}};
    EventManager::Instance().DispatchClientEvent(ClientEventType::ChangeSprite, bow);
    // No frame is stepped between a dispatch and its checks, so listeners must act within the call
    // itself.
    EXPECT_EQ(hero->archerySpr->sprite(), holder->getArcherySpr(5)) << "shown";
    EXPECT_EQ(holder->gameData.ArcheryId, equipped) << "not equipped";
    EventManager::Instance().DispatchClientEvent(ClientEventType::ChangeSprite);  // no id: ignored
    EventManager::Instance().DispatchClientEvent(ClientEventType::GameClose);
    EXPECT_FALSE(GameManager::is_gameStart);
    // Sent after GameClose on purpose: the flag is false by then, so its return to true can only
    // come from the replay.
    EventManager::Instance().DispatchClientEvent(ClientEventType::ReplayGame);
    EXPECT_TRUE(GameManager::is_gameStart);
    EXPECT_EQ(match->currentRound, 0);
}

}  // namespace
