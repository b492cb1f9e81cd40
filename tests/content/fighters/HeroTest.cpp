// The player's hero on its template: statistics and looks from the roster, the loose arm, the shield,
// the climb to the next step, hits, death and the keyboard shortcuts.
#include <box2d/box2d.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/fighters/SetSpriteHero.h"
#include "tests/content/fighters/FighterFixture.h"
#include "tests/support/LogCapture.h"

using eng::Vec3;

namespace {

// SetUp has already landed the hero on the first platform and set is_gameStart, so a test can call
// the hero's methods directly and read the result, stepping frames only where time matters.
class HeroTest : public FighterFixture {
  protected:
    // Gives the index of the single active object, -1 when none is active and 100 once a second
    // one turns up. With 1 and 3 active, shown goes from 1 to 100, so a comparison with a level
    // fails instead of accepting the first match.
    int shownHair(const std::vector<eng::Ref<eng::GameObject>>& list) {
        int shown = -1;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->activeSelf()) shown = shown < 0 ? static_cast<int>(i) : 100;
        return shown;
    }
};

TEST_F(HeroTest, TheEquippedHeroChoosesStatisticsPictureAndHairInAnyLetterCase) {
    auto& roster = holder->heroData.heroPoints;
    ASSERT_GE(roster.size(), 2u);
    // The two levels differ, so taking the level from the wrong roster entry would show up in the
    // hair index.
    roster[0].level = 3;
    roster[1].level = 5;
    struct Case {
        const char* equipped;
        size_t entry;
        int picture;
    };
    // The same hero is set up again for each case, so the switch to morrik also proves that init()
    // puts away the hair left on by talvek.
    for (const Case& c : {Case{"TaLvEk", 0, 0}, Case{"talvek", 0, 0}, Case{"morrik", 1, 1}}) {
        holder->gameData.heroEquiped = c.equipped;
        hero->init();
        // The level is used directly as an index: level 3 reads points[3], the fourth entry.
        const HeroPoint& p = roster[c.entry].points[static_cast<size_t>(roster[c.entry].level)];
        SCOPED_TRACE(c.equipped);
        EXPECT_EQ(hero->HP, p.hp);
        EXPECT_FLOAT_EQ(hero->HP_current, static_cast<float>(p.hp));
        EXPECT_EQ(hero->dame, p.dame);
        EXPECT_EQ(hero->defense, p.defense);
        for (auto& part : hero->setSpriteHeroes)
            EXPECT_EQ(part->spriteRenderer->sprite(), part->sprs[static_cast<size_t>(c.picture)]);
        const auto& shown = c.entry == 0 ? hero->toc_talvek : hero->toc_morrik;
        const auto& hidden = c.entry == 0 ? hero->toc_morrik : hero->toc_talvek;
        EXPECT_EQ(shownHair(shown), roster[c.entry].level);
        EXPECT_EQ(shownHair(hidden), -1);
        EXPECT_EQ(shownHair(c.entry == 0 ? hero->armour_talvek : hero->armour_morrik), roster[c.entry].level);
    }
}

TEST_F(HeroTest, BadRosterInputFallsBackWithOneLogLine) {
    auto& roster = holder->heroData.heroPoints;
    {
        // Each block has its own capture, so a count covers only the messages of that block.
        LogCapture log;
        holder->gameData.heroEquiped = "talvek";
        roster[0].level = 42;
        hero->init();
        EXPECT_EQ(log.count("level 42"), 2) << "the statistics and the look each name it once";
        EXPECT_EQ(hero->HP, roster[0].points.back().hp) << "the last level stands in";
        EXPECT_EQ(shownHair(hero->toc_talvek), static_cast<int>(hero->toc_talvek.size()) - 1);
    }
    {
        LogCapture log;
        // Entry 0 still holds level 42 from the block above; without this reset the fallback hero
        // would take its last level rather than points[0].
        roster[0].level = 0;
        holder->gameData.heroEquiped = "nobody";
        hero->init();
        EXPECT_EQ(log.count("'nobody' is not in the roster"), 1);
        EXPECT_EQ(hero->HP, roster[0].points[0].hp) << "the first hero stands in";
    }
    {
        LogCapture log;
        hero->updateSprArrow(99);
        ASSERT_NE(hero->arrows[0].get(), nullptr);
        EXPECT_TRUE(hero->arrows[0]->spr->sprite()->placeholder) << "no arrow picture for bow 99";
        EXPECT_EQ(log.count("bow 99"), 1);
    }
}

