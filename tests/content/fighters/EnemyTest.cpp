// The computer's fighter on the roster's templates: entry, the attack loop's shot choice, hit
// reactions and score, death and storing, and the variants' triple shots, fire and shields.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/data/EnemyRoster.h"
#include "game/fighters/Dravok.h"
#include "game/fighters/Glacor1.h"
#include "game/fighters/Gumbor.h"
#include "game/fighters/Ironpike.h"
#include "game/fighters/Mantor.h"
#include "tests/content/fighters/FighterFixture.h"
#include "tests/support/LogCapture.h"

using eng::Vec2;
using eng::Vec3;

namespace {

// Adds a plain hit to the shared fixture. The damage goes straight to hit() with a loose arrow, so
// the tests choose the zone and amount without having to aim a shot.
class EnemyTest : public FighterFixture {
  protected:
    // A hit the enemy takes from the hero's side, delivered as a zone would.
    void strike(Enemy& e, int dame, BodyParts zone = BodyParts::Body) { e.hit(dame, zone, *looseArrow()); }
};

TEST_F(EnemyTest, EveryRosterEntryBuildsWithItsClassAndStatistics) {
    EnemyRoster roster;
    ASSERT_TRUE(roster.loadFromResources());
    ASSERT_FALSE(roster.enemies.empty());
    for (const EnemyStats& stats : roster.enemies) {
        SCOPED_TRACE(stats.name);
        eng::GameObject* go = eng::Resources::instantiate("Enemies/" + stats.name);
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->name(), stats.name);
        Enemy* e = go->getComponent<Enemy>();
        ASSERT_NE(e, nullptr);
        const std::string& v = stats.variant;
        // Each cast is compared with the variant's name in both directions, so an enemy of the
        // plain variant must fail all five casts and no enemy may carry another variant's class.
        EXPECT_EQ(dynamic_cast<Glacor1*>(e) != nullptr, v == "Glacor1");
        EXPECT_EQ(dynamic_cast<Gumbor*>(e) != nullptr, v == "Gumbor");
        EXPECT_EQ(dynamic_cast<Mantor*>(e) != nullptr, v == "Mantor");
        EXPECT_EQ(dynamic_cast<Dravok*>(e) != nullptr, v == "Dravok");
        EXPECT_EQ(dynamic_cast<Ironpike*>(e) != nullptr, v == "Ironpike");
        EXPECT_EQ(e->HP_before, stats.HP_before);
        EXPECT_EQ(e->dame, stats.dame);
        EXPECT_EQ(e->defense, stats.defense);
        EXPECT_EQ(e->idArchery, stats.idArchery);
        EXPECT_EQ(e->rateHit, stats.rateHit);
        EXPECT_FLOAT_EQ(e->betweenTurnAtackMin, stats.betweenTurnAtackMin);
        EXPECT_FLOAT_EQ(e->betweenTurnAtackMax, stats.betweenTurnAtackMax);
        EXPECT_EQ(e->addFireArrowSkill, stats.addFireArrowSkill);
        EXPECT_FALSE(e->isHero);
        // The platform and match are filled in before init(), which also nocks the arrows that are
        // checked next.
        e->platformIdle = match->getNextPlatform(hero->platformIdle.get());
        e->gameManager = match;
        e->init();
        EXPECT_EQ(e->numArrow, (v == "Gumbor" || v == "Mantor" || v == "Dravok") ? 3 : 1);
        // Fire comes from either source, the Glacor1 class or the fire-arrow skill in the data,
        // and then applies to every nocked arrow, not just the first.
        const bool burns = v == "Glacor1" || stats.addFireArrowSkill;
        for (auto& a : e->arrows) {
            ASSERT_NE(a.get(), nullptr);
            EXPECT_EQ(a->fireEff->activeSelf(), burns);
        }
        // Puts this enemy away before the next roster entry is built in the same match.
        e->disableObj();
    }
}

