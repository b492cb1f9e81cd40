// The bot's aim in a round with an obstacle between the fighters, in the real game scene: a good
// hand should find the gap (under the plank or rope, over the saw) and keep its shots clear of it.
#include <string>

#include "content/gameplay/GameplayTemplates.h"
#include "game/fighters/Enemy.h"
#include "game/fighters/Hero.h"
#include "game/fighters/ObstaclesBase.h"
#include "game/match/AutoPlayer.h"
#include "tests/game/match/MatchFlowFixture.h"

namespace {

class AutoPlayerTest : public MatchFlowFixture {
  protected:
    // One round against `enemy` with `obstacle` (the table's number) between the fighters; neither
    // fighter can fall, so every shot of the bot is seen to its end.
    void loadRound(const std::string& enemy, int obstacle) {
        loadWith(R"({"missions":[{"enemyInfos":[{"id":1,"_name":")" + enemy + R"(","level":0,"obstacles":)" +
                     std::to_string(obstacle) + "}]}]}",
                 [] {});
    }
    // The bot's hits over `shots` shots at `skill`.
    AutoPlayer::Tally shoot(float skill, uint64_t seed, int shots) {
        EXPECT_TRUE(waitForRound());
        AutoPlayer* bot = match->gameObject().addComponent<AutoPlayer>();
        bot->match = match;
        bot->skill = skill;
        bot->setSeed(seed);
        bot->arrowShape.massAlong = content::arrowMassCentreAlong();
        bot->arrowShape.tipAlong = content::kArrowTipAt / content::kArrowTipDistance;
        Enemy* e = match->enemyIns.get();
        for (int i = 0; i < 60 * 240 && bot->tally.shots < shots + 1; ++i) {
            hero->HP_current = static_cast<float>(hero->HP);
            if (e) e->HP_current = 1e6f;
            frame();
        }
        AutoPlayer::Tally t = bot->tally;
        t.shots = std::min(t.shots, shots);
        return t;
    }
};

TEST_F(AutoPlayerTest, AGoodHandFindsTheGapPastEachObstacle) {
    // Sixty shots of a 0.8 hand, fixed seed. Aiming at the edge of the gap (the draw passing closest
    // to the body's middle, as in the open) gave 43 saw, 24 plank and 49 rope hits; the middle of the
    // gap, with a lob over the plank landing on the head, gives 47, 31 and 47. The open field gives 51.
    struct Case {
        const char* name;
        int obstacle;
        int leastHits;
    };
    for (const Case c : {Case{"saw", 1, 45}, Case{"plank", 2, 28}, Case{"rope", 3, 44}}) {
        SCOPED_TRACE(c.name);
        loadRound("Poacher", c.obstacle);
        const AutoPlayer::Tally t = shoot(0.8f, 7, 60);
        EXPECT_TRUE(match->obstaclesBase) << "the round was fought past its obstacle";
        EXPECT_EQ(t.shots, 60);
        EXPECT_GE(t.hits, c.leastHits);
        TearDown();
        SetUp();
    }
}

}  // namespace