TEST_F(HeroTest, TheRightArmHangsLooseOnlyWhileAiming) {
    hero->archeryDown();
    EXPECT_TRUE(hero->rid1->isDynamic());
    EXPECT_TRUE(hero->rid1->simulated());
    EXPECT_TRUE(hero->hinge1->enabled());
    EXPECT_TRUE(hero->hinge2->enabled());
    hero->archeryUp(2.f, 120);
    // Sixty frames of physics pull on the loose arm before the joints are measured.
    step(1.f);
    for (auto* h : {hero->hinge1.get(), hero->hinge2.get()}) {
        ASSERT_NE(h->b2joint(), nullptr);
        // The two anchors are the same joint point seen from each body, so their distance is how
        // far the hinge has been pulled apart.
        const b2Vec2 gap = h->b2joint()->GetAnchorA() - h->b2joint()->GetAnchorB();
        EXPECT_LT(gap.Length(), 0.02f) << h->gameObject().name() << " holds together";
    }
    hero->attack();
    EXPECT_FALSE(hero->rid1->isDynamic());
    EXPECT_FALSE(hero->rid1->simulated());
    EXPECT_FALSE(hero->hinge1->enabled());
}

TEST_F(HeroTest, TheShieldLastsTenSecondsFromItsLastUse) {
    hero->OnEnableProtect();
    EXPECT_TRUE(hero->protect->activeSelf());
    EXPECT_TRUE(hero->protect->compareTag("Protect"));
    step(0.5f);
    hero->OnEnableProtect();  // used again at 9.5 s left: back to 10
    // Now 10.3 s after the first use but 9.8 s after the second: the shield would be gone if the
    // second use had not restarted the time. The next step brings it to 10.1 s.
    step(9.8f);
    EXPECT_TRUE(hero->protect->activeSelf());
    step(0.3f);
    EXPECT_FALSE(hero->protect->activeSelf());

    hero->OnEnableProtect();
    frame();
    hero->OnDisableProtect();
    // Disabling doesn't hide the shield within the call; it takes a frame to go.
    EXPECT_TRUE(hero->protect->activeSelf());
    frame();
    EXPECT_FALSE(hero->protect->activeSelf()) << "gone on the next frame";
}

TEST_F(HeroTest, AHitShowsTheLossInRedAndAKillingHitShowsNothing) {
    // Both defences are subtracted together, 3 + 4 = 7, after the head hit has doubled the damage.
    hero->defense = 3;
    hero->defeseArchery = 4;
    hero->HP_current = 100;
    // The number appears 1.5 above the hero's position, and numberAt looks within 0.05 of this
    // point.
    const Vec3 numberPos = hero->transform().position() + Vec3{0, 1.5f, 0};
    hero->hit(20, BodyParts::Head, *looseArrow());
    EXPECT_FLOAT_EQ(hero->HP_current, 100.f - 33.f);
    NumberSpr* n = numberAt(numberPos);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(shownValue(*n), 33) << "2 × 20 − 7";
    EXPECT_GT(n->sprs[0]->color().r, 0.9f);
    EXPECT_LT(n->sprs[0]->color().g, 0.5f) << "red";
    // Lets the first number finish, so the next lookup at the same spot can't find it again.
    step(2.f);

    hero->hit(3, BodyParts::Foot, *looseArrow());
    n = numberAt(numberPos);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(shownValue(*n), 0) << "a hit below the defences shows 0, never a negative number";
    step(2.f);

    // Taken before the killing hit: drawing a number from the pool would make this list one
    // shorter.
    const size_t freeNumbers = pool->listEffnum.size();
    ASSERT_GT(freeNumbers, 0u) << "both numbers went back to the pool";
    hero->hit(1000, BodyParts::Body, *looseArrow());
    EXPECT_TRUE(hero->is_die);
    EXPECT_EQ(pool->listEffnum.size(), freeNumbers) << "no number taken for the killing hit";
    EXPECT_FALSE(GameManager::is_gameStart) << "the hero's death lost the match";
}

TEST_F(HeroTest, ReleasingDLaysTheHeroDownWithoutLosingTheMatch) {
    // The key is only acted on when a frame runs. Unlike a killing hit, this death leaves
    // is_gameStart set.
    eng::Input::injectKeyUp(eng::Key::D);
    frame();
    EXPECT_TRUE(hero->is_die);
    EXPECT_TRUE(GameManager::is_gameStart);
}