// An unknown name borrows the first roster entry's statistics, while an unknown bow id borrows bow
// 0's record but shows a placeholder picture. Each half has its own LogCapture so that their lines
// are counted apart.
TEST_F(EnemyTest, AnUnknownNameOrBowFallsBackWithOneLogLine) {
    {
        LogCapture log;
        eng::GameObject* go = content::instantiateEnemy("Nobody");
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(log.count("'Nobody'"), 1);
        EXPECT_EQ(go->name(), "Nobody") << "named as asked, so the pool finds it again";
        EnemyRoster roster;
        ASSERT_TRUE(roster.loadFromResources());
        EXPECT_EQ(go->getComponent<Enemy>()->_name, roster.enemies.front().name);
    }
    {
        LogCapture log;
        Enemy* e = spawnEnemy("Scout");
        ASSERT_NE(e, nullptr);
        e->idArchery = 99;
        e->init();
        EXPECT_TRUE(e->archerySpr->sprite()->placeholder) << "no picture for bow 99";
        EXPECT_GE(log.count("99"), 1);
        EXPECT_EQ(e->defeseArchery, bow(0).level + bow(0).defense) << "bow 0's record stands in";
    }
}

TEST_F(EnemyTest, AWalkInTakesPointThreeSecondsPerUnitThenTheLoopBegins) {
    Enemy* e = spawnEnemy("Scout");
    ASSERT_NE(e, nullptr);
    e->betweenTurnAtackMin = e->betweenTurnAtackMax = 10;  // no shot during the test
    e->autoSetPosition(false);
    // The sign of the platform's x scale tells which way its stairs run, and the entry side, the
    // facing and the resting offset of 0.4 all follow from it.
    const bool right = e->platformIdle->transform().localScale().x >= 0;
    const Vec2 rest = e->platformIdle->getPosIdle();
    const Vec3 target{rest.x + (right ? -0.4f : 0.4f), rest.y, 0};
    const Vec3 start = e->transform().position();
    EXPECT_FLOAT_EQ(start.x, right ? -6.f : 6.f);
    EXPECT_EQ(e->transform().localScale().x >= 0, right) << "facing into the stairs";
    // The duration grows with the distance: 7 units take 2.1 s. The checks fall 0.05 s before and
    // after the expected arrival, so a wrong pace fails on one side or the other.
    const float walk = 0.3f * Vec3::distance(start, target);
    EXPECT_EQ(e->body_animator->currentStateName(), "Run");
    step(walk - 0.05f);
    EXPECT_GT(Vec3::distance(e->transform().position(), target), 0.01f);
    EXPECT_EQ(e->body_animator->currentStateName(), "Run");
    step(0.1f);
    EXPECT_LT(Vec3::distance(e->transform().position(), target), 1e-3f);
    EXPECT_EQ(e->body_animator->currentStateName(), "Idle");
}

TEST_F(EnemyTest, ABossDropsFromFiveUnitsLandsInPointThreeAndShootsFromOneSecond) {
    Enemy* e = spawnEnemy("Warlord", true);
    ASSERT_NE(e, nullptr);
    // Equal limits leave nothing to chance. With a wait of 0, the moment the bow rises is the
    // moment the loop starts.
    e->betweenTurnAtackMin = e->betweenTurnAtackMax = 0;  // the first shot at once
    e->autoSetPosition(true);
    const Vec3 start = e->transform().position();
    const Vec2 rest = e->platformIdle->getPosIdle();
    EXPECT_NEAR(start.y, rest.y + 5.f, 1e-4f);
    step(0.32f);
    EXPECT_NEAR(e->transform().position().y, rest.y, 1e-4f) << "landed";
    EXPECT_EQ(e->body_animator->currentStateName(), "Jump3");
    // The steps add up to 0.92 s here and 1.12 s after the next one, which brackets the loop's
    // start at 1.0 s.
    step(0.6f);
    EXPECT_FALSE(e->archeryUpNow());
    step(0.2f);
    EXPECT_TRUE(e->archeryUpNow()) << "the loop began at 1.0 s and swings the bow";
}

