// Where a fallen fighter's body comes to rest: on the platform its fall makes solid, inside the
// staircase, in every round of a mission and for both sides, even when the previous round's body is
// taken away while this one lies on the same platform.
#include <cmath>
#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/match/GameConfig.h"
#include "game/match/Platform.h"
#include "tests/game/match/MatchFlowFixture.h"

namespace {

class FallenFighterTest : public MatchFlowFixture {
  protected:
    // Fights `round` rounds (0 is the mission's first), each won at once, then waits for the next.
    void reachRound(int round) {
        ASSERT_TRUE(waitForRound());
        for (int r = 0; r < round; ++r) {
            killEnemy();
            step(0.3f);
            ASSERT_TRUE(waitForRound(12.f));
        }
        match->enemyIns->rateHit = -1;  // the enemy shoots no more: only the fall moves anything
    }
    static bool solid(const Platform& p) {
        const auto* c = p.sprs[0]->gameObject().getComponent<eng::Collider2D>();
        return c && c->enabled();
    }
    // The body lies still on the platform the fall made solid, within its block.
    static void expectRestingOn(const Person& p, const std::string& who) {
        const Platform* floor = p.platformSetCollider.get();
        ASSERT_NE(floor, nullptr) << who;
        EXPECT_TRUE(solid(*floor)) << who;
        const eng::Vec3 at = p.rigBody->transform().position();
        // On the block or one of its steps.
        const float base = floor->transform().position().y;
        const float top = base + GameConfig::heightPlatform * static_cast<float>(floor->getNum());
        EXPECT_GT(at.y, base) << who << " fell through the platform at " << base;
        EXPECT_LT(at.y, top + 0.8f) << who << " is not lying on the platform at " << base;
        EXPECT_LT(p.rigBody->velocity().length(), 0.3f) << who << " is still moving";
        const eng::SpriteRenderer& block = *floor->sprs[0];
        const float half = block.sprite()->size.x * 0.5f;
        EXPECT_LT(std::abs(at.x), half) << who << " lies past the end of the platform";
    }
};

TEST_F(FallenFighterTest, EitherFighterFallenInAnyRoundLiesOnThePlatformBelow) {
    for (uint64_t s : {1u, 5u, 8u, 10u, 12u, 33u}) {
        for (int round = 0; round < 3; ++round) {
            for (bool heroFalls : {true, false}) {
                const std::string who = std::string(heroFalls ? "hero" : "enemy") + " seed " +
                                        std::to_string(s) + " round " + std::to_string(round + 1);
                SCOPED_TRACE(who);
                seed = s;
                load();
                reachRound(round);
                Person* fallen = heroFalls ? static_cast<Person*>(hero) : match->enemyIns.get();
                if (heroFalls)
                    killHero();
                else
                    killEnemy();
                step(3.5f);  // a fallen enemy is stored 4 s after its death
                expectRestingOn(*fallen, who);
                GameManager::is_gameStart = false;
            }
        }
    }
}

TEST_F(FallenFighterTest, TheFirstRoundsBodyTakenAwayLeavesTheNextFallenOnTheSamePlatformLying) {
    load();
    reachRound(1);  // the first round's enemy lies on the bottom platform, stored 4 s after its death
    Platform* bottom = match->listPlatform[0].get();
    killHero();
    ASSERT_EQ(hero->platformSetCollider.get(), bottom);
    step(4.f);
    expectRestingOn(*hero, "hero");

    // Stood up again by a continue, the hero leaves the platform no longer solid.
    hero->init();
    EXPECT_FALSE(solid(*bottom));
}

}  // namespace