TEST_F(HeroTest, ClimbWalksThenJumpsEachStepAndArrivesMirrored) {
    Platform* from = hero->platformIdle.get();
    ASSERT_NE(from, nullptr);
    Platform* next = match->getNextPlatform(from);
    // Three steps, the hero one unit short of where its walk ends: jumps at 0.3, 0.8 and 1.3 s.
    from->setNumPlatform(3, -1.1f);
    ASSERT_EQ(from->getNum(), 3);
    const int n = 3;
    const float scaleX = hero->transform().localScale().x;
    const float x1 = from->getPosXPlatform1().x;
    // The walk ends 0.27 short of the first step, on the side the hero comes from; the sign of its
    // x scale tells which side that is.
    const float target = scaleX > 0 ? x1 - 0.27f : x1 + 0.27f;
    Vec3 start = hero->transform().position();
    start.x = scaleX > 0 ? target - 1.f : target + 1.f;
    hero->transform().setPosition(start);

    hero->moveNextPlatform();
    EXPECT_FALSE(hero->canAttack);
    EXPECT_FALSE(hero->canMove);
    EXPECT_FALSE(hero->is_idle);
    EXPECT_EQ(hero->body_animator->currentStateName(), "Run");

    std::vector<float> jumpStarts;
    std::vector<std::string> jumpStates;
    float arrived = -1;
    float t = 0;
    std::string last = "Run";
    float lastTime = -1;
    for (; t < 3.f; t += kFrame) {
        frame();
        const std::string& now = hero->body_animator->currentStateName();
        // Two Jump2 in a row don't change the state name, so a clip time that runs backwards is
        // what reveals the second one.
        const float clipTime = hero->body_animator->normalizedTime();
        // A new jump: the state changed, or the same jump state restarted.
        if (now.starts_with("Jump") && (now != last || clipTime < lastTime)) {
            // The frame has already run while t still holds its start, hence the added kFrame.
            jumpStarts.push_back(t + kFrame);
            jumpStates.push_back(now);
        }
        last = now;
        lastTime = clipTime;
        if (arrived < 0 && hero->canMove) arrived = t + kFrame;
    }
    ASSERT_EQ(jumpStarts.size(), 3u);
    // One jump each 0.5 s after the 0.3 s walk; the last begins at 1.3 and ends at 1.8.
    const float want[3] = {0.3f, 0.8f, 1.3f};
    for (int i = 0; i < n; ++i) EXPECT_NEAR(jumpStarts[static_cast<size_t>(i)], want[i], 0.02f) << i;
    EXPECT_EQ(jumpStates[0], "Jump2");
    EXPECT_EQ(jumpStates[1], "Jump2");
    EXPECT_EQ(jumpStates[2], "Jump3");
    EXPECT_NEAR(arrived, 1.3f + 0.5f, 0.02f) << "moveDone at the end of the last jump";
    EXPECT_EQ(hero->platformIdle.get(), next);
    EXPECT_FLOAT_EQ(hero->transform().localScale().x, -scaleX) << "now facing the other way";
    EXPECT_TRUE(hero->canAttack);
    EXPECT_TRUE(hero->is_idle);
    const Vec3 end = hero->transform().position();
    // Two jumps of 0.5 and a last one of 0.6 make 1.6 for three steps; the height gained is 3 ×
    // 0.4 = 1.2.
    const float across = 0.5f * n + 0.1f;  // the last jump reaches 0.6
    EXPECT_NEAR(end.x, scaleX > 0 ? target + across : target - across, 1e-3f);
    EXPECT_NEAR(end.y, start.y + 0.4f * n, 1e-3f);
}

TEST_F(HeroTest, MirroredAtEveryClimbTheFigureKeepsItsCollidersAndHinges) {
    // The x scale changes sign at each climb, so three climbs try the arm in both facings, and one
    // of them twice.
    for (int climb = 0; climb < 3; ++climb) {
        hero->moveNextPlatform();
        // Long enough for the walk and the jumps; canMove confirms the climb is over before the
        // arm is loosened.
        step(4.f);
        ASSERT_TRUE(hero->canMove) << climb;
        hero->archeryDown();
        hero->archeryUp(2.f, 120);
        step(0.5f);
        const eng::Vec2 shoulder = hero->rid1->transform().position().xy();
        const eng::Vec2 body = hero->rigBody->transform().position().xy();
        EXPECT_LT(eng::Vec2::distance(shoulder, body), 0.4f) << "the loose arm stays at the shoulder";
        EXPECT_FALSE(std::isnan(hero->rid2->position().x));
        // Ends the aim, so the next climb starts with the arm no longer simulated.
        hero->attack();
    }
}

}  // namespace
