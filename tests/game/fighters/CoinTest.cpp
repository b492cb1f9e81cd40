/*
 * Follows a coin from its throw to the counter: it falls, rests for 1 s after its first touch,
 * flies to the counter's current position, adds one to the match and goes inactive, which frees it
 * for the pool. The first test gets its coins from an enemy's death; the others take them from the
 * pool and call the collision handler by hand, so that the moment of the touch is exact. A coin
 * taken by hand needs its gameManager and position set and must be active before onFire().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/fighters/Coin.h"
#include "tests/game/fighters/ObstacleSceneFixture.h"

class CoinTest : public ObstacleSceneFixture {
  protected:
    // Walks the pool in its own order, so the first coin returned is also the first one the pool
    // can hand out again. Empty slots are passed over.
    std::vector<Coin*> activeCoins() {
        std::vector<Coin*> out;
        for (auto& r : pool->listCoin)
            if (Coin* c = r.get(); c && c->gameObject().activeSelf()) out.push_back(c);
        return out;
    }
};

TEST_F(CoinTest, CoinsThrownAtADeathRestThenFlyToTheCounterAndAddOneCoinEach) {
    // Two rounds, so the enemy killed here is not the boss of the last one.
    loadMission({0, 0});
    ASSERT_TRUE(waitForRound());
    ASSERT_NE(match->targetCoinPosition.get(), nullptr);
    const int before = match->coin, earnedBefore = holder->gameData.numEarnGolds;
    Enemy* e = match->enemyIns.get();
    e->HP_current = 0;
    e->die();
    const std::vector<Coin*> thrown = activeCoins();
    ASSERT_EQ(static_cast<int>(thrown.size()), e->coinsThrown);
    ASSERT_GE(thrown.size(), 2u);
    ASSERT_LE(thrown.size(), 7u);
    for (Coin* c : thrown) {
        EXPECT_EQ(c->gameManager.get(), match);
        EXPECT_EQ(c->objTarget.get(), &hero->gameObject());
        EXPECT_TRUE(c->rigidbody2d->isDynamic()) << "thrown";
    }
    step(0.95f);
    EXPECT_EQ(match->coin, before) << "each rests 1 s after its first touch before it flies";
    // The counter moves with the camera: each coin goes out where the counter is at that moment.
    std::vector<bool> counted(thrown.size(), false);
    // The coins land at different moments, so each is checked in the frame it is first seen
    // inactive. Comparing them all at the end would measure against a counter that has since moved
    // on. 240 frames bound the wait, and the check after the loop catches a coin still out.
    for (int f = 0; f < 240; ++f) {
        frame();
        const eng::Vec3 target = match->targetCoinPosition->transform().position();
        for (size_t i = 0; i < thrown.size(); ++i) {
            if (counted[i] || thrown[i]->gameObject().activeSelf()) continue;
            counted[i] = true;
            const eng::Vec3 p = thrown[i]->transform().position();
            EXPECT_NEAR(p.x, target.x, 0.1f);
            EXPECT_NEAR(p.y, target.y, 0.1f);
            EXPECT_FALSE(thrown[i]->isMove);
        }
    }
    ASSERT_TRUE(activeCoins().empty()) << "every coin lands and flies";
    EXPECT_EQ(match->coin, before + static_cast<int>(thrown.size()));
    EXPECT_EQ(holder->gameData.numEarnGolds, earnedBefore + static_cast<int>(thrown.size()));
    // The pool hands the counted coins out again at the next death.
    EXPECT_EQ(pool->getCoin(), thrown.front());
}

TEST_F(CoinTest, ACoinThatTouchesNothingIsNeverCountedAndASecondTouchDoesNotDelayItsFlight) {
    loadMission({0, 0});
    const int before = match->coin;
    Coin* falling = pool->getCoin();
    falling->gameManager = match;
    falling->transform().setPosition({40, 40, 0});  // nothing below it
    // The coin must be active before the next getCoin(), or the pool would hand out the same one
    // again.
    falling->gameObject().setActive(true);
    falling->onFire();

    Coin* bouncing = pool->getCoin();
    ASSERT_NE(bouncing, falling);
    bouncing->gameManager = match;
    bouncing->transform().setPosition({-40, 40, 0});
    bouncing->gameObject().setActive(true);
    bouncing->onFire();
    eng::Collision2D touch;
    bouncing->onCollisionEnter2D(touch);
    step(0.5f);
    bouncing->onCollisionEnter2D(touch);
    // The second touch came 0.5 s after the first, so this is 0.9 s after the first: still
    // resting. The next step reaches 1.05 s, when the flight must have begun. Had the second touch
    // restarted the wait, it would begin only at 1.5 s.
    step(0.4f);
    EXPECT_FALSE(bouncing->isMove);
    step(0.15f);
    EXPECT_TRUE(bouncing->isMove || !bouncing->gameObject().activeSelf()) << "1 s after the first touch";
    EXPECT_FALSE(bouncing->collider2d->enabled());

    // The coin that touched nothing falls on until it is plainly lost, then goes back to the pool,
    // never counted (it would fall, simulated, for ever).
    step(Coin::kLostAfter - 1.3f);
    EXPECT_TRUE(falling->gameObject().activeSelf()) << "still falling";
    EXPECT_FALSE(falling->isMove);
    step(0.4f);
    EXPECT_FALSE(falling->gameObject().activeSelf()) << Coin::kLostAfter << " s after its throw";
    EXPECT_EQ(pool->getCoin(), falling) << "free again for the next death";
    step(6.f);  // the bouncing coin flies from far out
    EXPECT_FALSE(bouncing->gameObject().activeSelf()) << "arrived";
    EXPECT_EQ(match->coin, before + 1) << "only the coin that touched something";
}

TEST_F(CoinTest, AFlyingCoinIsSeenOnItsWayToTheCounterAndArrivesBeforeTheWinPanelSaves) {
    loadMission({0, 0});
    ASSERT_TRUE(waitForRound());
    Coin* coin = pool->getCoin();
    coin->gameManager = match;
    coin->transform().setPosition({0, hero->transform().position().y, 0});
    coin->gameObject().setActive(true);
    coin->onFire();
    eng::Collision2D touch;
    coin->onCollisionEnter2D(touch);
    // The rest takes 1 s; the other 0.2 s is slack.
    ASSERT_TRUE(stepUntil([&] { return coin->isMove; }, 1.2f));
    // Each frame of the flight brings it closer to the counter, over long enough to be watched.
    int frames = 0;
    // Larger than any distance in the scene, so the first comparison passes.
    float last = 1e9f;
    // The frame limit ends the loop for a coin that never arrives; the upper bound on the flight
    // time then fails the test.
    while (coin->gameObject().activeSelf() && frames < 600) {
        const eng::Vec3 p = coin->transform().position(),
                        t = match->targetCoinPosition->transform().position();
        const float d = std::hypot(t.x - p.x, t.y - p.y);
        EXPECT_LT(d, last);
        last = d;
        frame();
        ++frames;
    }
    EXPECT_GE(frames * kFrame, 0.3f) << "a flight of a frame or two reads as the coin vanishing";
    EXPECT_LE(frames * kFrame, 1.5f);
}
