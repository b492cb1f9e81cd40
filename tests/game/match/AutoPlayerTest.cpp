// The bot's aim in a round with an obstacle between the fighters, in the real game scene: a good
// hand should find the gap (under the rope, over the saw or the plank) and keep its shots clear of it.
#include <algorithm>
#include <string>
#include <vector>

#include "content/gameplay/GameplayTemplates.h"
#include "engine/core/FindObject.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/Enemy.h"
#include "game/fighters/Hero.h"
#include "game/fighters/ObstaclesBase.h"
#include "game/match/AutoPlayer.h"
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
    // `shots` shots of the bot at `skill`; neither fighter can fall, so every shot is seen to its end.
    Outcome shoot(float skill, uint64_t seed, int shots) {
        EXPECT_TRUE(waitForRound());
        AutoPlayer* bot = match->gameObject().addComponent<AutoPlayer>();
        bot->match = match;
        bot->skill = skill;
        bot->setSeed(seed);
        bot->arrowShape.massAlong = content::arrowMassCentreAlong();
        bot->arrowShape.tipAlong = content::kArrowTipAt / content::kArrowTipDistance;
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
                    if (c->bounds().contains({p.x, p.y})) {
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

}  // namespace