TEST_F(EnemyTest, AimedAndWildShotsDrawTheirAnglesAndForces) {
    Enemy* e = spawnEnemy("Scout");
    ASSERT_NE(e, nullptr);
    e->transform().setPosition(Vec3{1.5f, 1.f, 0});
    const Vec2 me = e->transform().position().xy(), him = hero->transform().position().xy();
    // a is the angle from straight up to the line from hero to enemy, and d is their distance.
    // Aimed shots must stay between a - d and a + 1.8 d. With a = 90 and d = 3 that is 87 to 95.4
    // degrees, a span of 8.4, so the error allowed grows with distance.
    const float a = Vec2::angle(Vec2{0, 1}, me - him), d = Vec2::distance(me, him);
    hero->HP = 1000000;  // the shots are real: keep the hero standing through forty of them
    hero->HP_current = 1e6f;
    // A rate of 100 makes every shot aimed and -1 makes every shot wild, so each range can be
    // tested without mixing. Aimed shots have a fixed force of 10, while wild ones draw theirs
    // from 0.5 to 2.2.
    for (int rate : {100, -1}) {
        e->rateHit = rate;
        float lo = 1e9f, hi = -1e9f;
        for (int shot = 0; shot < 40; ++shot) {
            // init() readies the enemy afresh for every shot, and stopping the coroutines at the
            // end of the pass keeps one shot's loop from running into the next.
            e->init();
            e->startCoroutine(e->delayAttact(0));
            step(0.1f);
            EXPECT_TRUE(e->archeryUpNow());
            lo = std::min(lo, e->angleOfShot());
            hi = std::max(hi, e->angleOfShot());
            if (rate == 100) {
                EXPECT_EQ(e->forceOfShot(), 10.f);
            } else {
                EXPECT_GE(e->forceOfShot(), 0.5f);
                EXPECT_LE(e->forceOfShot(), 2.2f);
            }
            step(1.2f);
            EXPECT_FALSE(e->archeryUpNow());
            EXPECT_FALSE(e->arrows.empty());
            e->stopAllCoroutines();
        }
        SCOPED_TRACE(rate);
        if (rate == 100) {
            EXPECT_GE(lo, a - d - 1e-3f);
            EXPECT_LE(hi, a + 1.8f * d + 1e-3f);
            // Staying inside the limits is not enough, since a constant angle would do that as
            // well. The 40 draws must cover more than half of the 2.8 d span.
            EXPECT_GT(hi - lo, 0.5f * 2.8f * d) << "spread over the range";
        } else {
            EXPECT_GE(lo, 35.f);
            EXPECT_LE(hi, 120.f);
            EXPECT_GT(hi - lo, 40.f);
        }
    }
}

TEST_F(EnemyTest, TheSwingFollowsTheTweenedAngleAndTheShotLeavesTheBow) {
    Enemy* e = spawnEnemy("Scout");
    ASSERT_NE(e, nullptr);
    e->rateHit = 100;
    // The wait of 30 s is far longer than the 1.3 s stepped here, so only the volley started by
    // hand is seen.
    e->betweenTurnAtackMin = e->betweenTurnAtackMax = 30;
    // Kept from before the shot, because the enemy's own list may hold a different arrow once this
    // one has left the bow.
    Arrow* nocked = e->arrows[0].get();
    e->startCoroutine(e->delayAttact(0));
    step(0.3f);
    EXPECT_FLOAT_EQ(e->force, 2.1f) << "drawn fully while swinging";
    const float shown = e->angleShown();
    EXPECT_EQ(shown, std::round(shown)) << "whole degrees";
    step(1.f);
    EXPECT_TRUE(nocked->isFire) << "loosed";
    // Arrow damage is the enemy's own plus the bow's, plus 2 for each bow level: 10, 5 and level 3
    // would give 10 + 5 + 6 = 21.
    EXPECT_EQ(nocked->dame, e->dame + bow(e->idArchery).dame + 2 * bow(e->idArchery).level);
}

