// The fighter both sides share, on the real hero and enemy templates: drawing and aiming, the volley,
// zone damage, the power-ups, death as a ragdoll and a new life after it.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "game/fighters/ObjBase.h"
#include "game/screens/UIController.h"
#include "tests/content/fighters/FighterFixture.h"

using eng::Vec3;

namespace {

// Drives one fighter through its public calls and checks the numbers and scene state they leave. A
// shot goes archeryDown, archeryUp with force and angle, then attack, which either looses the
// nocked arrows or puts the fighter back at rest. Damage comes in through hit, which can end in
// death, and init then resets the same object for a new life. Most effects run as timed tweens, so
// the tests step simulated time past a known moment before reading the result.
// GameManager::is_gameStart is shared static state, and a test that clears it has to set it again
// before going on.
class PersonTest : public FighterFixture {
  protected:
    // Turns the left hand's rotation into a signed angle so that a left-facing aim compares
    // directly: 320 degrees reads as -40, while 145 stays 145.
    float aimOf(Person& p) {
        float z = p.handLeft_rotate->transform().rotationZ();
        return z > 180 ? z - 360 : z;
    }
};

TEST_F(PersonTest, DrawAndAimAreClampedByTheFacing) {
    struct Case {
        float force, angle;
        bool facingRight;
        float wantForce, wantAim;
    };
    // Force is held to 0.35..2.1 and the angle to 40..145; facing left then negates the clamped
    // angle. So 10 degrees gives 40 facing right and -40 facing left, and values inside the ranges
    // pass unchanged.
    const Case cases[] = {
        {0.2f, 90, true, 0.35f, 90},  {1.05f, 90, true, 1.05f, 90},   {2.5f, 90, true, 2.1f, 90},
        {2.1f, 10, true, 2.1f, 40},   {2.1f, 170, true, 2.1f, 145},   {1.f, 120, true, 1.f, 120},
        {2.1f, 10, false, 2.1f, -40}, {2.1f, 170, false, 2.1f, -145}, {1.f, 120, false, 1.f, -120},
    };
    for (const Case& c : cases) {
        Vec3 s = hero->transform().localScale();
        // The facing is carried by the sign of the x scale. Taking fabs first makes a case
        // independent of the one before it, which may have left the hero mirrored.
        s.x = c.facingRight ? std::fabs(s.x) : -std::fabs(s.x);
        hero->transform().setLocalScale(s);
        hero->archeryDown();
        hero->archeryUp(c.force, c.angle);
        SCOPED_TRACE(testing::Message()
                     << "force " << c.force << " angle " << c.angle << " right " << c.facingRight);
        EXPECT_FLOAT_EQ(hero->force, c.wantForce);
        EXPECT_NEAR(aimOf(*hero), c.wantAim, 1e-3f);
        // Arrow, string and hand point move back together by the clamped force, each from its own
        // rest position. At full draw the arrow is at -2.1, the string's middle point at 0.2 - 2.1
        // = -1.9 and the hand point at 0.5 - 2.1 = -1.6.
        EXPECT_NEAR(hero->arrows[0]->transform().localPosition().x, -c.wantForce, 1e-6f);
        EXPECT_NEAR(hero->lineArchery->getPosition(1).x, 0.2f - c.wantForce, 1e-6f) << "string pulled back";
        EXPECT_NEAR(hero->pointArchery->transform().localPosition().x, 0.5f - c.wantForce, 1e-6f);
    }
}

TEST_F(PersonTest, AWeakReleaseLoosesNothingAndRests) {
    hero->archeryDown();
    hero->archeryUp(0.3f, 120);  // clamped up to 0.35, which still looses nothing
    // The pointer is kept so that the check after attack can tell the same arrow from a fresh one
    // nocked in its place.
    Arrow* nocked = hero->arrows[0].get();
    ASSERT_NE(nocked, nullptr);
    hero->attack();
    EXPECT_EQ(hero->arrows[0].get(), nocked) << "the arrow stays nocked";
    EXPECT_FALSE(nocked->isFire);
    EXPECT_TRUE(hero->canAttack);
    EXPECT_TRUE(hero->is_idle);
    // A refused shot has to clear the draw as well; a leftover force would carry over into the
    // resting state.
    EXPECT_EQ(hero->force, 0.f);
    EXPECT_TRUE(hero->body_animator->enabled()) << "back at rest";
}

// The fighter gives 20 and bow 2, at level 2 with dame 5, adds 9, which makes 29. Fire raises the
// same shot to 33, with the fraction dropped.
TEST_F(PersonTest, VolleyDamageIsTheFightersPlusTheBowsWithFireTruncatedInFloat) {
    hero->dame = 20;
    hero->idArchery = 2;
    bow(2).level = 2;
    bow(2).dame = 5;
    for (bool burning : {false, true}) {
        hero->archeryDown();
        hero->archeryUp(2.1f, 120);
        // Taken before attack, because the slot holds a different arrow afterwards and the damage
        // has to be read from the one that flew.
        Arrow* a = hero->arrows[0].get();
        ASSERT_NE(a, nullptr);
        // The fire is added after the draw and before the release, so it applies to the arrow
        // already on the string.
        if (burning) hero->addFireArrow();
        hero->attack();
        EXPECT_TRUE(a->isFire) << "loosed";
        EXPECT_EQ(a->dame, burning ? 33 : 29);
        EXPECT_NE(hero->arrows[0].get(), a) << "a fresh arrow is nocked";
        EXPECT_TRUE(hero->canAttack);
    }
}

TEST_F(PersonTest, ZoneDamageLessDefencesNeverHeals) {
    Enemy* e = spawnEnemy("Scout");
    ASSERT_NE(e, nullptr);
    // Own defence 3 and the bow's 4 add up to 7, which is taken off after the zone's factor has
    // been applied.
    e->defense = 3;
    e->idArchery = 1;
    bow(1).level = 0;
    bow(1).defense = 4;
    e->updateDefenseArchery();
    ASSERT_EQ(e->defeseArchery, 4);
    struct Case {
        int dame;
        BodyParts zone;
        int lost;
    };
    // With 7 off: a head hit doubles 29 to 58 and costs 51, a body hit costs 22, a foot hit is 20
    // - 7 = 13 and other is 14 - 7 = 7. Body damage 5 would come to -2 and is held at 0, so a
    // strong defence cannot add hit points. A value outside the enum counts in full: 10 - 7 = 3.
    const Case cases[] = {{29, BodyParts::Head, 51},         {29, BodyParts::Body, 22},
                          {29, BodyParts::Foot, 13},         {10, BodyParts::Foot, 0},
                          {29, BodyParts::other, 7},         {5, BodyParts::Body, 0},
                          {10, static_cast<BodyParts>(7), 3}};
    for (const Case& c : cases) {
        // Health is refilled for each case, so the loss is measured from 1000 and the hits do not
        // add up to a death.
        e->HP = 1000;
        e->HP_current = 1000;
        e->hit(c.dame, c.zone, *looseArrow());
        EXPECT_FLOAT_EQ(1000.f - e->HP_current, static_cast<float>(c.lost))
            << c.dame << " on zone " << static_cast<int>(c.zone);
    }
    // The float product truncates toward zero as 32-bit float: 10 × 0.7 is 7.
    EXPECT_EQ(Person::zoneDamage(10, BodyParts::Foot), 7);
    // 29 × 0.7 is 20.3 and becomes 20; half of 29 is 14.5 and becomes 14.
    EXPECT_EQ(Person::zoneDamage(29, BodyParts::Foot), 20);
    EXPECT_EQ(Person::zoneDamage(29, BodyParts::other), 14);
}

TEST_F(PersonTest, ABossHasDoubleHitPointsAndOnlyTheScreensBarShowsThem) {
    Enemy* boss = spawnEnemy("Warlord", true);
    ASSERT_NE(boss, nullptr);
    // HP_before is the base value that init builds on, so it has to be set first: 300 becomes 600
    // for a boss.
    boss->HP_before = 300;
    boss->init();
    EXPECT_EQ(boss->HP, 600);
    EXPECT_FLOAT_EQ(boss->HP_current, 600.f);
    // Captured after init, which may itself set the bar, so that a later difference could come
    // from the hit alone.
    const Vec3 before = boss->imgHPfill->transform().localScale();
    boss->hit(100, BodyParts::Body, *looseArrow());
    EXPECT_EQ(boss->imgHPfill->transform().localScale(), before) << "the small bar is left alone";
    ASSERT_NE(match->ui_Controller->fillHpBoss.get(), nullptr);
    EXPECT_NEAR(match->ui_Controller->fillHpBoss->fillAmount(), boss->HP_current / 600.f, 1e-5f)
        << "the screen's boss bar shows the fraction";
}

// A second call while three arrows are nocked must not add three more. The outer arrows are turned
// by -8 and 8 degrees, and the volley brings the count and both lists back to one entry.
TEST_F(PersonTest, TripleShotIsSetUpOnceAndLastsOneVolley) {
    hero->x3Arrow();
    hero->x3Arrow();
    ASSERT_EQ(hero->numArrow, 3);
    ASSERT_EQ(hero->arrows.size(), 3u);
    ASSERT_EQ(hero->arrowsRotation.size(), 3u);
    EXPECT_EQ(hero->arrowsRotation[0], Vec3(0, 0, -8));
    EXPECT_EQ(hero->arrowsRotation[2], Vec3(0, 0, 8));
    // Plain pointers are kept because attack shrinks hero->arrows to one entry, and the three
    // loosed arrows still have to be checked after that.
    Arrow* fan[3];
    for (int i = 0; i < 3; ++i) {
        fan[i] = hero->arrows[static_cast<size_t>(i)].get();
        ASSERT_NE(fan[i], nullptr);
        EXPECT_NEAR(fan[i]->transform().localEulerAngles().z, hero->arrowsRotation[static_cast<size_t>(i)].z,
                    1e-4f);
    }
    EXPECT_NE(fan[0], fan[1]);
    step(0.3f);
    EXPECT_TRUE(hero->eff_light->activeSelf()) << "the flash shows after 0.22 s";
    // The two steps add up to 1.1 s, just past the moment the flash hides.
    step(0.8f);
    EXPECT_FALSE(hero->eff_light->activeSelf()) << "and hides after 1.0 s";

    hero->archeryDown();
    hero->x3Arrow();  // refused while aiming: the body animator is off
    hero->archeryUp(2.f, 120);
    hero->attack();
    for (Arrow* a : fan) EXPECT_TRUE(a->isFire);
    EXPECT_EQ(hero->numArrow, 1);
    EXPECT_EQ(hero->arrows.size(), 1u);
    EXPECT_EQ(hero->arrowsRotation.size(), 1u);
}

TEST_F(PersonTest, HealingGuards) {
    hero->healing();
    EXPECT_FALSE(hero->eff_hp->activeSelf()) << "full health: nothing";

    // Half health makes healing possible, so the two refusals that follow come from the aiming and
    // the match state and not from a full bar.
    hero->HP_current = hero->HP / 2.f;
    hero->archeryDown();
    hero->healing();
    EXPECT_LT(hero->HP_current, static_cast<float>(hero->HP)) << "aiming: nothing";
    // Leaves the aiming pose, so that the next refusal has the stopped match as its one cause.
    hero->idle();

    GameManager::is_gameStart = false;
    hero->healing();
    EXPECT_LT(hero->HP_current, static_cast<float>(hero->HP)) << "no match: nothing";
    GameManager::is_gameStart = true;

    const Vec3 frameBefore = hero->imgHPfade->transform().localScale();
    hero->healing();
    EXPECT_FLOAT_EQ(hero->HP_current, static_cast<float>(hero->HP));
    EXPECT_TRUE(hero->eff_hp->activeSelf());
    EXPECT_EQ(hero->imgHPfade->transform().localScale(), Vec3(2, 4, 4)) << "the frame pops";
    // Runs past the end of the fill, the frame's shrink and the heal effect, so all three are read
    // in their final state.
    step(1.1f);
    EXPECT_NEAR(hero->imgHPfill->transform().localScale().x, 1.f, 1e-4f);
    EXPECT_EQ(hero->imgHPfade->transform().localScale(), frameBefore) << "and shrinks back";
    EXPECT_FALSE(hero->eff_hp->activeSelf());
}

// Healing starts tweens on the hero's bar, and a death stops tweens on the dying fighter. If that
// stop reached beyond the fighter's own, the hero's frame would stay enlarged and its fill would
// stay short.
TEST_F(PersonTest, AnEnemyKilledRightAfterTheHeroHealedLeavesTheHerosBarWhole) {
    Enemy* e = spawnEnemy("Scout");
    ASSERT_NE(e, nullptr);
    const Vec3 frameBefore = hero->imgHPfade->transform().localScale();
    hero->HP_current = hero->HP / 2.f;
    hero->healing();
    // 0.2 s leaves the heal tweens still running when the enemy dies.
    step(0.2f);
    e->hit(1000, BodyParts::Body, *looseArrow());
    ASSERT_TRUE(e->is_die);
    step(1.f);
    EXPECT_EQ(hero->imgHPfade->transform().localScale(), frameBefore)
        << "the death stopped only its own tweens";
    EXPECT_NEAR(hero->imgHPfill->transform().localScale().x, 1.f, 1e-4f);
}

// Here the dying fighter is the one whose bar is moving, so its tweens are cut off halfway. No
// time passes between init and the checks, so init itself has to put back both the frame's scale
// and the full bar.
TEST_F(PersonTest, AHeroKilledRightAfterHealingComesBackWithItsBarWhole) {
    const Vec3 frameBefore = hero->imgHPfade->transform().localScale();
    hero->HP_current = hero->HP / 2.f;
    hero->healing();
    step(0.2f);
    hero->hit(100000, BodyParts::Body, *looseArrow());
    ASSERT_TRUE(hero->is_die);
    step(1.f);
    GameManager::is_gameStart = true;  // the continue
    hero->init();
    EXPECT_EQ(hero->imgHPfade->transform().localScale(), frameBefore);
    EXPECT_FLOAT_EQ(hero->imgHPfill->transform().localScale().x, 1.f);
}

TEST_F(PersonTest, AFighterKilledWhileBurningKeepsBurning) {
    Enemy* e = spawnEnemy("Scout");
    ASSERT_NE(e, nullptr);
    // The burning arrow lights the flames and plans their hiding; the plain arrow after it kills
    // the enemy before that hide is due.
    e->hit(1, BodyParts::Body, *looseArrow(true));
    ASSERT_TRUE(e->fireEffectBody->activeSelf());
    e->hit(1000, BodyParts::Body, *looseArrow());
    step(1.5f);
    EXPECT_TRUE(e->fireEffectBody->activeSelf()) << "the planned hide was dropped by the death";
    e->init();
    EXPECT_FALSE(e->fireEffectBody->activeSelf()) << "but a new life starts without flames";
}

// Death switches the fighter from animation to physics: the animator goes off, bodies turn
// dynamic, hinges turn on and the bow loses its parent. init has to undo each of these, or the
// next life would start with a limp or unarmed figure.
TEST_F(PersonTest, DeathLetsTheRagdollGoAndInitStandsTheFighterUpAgain) {
    Enemy* e = spawnEnemy("Scout");
    ASSERT_NE(e, nullptr);
    eng::Transform& body = e->body_animator->transform();
    eng::Transform& bowT = e->arrowParrent->transform();
    // The bow's parent and local position are recorded while the fighter is alive, since death
    // clears the parent and physics then moves the bow.
    eng::Transform* bowParent = bowT.parent();
    const Vec3 bowLocal = bowT.localPosition();
    e->hit(1000, BodyParts::Head, *looseArrow());
    ASSERT_TRUE(e->is_die);
    EXPECT_FALSE(e->body_animator->enabled());
    EXPECT_EQ(bowT.parent(), nullptr) << "the bow is thrown free";
    EXPECT_FLOAT_EQ(e->rid1->mass(), Person::kRigMassDead);
    for (auto& rb : e->rigids) EXPECT_TRUE(rb->isDynamic()) << rb->gameObject().name();
    for (auto& h : e->hinges) EXPECT_TRUE(h->enabled()) << h->gameObject().name();
    EXPECT_FALSE(e->pointArchery->activeSelf());
    // Two seconds of physics move the body well away from its standing place, so the position
    // check after init proves a real return.
    step(2.f);
    EXPECT_GT(Vec3::distance(body.localPosition(), Vec3(0, 3, 0)), 0.5f) << "the body fell";

    e->init();
    EXPECT_FALSE(e->is_die);
    EXPECT_FLOAT_EQ(e->HP_current, static_cast<float>(e->HP));
    EXPECT_EQ(body.localPosition(), Vec3(0, 3, 0));
    EXPECT_EQ(bowT.parent(), bowParent) << "the bow is back in the hand";
    EXPECT_EQ(bowT.localPosition(), bowLocal);
    EXPECT_FLOAT_EQ(e->rid1->mass(), Person::kRigMassAlive);
    for (auto& rb : e->rigids) EXPECT_FALSE(rb->isDynamic()) << rb->gameObject().name();
    for (auto& h : e->hinges) EXPECT_FALSE(h->enabled()) << h->gameObject().name();
    EXPECT_TRUE(e->pointArchery->activeSelf());
    ASSERT_NE(e->arrows[0].get(), nullptr);
    EXPECT_EQ(e->arrows[0]->transform().parent(), &bowT) << "an arrow is nocked";
    // No frame runs between init and this check, so init has to apply the standing pose at once
    // and cannot leave it to the next animator update.
    const Vec3 legPose = e->body_animator->transform().find("leg_front")->localPosition();
    EXPECT_NEAR(legPose.x, 0.35f, 1e-4f) << "the clip stood the legs up";
    // Another second shows that nothing left over from the death pulls the bow out of the hand
    // again.
    step(1.f);
    EXPECT_EQ(bowT.parent(), bowParent) << "and it stays there";
}

}  // namespace
