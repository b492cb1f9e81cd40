// The bot's aim in a round with an obstacle between the fighters, in the real game scene: a good
// hand should find the gap (under the rope, over the saw or the plank) and keep its shots clear of it;
// where nothing gets through (a blade in front of the bow, a raised shield) it waits and varies.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/gameplay/GameplayTemplates.h"
#include "engine/core/FindObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/Dravok.h"
#include "game/fighters/Enemy.h"
#include "game/fighters/Hero.h"
#include "game/fighters/ObjBase.h"
#include "game/fighters/ObstaclesBase.h"
#include "game/match/AutoPlayer.h"
#include "game/match/Platform.h"
#include "tests/game/match/MatchFlowFixture.h"

namespace {

class AutoPlayerTest : public MatchFlowFixture {
  protected:
    struct Outcome {
        int shots = 0, hits = 0;
        int blocked = 0;  // arrows whose tip entered the obstacle
    };
    // One round against `enemy` with `obstacle` (the table's number) between the fighters.
    void loadRound(const std::string& enemy, int obstacle) {
        loadWith(R"({"missions":[{"enemyInfos":[{"id":1,"_name":")" + enemy + R"(","level":0,"obstacles":)" +
                     std::to_string(obstacle) + "}]}]}",
                 [] {});
    }
    // The bot on the hero, as the autoplay session attaches it.
    AutoPlayer* addBot(float skill, uint64_t seed) {
        AutoPlayer* bot = match->gameObject().addComponent<AutoPlayer>();
        bot->match = match;
        bot->skill = skill;
        bot->setSeed(seed);
        bot->arrowShape.massAlong = content::arrowMassCentreAlong();
        bot->arrowShape.tipAlong = content::kArrowTipAt / content::kArrowTipDistance;
        return bot;
    }
    // `shots` shots of the bot at `skill`; neither fighter can fall, so every shot is seen to its end.
    Outcome shoot(float skill, uint64_t seed, int shots) {
        EXPECT_TRUE(waitForRound());
        AutoPlayer* bot = addBot(skill, seed);
        Enemy* e = match->enemyIns.get();
        Outcome out;
        std::vector<Arrow*> arrows, stopped;  // stopped: flying arrows already counted as blocked
        std::vector<eng::Collider2D*> obstacle;
        for (int i = 0; i < 60 * 240 && bot->tally.shots <= shots; ++i) {
            hero->HP_current = static_cast<float>(hero->HP);
            if (e) e->HP_current = 1e6f;
            frame();
            obstacle.clear();
            if (ObstaclesBase* o = match->obstaclesBase.get())
                o->gameObject().getComponentsInChildren<eng::Collider2D>(obstacle);
            // A pooled arrow flies again as a later shot: it counts afresh once it has landed.
            stopped.erase(std::remove_if(stopped.begin(), stopped.end(), [](Arrow* a) { return !a->isFire; }),
                          stopped.end());
            arrows.clear();
            eng::findObjectsOfType<Arrow>(arrows);
            for (Arrow* a : arrows) {
                if (!a->isFire || !a->fromHero || !a->arrowHead) continue;
                if (std::find(stopped.begin(), stopped.end(), a) != stopped.end()) continue;
                const eng::Vec3 p = a->arrowHead->transform().position();
                for (const eng::Collider2D* c : obstacle)
                    if (c->overlapPoint({p.x, p.y})) {
                        stopped.push_back(a);
                        ++out.blocked;
                        break;
                    }
            }
        }
        out.shots = std::min(bot->tally.shots, shots);
        out.hits = bot->tally.hits;
        return out;
    }
    // `steps` steps with the first at local x `x1`, as a platform lays itself out.
    static void layOut(Platform& p, int steps, float x1) {
        p.setNumPlatform(steps, 0.f);
        for (int i = 1; i <= steps; ++i)
            p.sprs[static_cast<size_t>(i)]->transform().setLocalPosition(
                {x1 - 0.5f * static_cast<float>(i - 1), 0.4f * static_cast<float>(i), 0});
    }
    // Two Hydras, the second behind the round saw; the hero's climb to the second round is laid out
    // as given (first step of the climb at local x `climbX`, the enemy's platform above it), and the
    // call returns with that round standing still, ready to shoot.
    void startSawRound(int climbSteps, float climbX, int aboveSteps, float aboveX) {
        loadWith(R"({"missions":[{"enemyInfos":[{"id":20,"_name":"Hydra","level":3,"obstacles":0},)"
                 R"({"id":20,"_name":"Hydra","level":3,"obstacles":1}]}]})",
                 [] {});
        ASSERT_TRUE(waitForRound());
        Platform* climb = hero->platformIdle.get();
        ASSERT_NE(climb, nullptr);
        Platform* above = match->getNextPlatform(climb);
        ASSERT_NE(above, climb);
        layOut(*climb, climbSteps, climbX);
        layOut(*above, aboveSteps, aboveX);
        match->resetListPlatform();
        killEnemy();
        ASSERT_TRUE(stepUntil(
            [&] {
                return match->currentRound == 1 && match->obstaclesBase && hero->canAttack && hero->is_idle &&
                       match->enemyIns && match->enemyIns->is_idle;
            },
            8.f));
    }
};

TEST_F(AutoPlayerTest, AGoodHandKeepsItsShotsClearOfEachObstacle) {
    // Sixty shots of a 0.8 hand, fixed seed. Aimed at the edge of the gap (the draw passing closest
    // to the body's middle, as in the open), 9 shots met the saw, 13 the plank and 1 the rope, for
    // 43, 24 and 49 hits; the open field gives 51.
    struct Case {
        const char* name;
        int obstacle;
        int mostBlocked, leastHits;
    };
    for (const Case c : {Case{"saw", 1, 3, 40}, Case{"plank", 2, 5, 26}, Case{"rope", 3, 5, 44}}) {
        SCOPED_TRACE(c.name);
        loadRound("Poacher", c.obstacle);
        const Outcome o = shoot(0.8f, 7, 60);
        EXPECT_TRUE(match->obstaclesBase) << "the round was fought past its obstacle";
        EXPECT_EQ(o.shots, 60);
        EXPECT_LE(o.blocked, c.mostBlocked);
        EXPECT_GE(o.hits, c.leastHits) << "clear of the obstacle, and still on the enemy";
        TearDown();
        SetUp();
    }
}

TEST_F(AutoPlayerTest, ALobPassesCloseOverTheSawWhereItsBoxWouldBlockIt) {
    // A round that stalled a whole mission: the hero ends a two-step climb just left of the saw, its
    // bow level with the saw's middle, and the enemy stands on a five-step platform beyond. The bow
    // tilts no higher than about 60 degrees, so only a lob passing close by the round blade gets
    // over it; the blade's box closes that gap.
    ASSERT_NO_FATAL_FAILURE(startSawRound(2, -0.23f, 5, -0.01f));
    const eng::Vec3 h = hero->transform().position(), e = match->enemyIns->transform().position();
    const eng::Vec3 saw = match->obstaclesBase->transform().position();
    EXPECT_NEAR(h.x, -1.06f, 0.05f);
    EXPECT_NEAR(e.x - h.x, 3.47f, 0.05f);
    EXPECT_NEAR(e.y - h.y, 2.f, 0.01f);
    EXPECT_NEAR(saw.x, 0.f, 1e-4f);
    EXPECT_NEAR(saw.y - h.y, 1.f, 1e-4f);

    const Outcome o = shoot(0.8f, 14, 40);
    EXPECT_EQ(o.shots, 40);
    EXPECT_GE(o.hits, 16) << "over the blade and onto the enemy";
    EXPECT_LE(o.blocked, 4) << "clear of the blade";
}

TEST_F(AutoPlayerTest, WhenNoDrawReachesTheBotEasesBackLooksAgainAndTriesOtherArcs) {
    // A blade right in front of the bow: no draw gets past it. The closest miss of the search is
    // one draw, fired into the blade at every chance; a person waits a moment between tries and
    // varies the arc.
    loadRound("Poacher", 1);
    ASSERT_TRUE(waitForRound());
    ObstaclesBase* saw = match->obstaclesBase.get();
    ASSERT_NE(saw, nullptr);
    eng::Transform* root = saw->transform().parent();
    const eng::Vec3 h = hero->transform().position();
    const float ahead = match->enemyIns->transform().position().x > h.x ? 0.55f : -0.55f;
    root->setPosition({h.x + ahead, h.y + 1.f, 0});

    AutoPlayer* bot = addBot(1.f, 3);  // no hand errors: every loosed draw is the one planned
    struct Draw {
        int force, angle;  // hundredths, tenths of a degree
        bool operator==(const Draw&) const = default;
    };
    std::vector<Draw> draws;
    Enemy* e = match->enemyIns.get();
    int shots = 0;
    for (int i = 0; i < 60 * 40; ++i) {
        hero->HP_current = static_cast<float>(hero->HP);
        if (e) e->HP_current = static_cast<float>(e->HP);
        frame();
        if (bot->tally.shots == shots) continue;
        shots = bot->tally.shots;
        const Draw d{static_cast<int>(std::lround(hero->force * 100.f)),
                     static_cast<int>(std::lround(hero->handLeft_rotate->transform().rotationZ() * 10.f))};
        if (std::find(draws.begin(), draws.end(), d) == draws.end()) draws.push_back(d);
    }
    EXPECT_GE(shots, 4) << "it still shoots now and then";
    EXPECT_LE(shots, 14)
        << "most looks ease the bow back without loosing (the closest miss at every chance: 44)";
    EXPECT_GE(draws.size(), static_cast<size_t>(std::min(shots, 4))) << "another arc at each try";
    EXPECT_EQ(bot->tally.hits, 0);
}

TEST_F(AutoPlayerTest, WhileTheEnemysShieldIsUpTheBotHoldsItsArrowsAndHitsOnceItDrops) {
    loadRound("Stormcaller", 0);  // a shield variant, in the open
    ASSERT_TRUE(waitForRound());
    Enemy* e = match->enemyIns.get();
    ASSERT_NE(e, nullptr);
    eng::Transform* protect = e->transform().find("protect");
    ASSERT_NE(protect, nullptr);
    AutoPlayer* bot = addBot(1.f, 5);
    // Raised as a hit below 150 raises it, once a life, for its 5 s; neither fighter can fall.
    auto* shielded = dynamic_cast<Dravok*>(e);
    ASSERT_NE(shielded, nullptr);
    shielded->theFirst = false;
    protect->gameObject().setActive(true);
    auto play = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            hero->HP_current = static_cast<float>(hero->HP);
            e->HP_current = static_cast<float>(e->HP);
            frame();
        }
    };
    play(5.f);
    const int shots = bot->tally.shots;
    EXPECT_LE(shots, 2) << "the closest miss into the shield at every chance: 5";
    EXPECT_EQ(bot->tally.hits, 0);
    protect->gameObject().setActive(false);
    play(5.f);
    EXPECT_GE(bot->tally.hits, 3) << "aimed again as soon as it dropped";
}

TEST_F(AutoPlayerTest, TheSawLeavesRoomForALobWhereTheHeroStandsClosestToTheMiddle) {
    // A two-step climb whose first step is at the middle leaves the hero 0.86 from it, the closest
    // the staircase allows. A blade in the middle then covered every arc the bow can shoot: no hit
    // in 40 shots, so each replay of the mission (same staircase) was lost.
    ASSERT_NO_FATAL_FAILURE(startSawRound(2, 0.f, 3, -0.5f));
    const eng::Vec3 h = hero->transform().position(), e = match->enemyIns->transform().position();
    const eng::Vec3 saw = match->obstaclesBase->transform().position();
    ASSERT_NEAR(h.x, -0.86f, 0.05f);
    EXPECT_GT(saw.x, h.x);
    EXPECT_LT(saw.x, e.x) << "still between the fighters";
    EXPECT_NEAR(saw.y - h.y, 1.f, 1e-4f);

    const Outcome o = shoot(0.8f, 14, 40);
    EXPECT_EQ(o.shots, 40);
    EXPECT_GE(o.hits, 16) << "over the blade and onto the enemy";
}

}  // namespace