TEST_F(EnemyTest, ScoreComesOnePointTwoSecondsAfterAHitAndADeathDropsTheEarlierOnes) {
    Enemy* e = spawnEnemy("Scout");
    ASSERT_NE(e, nullptr);
    e->HP = 1000;
    e->HP_current = 1000;
    strike(*e, 10, BodyParts::Head);
    EXPECT_EQ(e->body_animator->currentStateName(), "hitHead");
    // Stops at 1.15 s and then at 1.25 s, either side of the 1.2 s delay. The head zone doubles
    // the 10 points of damage.
    step(1.15f);
    EXPECT_EQ(match->score, 0);
    step(0.1f);
    EXPECT_EQ(match->score, 20) << "2 × 10, before the enemy's defences";

    strike(*e, 10, BodyParts::Foot);  // 7: its score is due in 1.2 s
    step(0.5f);
    // Low enough for the next hit of 10 to kill. It comes 0.5 s after the foot hit, whose 7 points
    // are still waiting and must be lost.
    e->HP_current = 5;
    strike(*e, 10);  // kills: 10
    ASSERT_TRUE(e->is_die);
    strike(*e, 10);  // a triple shot's later arrow: still shown and scored
    // Long enough for the killing hit and the one after it, which each add 10. Had the foot hit
    // survived, the total would be 47 instead of 40.
    step(1.5f);
    EXPECT_EQ(match->score, 20 + 10 + 10) << "the foot hit's score was dropped by the death";
}

TEST_F(EnemyTest, DeathThrowsCoinsCallsTheNextRoundAndStoresTheEnemy) {
    // Three rounds with the first one current leave a next round for the death to move on to.
    match->currentMission.enemyInfos.resize(3);
    match->currentRound = 0;
    Enemy* e = spawnEnemy("Scout");
    ASSERT_NE(e, nullptr);
    // Taken before the strike, since the kill is counted at once, without any time passing. An
    // ordinary enemy must leave the boss count alone.
    const int kills = holder->gameData.numEnemyKill, bosses = holder->gameData.numKillBoss;
    // The enemy's slot is emptied when it is stored, so the arrow has to be remembered here to
    // check that it was switched off.
    Arrow* nocked = e->arrows[0].get();
    strike(*e, 1000);
    ASSERT_TRUE(e->is_die);
    EXPECT_GE(e->coinsThrown, 2);
    EXPECT_LE(e->coinsThrown, 7);
    // The hero is held from the instant of the death, before the next round is called.
    EXPECT_FALSE(hero->canAttack);
    EXPECT_FALSE(hero->canMove);
    EXPECT_EQ(holder->gameData.numEnemyKill, kills + 1);
    EXPECT_EQ(holder->gameData.numKillBoss, bosses);
    // The steps reach 0.45 s, 0.55 s and 4.05 s after the death, one either side of the round
    // change at 0.5 s and one just past the storing at 4 s.
    step(0.45f);
    EXPECT_EQ(match->currentRound, 0);
    step(0.1f);
    EXPECT_EQ(match->currentRound, 1) << "nextRound 0.5 s after the death";
    step(3.5f);
    EXPECT_FALSE(e->gameObject().activeSelf()) << "stored 4 s after the death";
    EXPECT_NE(std::find(pool->listPeron.begin(), pool->listPeron.end(), eng::Ref<Enemy>(e)),
              pool->listPeron.end());
    EXPECT_FALSE(e->rigBody->isDynamic());
    EXPECT_EQ(e->arrows[0].get(), nullptr);
    EXPECT_FALSE(nocked->gameObject().activeSelf()) << "its nocked arrow went back to the pool";
}

