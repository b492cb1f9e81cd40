/*
 * Drives the saw, the plank and the rope through whole rounds and through single arrow hits. The
 * round tests load a mission that names an obstacle and follow it from its placing through the
 * break-up. The arrow tests load a mission without one, place the obstacle by hand, shoot, wait
 * until the arrow's isFire turns false and let a few frames pass before reading the effect. One
 * obstacle object serves several hits or rounds, so motion left over from an earlier one has to be
 * cleared before the next. The static functions behind the plank's spin and the rope's push are
 * also called directly, to pin their sign and size.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/fighters/RopeController.h"
#include "game/fighters/ShawController.h"
#include "game/fighters/WoodController.h"
#include "tests/game/fighters/ObstacleSceneFixture.h"

namespace {

// One row of the round test: the number the mission uses for the obstacle, how far above the hero
// its root is expected, and the label for the failure trace.
struct Kind {
    int obstacle;
    float height;
    const char* name;
};

}  // namespace

class ObstacleTest : public ObstacleSceneFixture {
  protected:
    // Maps a mission's obstacle number to the match's object for it. Numbers other than 1 to 3
    // give null, so a caller that dereferences the result, as anyShown does, has to stay within
    // that range.
    ObstaclesBase* byKind(int obstacle) {
        switch (obstacle) {
            case 1:
                return match->shaw.get();
            case 2:
                return match->wood.get();
            case 3:
                return match->rope.get();
            default:
                return nullptr;
        }
    }
    bool anyShown() {
        for (int k = 1; k <= 3; ++k)
            if (rootOf(*byKind(k)).activeSelf()) return true;
        return false;
    }
    // A failed ASSERT here returns from this helper only; the calling test carries on. The health
    // is set to zero before die() is called.
    void killEnemy() {
        Enemy* e = match->enemyIns.get();
        ASSERT_NE(e, nullptr);
        e->HP_current = 0;
        e->die();
    }
};

TEST_F(ObstacleTest, TheRoundsObstacleStandsAboveTheHeroAndGoesWithABreakUpAtTheNextRound) {
    for (const Kind& k : {Kind{1, 1.f, "saw"}, Kind{2, 2.f, "plank"}, Kind{3, 5.f, "rope"}}) {
        SCOPED_TRACE(k.name);
        // The list has one entry per round: the first round gets the obstacle, and the 0 after it
        // stands for a round without one, which the end of the loop relies on.
        loadMission({k.obstacle, 0, 0});
        ObstaclesBase* o = byKind(k.obstacle);
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(anyShown()) << "nothing stands before the first round";
        ASSERT_TRUE(waitForRound());
        ASSERT_EQ(match->obstaclesBase.get(), o);
        eng::GameObject& root = rootOf(*o);
        ASSERT_TRUE(root.activeSelf());
        EXPECT_FLOAT_EQ(root.transform().position().x, 0.f);
        EXPECT_NEAR(root.transform().position().y, hero->transform().position().y + k.height, 1e-3f);
        eng::GameObject* impack = nullptr;
        eng::Animator* spin = nullptr;
        // Each kind has its own impack field, so the concrete type has to be found first. Only the
        // saw sets spin; for the plank and the rope it stays null and the animator check further
        // down is skipped.
        if (auto* s = dynamic_cast<ShawController*>(o)) {
            impack = s->impack.get();
            spin = s->animator.get();
            EXPECT_TRUE(spin->enabled()) << "the saw spins";
        } else if (auto* w = dynamic_cast<WoodController*>(o)) {
            impack = w->impack.get();
        } else if (auto* r = dynamic_cast<RopeController*>(o)) {
            impack = r->impack.get();
        }
        ASSERT_NE(impack, nullptr);
        EXPECT_FALSE(impack->activeSelf());

        // The plank and the rope hang from their hinge: a round later they are where they were put.
        step(1.f);
        EXPECT_NEAR(o->transform().position().y, root.transform().position().y, 0.02f);

        killEnemy();
        step(0.6f);  // the enemy calls the next round 0.5 s after its death
        // The match lets go of the obstacle at once, while the root stays active for the break-up.
        // The two are checked separately because they end at different times.
        EXPECT_EQ(match->obstaclesBase.get(), nullptr);
        EXPECT_TRUE(root.activeSelf()) << "the break-up shows first";
        EXPECT_TRUE(impack->activeSelf());
        if (spin) {
            EXPECT_FALSE(spin->enabled()) << "the saw stops spinning as it breaks up";
        }
        // By now 0.6 + 1.05 = 1.65 s have passed since the death. The removal came at about 0.5 s,
        // so its one second is over at about 1.5 s.
        step(1.05f);
        EXPECT_FALSE(root.activeSelf()) << "hidden 1 s after the removal";
        ASSERT_TRUE(waitForRound());
        EXPECT_FALSE(anyShown()) << "a round without an obstacle shows none";
        EXPECT_EQ(match->obstaclesBase.get(), nullptr);
    }
}

TEST_F(ObstacleTest, TheSameObstacleTwoRoundsRunningStandsForTheSecondRoundToo) {
    // A hero that reaches its new step within the break-up's second places the plank while it breaks.
    loadMission({2, 2, 0});
    ASSERT_TRUE(waitForRound());
    auto* wood = dynamic_cast<WoodController*>(match->wood.get());
    eng::GameObject& root = rootOf(*wood);
    const float firstY = root.transform().position().y;
    // Shot from the left, 0.06 below the plank's root, so that an arrow is stuck in the plank when
    // the round ends.
    Arrow* pinned = shootFrom({-1.6f, firstY - 0.06f}, {1, 0}, 12, true);
    ASSERT_TRUE(stepUntil([&] { return !pinned->isFire; }, 1.f));
    killEnemy();
    step(0.6f);
    // Confirms that the break-up is still running. Without this the test could pass without ever
    // placing the plank in the middle of it.
    ASSERT_TRUE(wood->removing());
    // Raises the hero by 1.2 and places the obstacle by hand, which stands in for a hero that
    // arrives early. The higher position is what later tells the new place from the old one.
    hero->transform().setPosition(hero->transform().position() + eng::Vec3{0, 1.2f, 0});
    match->instanceObstales();
    frame();
    EXPECT_FALSE(wood->removing());
    EXPECT_FALSE(pinned->gameObject().activeSelf()) << "last round's arrow is not carried along";
    // The wait has to outlast the one second of the break-up, so that a hide still pending from
    // the first round would show up as an inactive root.
    step(1.5f);  // well past the first plank's break-up
    ASSERT_TRUE(root.activeSelf());
    EXPECT_EQ(match->obstaclesBase.get(), wood);
    EXPECT_GT(root.transform().position().y, firstY);
    EXPECT_NEAR(wood->transform().position().y, root.transform().position().y, 0.02f)
        << "the plank hangs from its new place, not the old one";
    EXPECT_NEAR(wood->transform().position().x, root.transform().position().x, 0.02f);
    // The plank has to be whole again after the second placing: picture and collider on, impack
    // off.
    EXPECT_TRUE(wood->spr->enabled());
    EXPECT_TRUE(wood->pcollider->enabled());
    EXPECT_FALSE(wood->impack->activeSelf());
}

TEST_F(ObstacleTest, ThePlankPinsTheArrowsOfBothSidesAndSpinsAwayFromTheSideStruck) {
    loadMission({0, 0});
    auto* wood = dynamic_cast<WoodController*>(match->wood.get());
    struct Case {
        bool fromHero;
        float dy;  // the arrow's height against the plank's
        bool positive;
    };
    // From the left: below spins it counter-clockwise, above clockwise.
    for (const Case& c : {Case{true, -0.06f, true}, Case{false, -0.06f, true}, Case{false, 0.06f, false}}) {
        // The plank still turns from the previous row. Its spin and angle are cleared so that the
        // sign read below comes from this arrow alone.
        place(*wood, {0, 3});
        wood->rigBody->setAngularVelocity(0);
        wood->transform().setRotationZ(0);
        frame();
        Arrow* a = shootFrom({-1.6f, 3 + c.dy}, {1, 0}, 12, c.fromHero);
        ASSERT_TRUE(stepUntil([&] { return !a->isFire; }, 1.f));
        EXPECT_EQ(a->transform().parent(), &wood->transform()) << "pinned into the plank";
        EXPECT_FALSE(a->rigid->simulated());
        EXPECT_EQ(a->spr->sortingOrder(), Arrow::kOrderStuck);
        // A torque shows in the angular velocity only after physics has stepped, so frames are run
        // before it is read.
        frame();
        frame();
        const float w = wood->rigBody->angularVelocity();
        EXPECT_NE(w, 0.f);
        EXPECT_EQ(w > 0, c.positive) << "dy " << c.dy << " angular velocity " << w;
        step(1.6f);
        EXPECT_FALSE(a->gameObject().activeSelf()) << "the pinned arrow fades back to the pool";
        EXPECT_EQ(a->transform().parent(), nullptr);
    }
}

TEST_F(ObstacleTest, TheRopeIsPushedAwayFromTheArrowsSide) {
    loadMission({0, 0});
    auto* rope = dynamic_cast<RopeController*>(match->rope.get());
    // A side of -1 starts the arrow at x -1.8 flying right, and the rope has to move right; a side
    // of 1 mirrors this. The expected sign of vx is thus the opposite of side.
    for (float side : {-1.f, 1.f}) {
        place(*rope, {0, 4.5f});
        // The swing from the first side is cleared, since it would otherwise mix with the second
        // push.
        rope->rigBody->setVelocity({});
        rope->rigBody->setAngularVelocity(0);
        frame();
        Arrow* a = shootFrom({1.8f * side, 2.6f}, {-side, 0}, 12, true);
        ASSERT_TRUE(stepUntil([&] { return !a->isFire; }, 1.f));
        EXPECT_EQ(a->transform().parent(), &rope->transform());
        frame();
        frame();
        const float vx = rope->rigBody->velocity().x;
        EXPECT_EQ(vx > 0, side < 0) << "struck from " << (side < 0 ? "the left" : "the right") << ": " << vx;
        step(3.f);  // it swings back under its hinge
        EXPECT_NEAR(rope->transform().position().y, 4.5f, 0.05f);
        rootOf(*rope).setActive(false);
    }
    // The push's size: 1000..1999 from the left, -2000..-1001 from the right or level.
    for (int i = 0; i < 200; ++i) {
        // The size may change from call to call, so the bounds are checked over many calls. Equal
        // x values, as in the second call, fall in with the right side and give a negative push.
        const float left = RopeController::pushX(-0.1f, 0.f), right = RopeController::pushX(0.f, 0.f);
        ASSERT_GE(left, 1000.f);
        ASSERT_LE(left, 1999.f);
        ASSERT_GE(right, -2000.f);
        ASSERT_LE(right, -1001.f);
    }
}

TEST_F(ObstacleTest, PlankSpinSignAndSizeByQuadrant) {
    struct Case {
        eng::Vec2 arrow;
        bool positive;
    };
    // The torque is positive when x and y are both below the centre or both not below it. Zero
    // counts as not below: {0, 0} is positive, while {-1, 0} and {0, -1} are negative.
    const Case cases[] = {{{-1, -1}, true}, {{-1, 0}, false}, {{-1, 1}, false}, {{0, -1}, false},
                          {{1, -1}, false}, {{0, 0}, true},   {{1, 1}, true}};
    for (const Case& c : cases)
        for (int i = 0; i < 50; ++i) {
            const float t = WoodController::spinTorque(c.arrow, {0, 0});
            ASSERT_EQ(t > 0, c.positive) << c.arrow.x << "," << c.arrow.y;
            ASSERT_GE(std::abs(t), 20.f);
            ASSERT_LE(std::abs(t), 50.f);
        }
}

TEST_F(ObstacleTest, TheSawThrowsBothSidesArrowsBackAndMakesItsSound) {
    loadMission({0, 0});
    auto* saw = dynamic_cast<ShawController*>(match->shaw.get());
    place(*saw, {0, 3});
    EXPECT_EQ(saw->gameObject().tag(), "shaw");
    for (bool fromHero : {true, false}) {
        // Silences the sound of the first arrow, so that isPlaying below can only be due to the
        // arrow of this pass.
        saw->audioSource->stop();
        Arrow* a = shootFrom({-1.6f, 3.f}, {1, 0}, 12, fromHero);
        ASSERT_TRUE(stepUntil([&] { return !a->isFire; }, 1.f));
        // Read at the moment of contact, before the throw has had frames to act, as the base for
        // the change in speed checked below.
        const float incoming = a->rigid->velocity().x;
        frame();
        frame();
        EXPECT_EQ(a->transform().parent(), nullptr) << "not pinned";
        EXPECT_TRUE(a->rigid->isDynamic());
        // The limit is the change that a force of 610 makes in 0.02 s: 12.2 to the left for a mass
        // of 1, less for a heavier arrow. The 1e-3 absorbs rounding.
        EXPECT_LE(a->rigid->velocity().x - incoming, -610.f * 0.02f / a->rigid->mass() + 1e-3f)
            << "thrown back";
        EXPECT_TRUE(saw->audioSource->isPlaying());
        EXPECT_GT(a->rigid->velocity().y, 0.f) << "and up";
        ASSERT_TRUE(stepUntil([&] { return !a->gameObject().activeSelf(); }, 4.f))
            << "given back once it has fallen out of sight";
    }
}
