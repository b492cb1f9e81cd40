// Arrows in the real scene: flight, pinning into a zone (once), shields, bounds and the pool.
#include <cmath>
#include <set>

#include "content/fighters/FigureGeometry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/BoxTrigger.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"

namespace {

// Shoots pool arrows at the real figures and follows them until they are pinned, knocked away or
// returned. A shot starts in shootFrom, physics carries it, and isFire drops when the flight ends;
// the arrow's parent then tells what happened, since a pinned arrow hangs under the zone it hit
// and a knocked one has no parent. Afterwards the arrow goes back from the pool's play list to its
// idle list. The setup silences the enemy's coroutines so that its volleys do not mix with the
// test's arrows.
class GameplayArrowTest : public GameplaySceneFixture {
  protected:
    void SetUp() override {
        GameplaySceneFixture::SetUp();
        ASSERT_TRUE(waitForRound());
        enemy = match->enemyIns.get();
        enemy->rateHit = -1;
        // The enemy's own volleys stay on its bow for these tests.
        enemy->stopAllCoroutines();
    }
    eng::Bounds2D zoneOf(Person& p, BodyParts part) {
        std::vector<BoxTrigger*> zones;
        p.gameObject().getComponentsInChildren<BoxTrigger>(zones);
        for (BoxTrigger* z : zones)
            if (z->bodyParts == part) return z->gameObject().getComponent<eng::Collider2D>()->bounds();
        // ASSERT macros cannot be used in a function that returns a value, so a missing zone is
        // recorded as a failure and empty bounds are returned.
        ADD_FAILURE() << "no zone " << static_cast<int>(part);
        return {};
    }
    // A loose arrow from the pool at `from`, pointing along `dir`, loosed with `speed` (world units
    // per second) the way a shooter looses it.
    Arrow* shootFrom(eng::Vec2 from, eng::Vec2 dir, float speed, bool isHero = true) {
        Arrow* a = pool->getArrow(0);
        // The scale is set before fire, which derives sub from its sign: this positive x scale
        // needs no turn, while a mirrored one gives 180.
        a->transform().setLocalScale({content::figure::kFigureScale, content::figure::kFigureScale, 1});
        a->transform().setPosition({from.x, from.y, 0});
        // atan2 returns radians, and 57.2957795 converts them to the degrees that setRotationZ
        // takes.
        a->transform().setRotationZ(std::atan2(dir.y, dir.x) * 57.2957795f);
        a->dame = 10;
        a->fire(1.f, isHero);
        // Set after fire, because fire gives the arrow a velocity of its own that would replace
        // this one. dir is not normalised: {1, 0.1} at speed 12 flies at about 12.06.
        a->rigid->setVelocity(dir * speed);
        return a;
    }
    Enemy* enemy = nullptr;
};

TEST_F(GameplayArrowTest, AnArrowTurnsWithItsFlightAndPinsOnceIntoTheFirstZoneItEnters) {
    // Level, through the enemy's torso from the hero's side: the bow arm and the body lie on the way.
    eng::Bounds2D body = zoneOf(*enemy, BodyParts::Body);
    // side is 1 when the hero stands to the right of the enemy and -1 otherwise. Starting at +side
    // and flying along -side therefore comes from the hero's side in either layout.
    const float side = hero->transform().position().x > enemy->transform().position().x ? 1.f : -1.f;
    eng::Vec2 from{body.center().x + side * 2.f, body.center().y + 0.25f};
    Arrow* a = shootFrom(from, {-side, 0.1f}, 12.f);
    frame();
    eng::Vec2 v = a->rigid->velocity();
    float facing = std::atan2(v.y, v.x) * 57.2957795f;
    float rot = a->transform().rotationZ();
    // remainder brings the difference into -180..180, so angles on both sides of the wrap, such as
    // 359 and 1, count as 2 degrees apart. sub is taken off because the arrow's rotation includes
    // it.
    EXPECT_NEAR(std::remainder(rot - facing - static_cast<float>(a->sub), 360.f), 0.f, 1.5f);
    const float hp = enemy->HP_current;
    ASSERT_TRUE(stepUntil([&] { return !a->isFire; }, 1.f));
    BoxTrigger* zone = a->transform().parent()->gameObject().getComponent<BoxTrigger>();
    ASSERT_NE(zone, nullptr) << "pinned into a zone";
    EXPECT_EQ(zone->person.get(), enemy);
    EXPECT_LT(enemy->HP_current, hp);
    const float afterOne = enemy->HP_current;
    // With its collider off and its body out of the simulation, the stuck arrow can no longer
    // enter a zone or fall off the figure.
    EXPECT_FALSE(a->cir2d->enabled());
    EXPECT_EQ(a->spr->sortingOrder(), Arrow::kOrderStuck);
    EXPECT_FALSE(a->rigid->simulated());
    // It moves with the part, and no other zone it lies in hears it again.
    eng::Vec3 local = a->transform().localPosition();
    step(1.f);
    EXPECT_EQ(a->transform().localPosition(), local);
    EXPECT_FLOAT_EQ(enemy->HP_current, afterOne);
    step(0.3f);  // the hit's score lands 1.2 s after it
    // The score takes the zone's value before defences: an arrow of 10 gives 10 on the body and 7
    // on a foot.
    EXPECT_EQ(match->score, Person::zoneDamage(a->dame, zone->bodyParts)) << "the zone's shown value, once";
    step(0.25f);
    // 1.5 s after it stuck it is back in the pool: idle, inactive, without a parent.
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(a->transform().parent(), nullptr);
    // The arrow has now been stuck for 1 + 0.3 + 0.25 = 1.55 s, just past its time on the figure.
    EXPECT_NE(std::find(pool->arrow_idle.begin(), pool->arrow_idle.end(), eng::Ref<Arrow>(a)),
              pool->arrow_idle.end());
}

TEST_F(GameplayArrowTest, AFastArrowNeverStepsOverAZone) {
    // 60 units a second crosses more than a figure per physics step.
    for (float speed : {30.f, 45.f, 60.f}) {
        // Read again for each speed, since the figure may have moved since the last shot.
        eng::Bounds2D head = zoneOf(*enemy, BodyParts::Head);
        const float side = hero->transform().position().x > enemy->transform().position().x ? 1.f : -1.f;
        Arrow* a = shootFrom({head.center().x + side * 2.5f, head.center().y}, {-side, 0}, speed);
        ASSERT_TRUE(stepUntil([&] { return !a->isFire; }, 1.f)) << speed;
        ASSERT_NE(a->transform().parent(), nullptr) << speed;
        BoxTrigger* zone = a->transform().parent()->gameObject().getComponent<BoxTrigger>();
        ASSERT_NE(zone, nullptr) << speed;
        // Pinned where it touched, not a step beyond.
        EXPECT_LT(std::fabs(a->tipPosition().x - head.center().x), 0.5f * (head.max.x - head.min.x) + 0.1f)
            << speed;
        enemy->HP_current = static_cast<float>(enemy->HP);  // keep it standing
        // Sends the pinned arrow back at once instead of waiting out its time, so it is not left
        // in the head for the next speed.
        a->destroyArrowNow();
    }
}

// A shield's tag decides whose arrows it stops: Protect lets hero arrows through and stops the
// enemy's, EnemyProtect stops the hero's.
TEST_F(GameplayArrowTest, ShieldsKnockAwayTheOtherSidesArrowsOnly) {
    eng::Bounds2D body = zoneOf(*enemy, BodyParts::Body);
    const float side = hero->transform().position().x > enemy->transform().position().x ? 1.f : -1.f;
    auto shield = [&](const char* tag) {
        eng::GameObject* s = eng::GameObject::create(std::string("shield_") + tag);
        s->setTag(tag);
        s->setLayer(content::figure::kLayerShield);
        // The shield stands one unit in front of the body, and the hero's arrows start two units
        // out, so they have to cross it before they can reach a zone.
        s->transform().setPosition({body.center().x + side * 1.f, body.center().y, 0});
        s->addComponent<eng::BoxCollider2D>(eng::Vec2{0.2f, 2.f})->setIsTrigger(true);
        return s;
    };
    eng::GameObject* own = shield("Protect");
    frame();
    Arrow* passes = shootFrom({body.center().x + side * 2.f, body.center().y}, {-side, 0}, 12.f);
    step(0.15f);
    // At 12 units a second, 0.15 s covers about 1.8 units, which is past the shield. The arrow may
    // already have been pinned by then, so either state counts as having passed.
    EXPECT_TRUE(passes->isFire || passes->transform().parent()) << "a hero arrow passes the hero's shield";
    ASSERT_TRUE(stepUntil([&] { return !passes->isFire; }, 1.f));
    EXPECT_NE(passes->transform().parent(), nullptr);
    // Removed before the next part, so that the EnemyProtect shield is the one thing standing
    // between the arrow and the enemy.
    eng::GameObject::destroy(own);

    shield("EnemyProtect");
    frame();
    const float hp = enemy->HP_current;
    Arrow* knocked = shootFrom({body.center().x + side * 2.f, body.center().y}, {-side, 0}, 12.f);
    ASSERT_TRUE(stepUntil([&] { return !knocked->isFire; }, 1.f));
    // Read as soon as the flight ends, before the knock shows in the velocity. The two frames
    // below let it take effect, and the difference is the push alone.
    const float incoming = knocked->rigid->velocity().x;
    EXPECT_EQ(knocked->transform().parent(), nullptr) << "not pinned";
    EXPECT_FALSE(knocked->cir2d->enabled());
    EXPECT_FALSE(knocked->trailObj->activeSelf());
    frame();
    frame();
    // Thrown back against its travel (an impulse of at least 610 × 0.02 on its mass), up, spinning.
    const float pushed = (knocked->rigid->velocity().x - incoming) * side;
    EXPECT_GE(pushed, 610.f * 0.02f / knocked->rigid->mass() - 1e-3f);
    EXPECT_LE(pushed, 699.f * 0.02f / knocked->rigid->mass() + 1e-3f);
    EXPECT_GT(knocked->rigid->velocity().y, 0.f);
    EXPECT_NE(knocked->rigid->angularVelocity(), 0.f);
    step(1.f);
    EXPECT_FLOAT_EQ(enemy->HP_current, hp);
    // An enemy arrow meeting the hero's shield is knocked away the same way.
    eng::GameObject* heroShield = shield("Protect");
    heroShield->transform().setPosition({body.center().x + side * 1.f, body.center().y, 0});
    frame();
    // The EnemyProtect shield still stands at the same place, so this arrow also shows that an
    // enemy arrow is stopped by the hero's shield and not by its own. It starts 0.6 above the
    // centre, inside the shield's half height of 1.
    Arrow* enemyArrow = shootFrom({body.center().x, body.center().y + 0.6f}, {side, 0}, 12.f, false);
    ASSERT_TRUE(stepUntil([&] { return !enemyArrow->isFire; }, 1.f));
    EXPECT_EQ(enemyArrow->transform().parent(), nullptr);
}

TEST_F(GameplayArrowTest, LeavingThePlayAreaReturnsTheArrowAtOnce) {
    // At 10 units a second the arrow needs about 0.02 s to get from 5.8 beyond 6, so the 0.2 s
    // limit leaves no room for the delay a stuck arrow has.
    Arrow* a = shootFrom({5.8f, 3.f}, {1, 0}, 10.f);
    ASSERT_TRUE(stepUntil([&] { return !a->gameObject().activeSelf(); }, 0.2f)) << "x 6.01 is outside";
    EXPECT_EQ(a->transform().parent(), nullptr);
    // The exact counts show that the arrow moved from one list to the other, and was not added to
    // the free list twice.
    EXPECT_EQ(std::count(pool->arrow_idle.begin(), pool->arrow_idle.end(), eng::Ref<Arrow>(a)), 1);
    EXPECT_EQ(std::count(pool->arrow_play.begin(), pool->arrow_play.end(), eng::Ref<Arrow>(a)), 0);
}

TEST_F(GameplayArrowTest, AnArrowLoosedFacingLeftPointsAlongItsFlight) {
    Arrow* a = pool->getArrow(0);
    a->transform().setLocalScale({-content::figure::kFigureScale, content::figure::kFigureScale, 1});
    a->transform().setPosition({0, 4, 0});
    // No velocity is set by hand here, so the flight direction is the one fire derives from the
    // mirrored scale.
    a->fire(1.f, true);
    EXPECT_EQ(a->sub, 180);
    frame();
    frame();
    eng::Vec2 v = a->rigid->velocity();
    ASSERT_LT(v.x, 0.f);
    eng::Vec2 tipDir = a->tipPosition() - eng::Vec2{a->transform().position().x, a->transform().position().y};
    // A positive dot product means that the line from the arrow's origin to its tip points the
    // same way as its velocity. If the half turn in sub were left out, the tip would trail and the
    // sum would be negative.
    EXPECT_GT(tipDir.x * v.x + tipDir.y * v.y, 0.f) << "the tip leads";
}

TEST_F(GameplayArrowTest, AnArrowPinnedInAMirroredFighterFollowsIt) {
    ASSERT_LT(hero->transform().lossyScale().x, 0.f);
    // Raised far above the damage of a head hit, so the hero stays on its feet and does not turn
    // into a ragdoll under the arrow.
    hero->HP = hero->HP_before = 100000;
    hero->HP_current = 100000.f;
    eng::Bounds2D body = zoneOf(*hero, BodyParts::Head);
    const float side = enemy->transform().position().x > hero->transform().position().x ? 1.f : -1.f;
    Arrow* a = shootFrom({body.center().x + side * 1.5f, body.center().y}, {-side, 0}, 15.f, false);
    ASSERT_TRUE(stepUntil([&] { return !a->isFire; }, 1.f));
    ASSERT_NE(a->transform().parent(), nullptr);
    ASSERT_TRUE(a->transform().isChildOf(&hero->transform()));
    eng::Vec2 before = a->tipPosition();
    eng::Vec3 heroAt = hero->transform().position();
    hero->transform().setPosition({heroAt.x + 0.5f, heroAt.y, 0});
    eng::Vec2 after = a->tipPosition();
    // The hero's x scale is negative, so a sign lost in the parent chain would carry the tip the
    // wrong way. Moving the hero by 0.5 has to move the tip by 0.5 in the same direction and leave
    // its height alone.
    EXPECT_NEAR(after.x - before.x, 0.5f, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
}

}  // namespace

namespace {

// Storing an enemy has to give up the arrows hanging on it first. Otherwise they would stay under
// an inactive figure, missing from the free list, and come back into view with its next life.
TEST_F(GameplayArrowTest, ArrowsStillStuckInAStoredEnemyGoBackWithIt) {
    eng::Bounds2D body = zoneOf(*enemy, BodyParts::Body);
    const float side = hero->transform().position().x > enemy->transform().position().x ? 1.f : -1.f;
    Arrow* a = shootFrom({body.center().x + side * 2.f, body.center().y + 0.25f}, {-side, 0.1f}, 12.f);
    ASSERT_TRUE(stepUntil([&] { return !a->isFire; }, 1.f));
    ASSERT_TRUE(a->isStuck());
    ASSERT_TRUE(a->transform().isChildOf(&enemy->transform()));
    // Remembered before disableObj, which gives the nocked arrow back to the pool as well.
    Arrow* nocked = enemy->arrows.empty() ? nullptr : enemy->arrows[0].get();
    enemy->disableObj();  // stored before the fade ended
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(std::count(pool->arrow_idle.begin(), pool->arrow_idle.end(), eng::Ref<Arrow>(a)), 1);
    if (nocked) {
        EXPECT_EQ(std::count(pool->arrow_idle.begin(), pool->arrow_idle.end(), eng::Ref<Arrow>(nocked)), 1);
    }
}

}  // namespace
