// The duel plays under physics: in the first round of mission 1, after the hero's climb, the enemy's
// aimed shots reach the hero, a full draw by the hero reaches the enemy two steps up, and a fallen
// fighter comes to rest on the platform below whose colliders its death switched on.
#include <box2d/box2d.h>

#include <cmath>

#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/content/fighters/FighterFixture.h"

using eng::Vec3;

namespace {

class FighterPhysicsTest : public FighterFixture {
  protected:
    // The first round, both fighters in place, the enemy holding its fire until told.
    Enemy* firstRound() {
        match->onStartGame();
        Enemy* e = match->enemyIns.get();
        EXPECT_NE(e, nullptr);
        if (!e) return nullptr;
        e->betweenTurnAtackMin = e->betweenTurnAtackMax = 1000;
        step(5);
        EXPECT_TRUE(hero->canAttack) << "the hero has climbed";
        return e;
    }
    // Flies the arrow until it sticks, is knocked away or leaves the play area (back in the pool);
    // true when it did not stay in the air.
    bool flyOut(Arrow& a) {
        auto flying = [&a] { return a.isFire && a.gameObject().activeSelf(); };
        for (int f = 0; f < 240 && flying(); ++f) frame();
        return !flying();
    }
};

TEST_F(FighterPhysicsTest, TheEnemysAimedShotsReachTheHero) {
    Enemy* e = firstRound();
    ASSERT_NE(e, nullptr);
    e->rateHit = 100;
    hero->HP = 1000000;
    hero->HP_current = 1e6f;
    int hits = 0;
    for (int shot = 0; shot < 20; ++shot) {
        const float before = hero->HP_current;
        Arrow* a = e->arrows[0].get();
        ASSERT_NE(a, nullptr);
        e->startCoroutine(e->delayAttact(0));
        step(1.3f);
        ASSERT_TRUE(a->isFire) << "loosed";
        EXPECT_TRUE(flyOut(*a));
        if (hero->HP_current < before) ++hits;
        e->stopAllCoroutines();
    }
    // rateHit is the enemy's chance of an aimed shot: an aimed shot is meant to land.
    EXPECT_GE(hits, 15) << "aimed shots reach the hero's step";
}

TEST_F(FighterPhysicsTest, AFullDrawReachesTheEnemyTwoStepsUp) {
    Enemy* e = firstRound();
    ASSERT_NE(e, nullptr);
    const float rise = e->transform().position().y - hero->transform().position().y;
    EXPECT_GT(rise, 0.3f) << "the enemy stands higher";
    e->HP = 1000000;
    e->HP_current = 1e6f;
    int hits = 0;
    float farthest = 0;
    const float heroX = hero->transform().position().x;
    for (float angle = 90; angle <= 145; angle += 5) {
        const float before = e->HP_current;
        hero->archeryDown();
        hero->archeryUp(2.1f, angle);
        Arrow* a = hero->arrows[0].get();
        hero->attack();
        ASSERT_TRUE(a->isFire);
        flyOut(*a);
        farthest = std::max(farthest, std::fabs(a->transform().position().x - heroX));
        if (e->HP_current < before) ++hits;
        step(0.2f);
    }
    EXPECT_GE(hits, 1) << "some angle of a full draw strikes the enemy";
    EXPECT_GT(farthest, std::fabs(e->transform().position().x - heroX) + 1.f)
        << "a full draw carries past it";
}

TEST_F(FighterPhysicsTest, AFallenFighterComesToRestOnThePlatformBelow) {
    Enemy* e = firstRound();
    ASSERT_NE(e, nullptr);
    auto expectAtRestBelow = [](Person& fallen, float standY) {
        SCOPED_TRACE(fallen.gameObject().name());
        for (auto& rb : fallen.rigids) {
            SCOPED_TRACE(rb->gameObject().name());
            const eng::Vec2 p = rb->position();
            EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
            EXPECT_LT(rb->velocity().length(), 0.05f) << "at rest";
            EXPECT_LT(std::fabs(rb->angularVelocity()), 5.f) << "not spinning";
            EXPECT_LT(p.y, standY) << "fell";
            EXPECT_GT(p.y, standY - 3.f) << "caught by a platform, not fallen out of the world";
        }
        for (auto& h : fallen.hinges) {
            ASSERT_NE(h->b2joint(), nullptr);
            const b2Vec2 gap = h->b2joint()->GetAnchorA() - h->b2joint()->GetAnchorB();
            EXPECT_LT(gap.Length(), 0.03f) << h->gameObject().name() << " held together";
        }
    };
    // The enemy falls backwards off its step, away from the hero.
    const float enemyY = e->transform().position().y;
    e->hit(100000, BodyParts::Head, *looseArrow());
    ASSERT_TRUE(e->is_die);
    step(3);
    expectAtRestBelow(*e, enemyY);

    // The next round: the hero has climbed two platforms; shot down, it falls onto the one two below.
    step(3);
    ASSERT_NE(match->enemyIns.get(), e) << "the second enemy came in";
    ASSERT_TRUE(hero->canAttack) << "the hero has climbed again";
    match->enemyIns->stopAllCoroutines();
    const float heroY = hero->transform().position().y;
    hero->hit(100000, BodyParts::Head, *looseArrow());
    ASSERT_TRUE(hero->is_die);
    step(3);
    expectAtRestBelow(*hero, heroY);
}

}  // namespace