TEST_F(EnemyTest, AStoredEnemyTakenBackStandsAndFightsAgain) {
    match->currentMission.enemyInfos.resize(3);
    match->currentRound = 0;
    pool->listPeron.clear();        // the scene's stock aside: this enemy is the one stored
    Enemy* e = spawnEnemy("Pyre");  // a fire-arrow enemy: its arrows come back lit
    ASSERT_NE(e, nullptr);
    eng::Transform& bowT = e->arrowParrent->transform();
    // The bow's parent is noted while the enemy is alive, because the second life has to begin
    // with the bow hanging from the very same hand.
    eng::Transform* hand = bowT.parent();
    // Killed by a burning arrow, so the flames on the body also have to be gone in the next life.
    e->hit(1000, BodyParts::Body, *looseArrow(true));
    ASSERT_TRUE(e->is_die);
    e->stopAllCoroutines();  // the round goes no further; storing is done by hand below
    step(2.f);
    e->disableObj();
    ASSERT_EQ(pool->getEnemy("Pyre"), e);

    // The order for reusing a stored enemy: find it, activate it, take it off the pool's list,
    // give it a platform, then init() and the entry. Taking it off the list keeps the pool from
    // offering an enemy that is already fighting.
    Enemy* again = pool->getEnemy("Pyre");
    again->gameObject().setActive(true);
    pool->removeEnemy(again);
    again->platformIdle = match->getNextPlatform(hero->platformIdle.get());
    again->init();
    again->autoSetPosition(false);
    step(3.f);
    EXPECT_FALSE(again->is_die);
    EXPECT_FLOAT_EQ(again->HP_current, static_cast<float>(again->HP));
    EXPECT_EQ(bowT.parent(), hand);
    EXPECT_LT(Vec3::distance(again->body_animator->transform().localPosition(), Vec3(0, 3, 0)), 0.06f)
        << "standing, breathing in its Idle";
    // No body part may still be driven by physics, or the animated figure would fall apart while
    // standing.
    for (auto& rb : again->rigids) EXPECT_FALSE(rb->isDynamic()) << rb->gameObject().name();
    EXPECT_FALSE(again->fireEffectBody->activeSelf());
    ASSERT_NE(again->arrows[0].get(), nullptr);
    EXPECT_TRUE(again->arrows[0]->fireEff->activeSelf()) << "every volley burns";
    EXPECT_EQ(again->arrows[0]->transform().parent(), &bowT);
}

// The boss count rises by exactly one as soon as the killing hit lands, with no time stepped.
TEST_F(EnemyTest, ABossDeathCountsABossKill) {
    Enemy* e = spawnEnemy("Warlord", true);
    ASSERT_NE(e, nullptr);
    const int bosses = holder->gameData.numKillBoss;
    strike(*e, 1000);
    EXPECT_EQ(holder->gameData.numKillBoss, bosses + 1);
}

TEST_F(EnemyTest, ShieldVariantsRaiseTheirShieldOnceBelowOneHundredFifty) {
    for (const char* name : {"Stormcaller", "Bulwark"}) {  // a Dravok and an Ironpike
        SCOPED_TRACE(name);
        Enemy* e = spawnEnemy(name);
        ASSERT_NE(e, nullptr);
        // The pointer stays null if the shield is already showing, so the assertion below doubles
        // as the check that it starts hidden.
        eng::GameObject* shield = e->gameObject().transform().find("protect")->gameObject().activeSelf()
                                      ? nullptr
                                      : &e->gameObject().transform().find("protect")->gameObject();
        ASSERT_NE(shield, nullptr) << "hidden at first";
        EXPECT_TRUE(shield->compareTag("EnemyProtect"));
        // With both defences at 0 the full 20 points count, taking 160 to 140, just past the
        // threshold of 150.
        e->defense = 0;
        e->defeseArchery = 0;
        e->HP = 200;
        e->HP_current = 160;
        strike(*e, 20);
        EXPECT_FLOAT_EQ(e->HP_current, 140.f);
        EXPECT_TRUE(shield->activeSelf());
        // Looks at 4.9 s and 5.1 s, either side of the 5 s the shield lasts.
        step(4.9f);
        EXPECT_TRUE(shield->activeSelf());
        step(0.2f);
        EXPECT_FALSE(shield->activeSelf()) << "5 s";
        // This hit leaves 120, still below 150, so only the once-per-life rule can be what holds
        // the shield back.
        strike(*e, 20);
        EXPECT_FALSE(shield->activeSelf()) << "never again in that life";

        // A new life makes the shield available again. The hit of 200 from 155 passes 150 and 0
        // together, and the death has to win over the shield.
        e->init();
        e->HP_current = 155;
        strike(*e, 200);
        EXPECT_TRUE(e->is_die);
        EXPECT_FALSE(shield->activeSelf()) << "killed by the hit that took it below 150";
        e->stopAllCoroutines();  // no next round: the other variant is tested in this match
    }
}

TEST_F(EnemyTest, AShieldVariantStoredWithItsShieldUpFightsItsNextLifeWithoutIt) {
    // A replay stores the enemy of the lost round as it stands: a shield raised just before the
    // hero fell must not outlast the 5 s into the next fight, where no arrow could reach it.
    match->currentMission.enemyInfos.resize(3);
    match->currentRound = 0;
    for (const char* name : {"Stormcaller", "Bulwark"}) {  // a Dravok and an Ironpike
        SCOPED_TRACE(name);
        // With the scene's own stock removed, the pool can only give back the enemy stored below.
        pool->listPeron.clear();
        Enemy* e = spawnEnemy(name);
        ASSERT_NE(e, nullptr);
        eng::GameObject& shield = e->gameObject().transform().find("protect")->gameObject();
        e->defense = 0;
        e->defeseArchery = 0;
        e->HP = 200;
        e->HP_current = 160;
        strike(*e, 20);
        ASSERT_TRUE(shield.activeSelf());
        // Only 1 s of the shield's 5 s has passed when the enemy is stored, so it goes into the
        // pool with its shield still due to be up.
        step(1.f);
        e->disableObj();
        // Lets more than the rest of the 5 s go by while the enemy is stored. The shield is judged
        // once the enemy has been taken back and is fighting.
        step(6.f);

        Enemy* again = pool->getEnemy(name);
        ASSERT_EQ(again, e);
        again->gameObject().setActive(true);
        pool->removeEnemy(again);
        again->platformIdle = match->getNextPlatform(hero->platformIdle.get());
        again->init();
        again->autoSetPosition(false);
        step(2.f);
        EXPECT_FALSE(shield.activeSelf()) << "down when the next fight begins";
        // init() has restored the enemy's full HP, so the values are set again to repeat the step
        // from 160 to 140. The shield must answer as in the first life, including its 5 s.
        again->defense = 0;
        again->defeseArchery = 0;
        again->HP = 200;
        again->HP_current = 160;
        strike(*again, 20);
        EXPECT_FLOAT_EQ(again->HP_current, 140.f);
        EXPECT_TRUE(shield.activeSelf()) << "raised once in this life too";
        step(5.1f);
        EXPECT_FALSE(shield.activeSelf());
        again->stopAllCoroutines();
    }
}

TEST_F(EnemyTest, ReAttackStartsANewLoopAfterTheContinue) {
    Enemy* e = spawnEnemy("Scout");
    ASSERT_NE(e, nullptr);
    // Equal limits fix the otherwise random wait at 0.5 s. The bow must be down at 0.45 s and up
    // at 0.65 s, so the new loop waits a full turn before it shoots.
    e->betweenTurnAtackMin = e->betweenTurnAtackMax = 0.5f;
    e->reAttack();
    step(0.45f);
    EXPECT_FALSE(e->archeryUpNow());
    step(0.2f);
    EXPECT_TRUE(e->archeryUpNow());
}

}  // namespace
