// The aiming gesture through the scene's touch area, as a finger would make it.
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/ObjBase.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"

namespace {

// Plays finger gestures on the running scene and reads what the hero and the aiming marker do.
// press, drag and lift take points in world units; the drag's offset from the press point gives
// force and angle, and the lift releases the shot. A press has to be accepted first, otherwise the
// drag and lift that follow have no effect. The setup waits for a round, because presses are
// refused outside one.
class GameplayAimingTest : public GameplaySceneFixture {
  protected:
    void SetUp() override {
        GameplaySceneFixture::SetUp();
        // enemyIns is dereferenced on the next line, so a round must be running first. A failed
        // assertion here also keeps the test body from running.
        ASSERT_TRUE(waitForRound());
        match->enemyIns->rateHit = -1;
        press_ = {0.3f, 0.5f};
    }
    int flying() const {
        int n = 0;
        // arrow_play also holds arrows that are nocked on a bow, so isFire is what singles out
        // those in flight. Empty references are skipped.
        for (auto& a : pool->arrow_play)
            if (a && a->isFire) ++n;
        return n;
    }
    bool markerShown() const { return match->dotStart->activeSelf(); }
    // The bow arm's aim as the fighter set it, in (-180, 180].
    float aim() const {
        // 225 degrees reads as -135, which is how a left-facing aim appears here.
        float r = hero->handLeft_rotate->transform().rotationZ();
        return r > 180.f ? r - 360.f : r;
    }
    // A whole gesture: press, drag by `d`, release; returns the arrows in flight after it.
    int gesture(eng::Vec2 d) {
        press(press_);
        drag(press_ + d);
        lift(press_ + d);
        return flying();
    }
    eng::Vec2 press_;
};

TEST_F(GameplayAimingTest, TheDragSetsTheDrawAndTheAngleAndTheReleaseShoots) {
    ASSERT_LT(hero->transform().localScale().x, 0) << "the hero faces left, towards the enemy";
    press(press_);
    EXPECT_TRUE(markerShown());
    // Force is twice the drag length: 0.7 × √2 is 0.98995, which gives 1.9799. The angle is
    // measured from straight up, so a pull 45 degrees below level is 135, negated for the
    // left-facing hero.
    drag(press_ + eng::Vec2{0.7f, -0.7f});
    EXPECT_NEAR(hero->force, 1.9799f, 1e-3f);
    EXPECT_NEAR(aim(), -135.f, 0.05f) << "down-right and down-left pulls aim alike; facing left negates";
    EXPECT_NEAR(match->dotEnd->transform().position().x, press_.x + 0.7f, 1e-3f);
    // The dotted line runs evenly from the press point to the finger.
    ASSERT_FALSE(match->lineDots.empty());
    // The dots divide the line into one more part than there are dots, leaving both ends free.
    // With three dots they would sit at 0.25, 0.5 and 0.75 of the way.
    const float n = static_cast<float>(match->lineDots.size() + 1);
    for (size_t i = 0; i < match->lineDots.size(); ++i) {
        eng::Vec3 at = match->lineDots[i]->transform().position();
        const float t = static_cast<float>(i + 1) / n;
        EXPECT_NEAR(at.x, press_.x + 0.7f * t, 1e-4f);
        EXPECT_NEAR(at.y, press_.y - 0.7f * t, 1e-4f);
    }
    // Twice 2 is 4, which is held at the maximum of 2.1.
    drag(press_ + eng::Vec2{0, 2});
    EXPECT_FLOAT_EQ(hero->force, 2.1f) << "a 2-unit drag is a full draw";
    EXPECT_NEAR(aim(), -40.f, 0.05f) << "straight up clamps to 40";
    drag(press_ + eng::Vec2{0, -2});
    EXPECT_NEAR(aim(), -145.f, 0.05f) << "straight down clamps to 145";
    lift(press_ + eng::Vec2{0, -2});
    EXPECT_FALSE(markerShown());
    EXPECT_EQ(flying(), 1) << "one arrow per draw";
}

TEST_F(GameplayAimingTest, ShortDragsAndTapsLooseNothing) {
    struct Case {
        eng::Vec2 drag;
        int arrows;
    };
    // The limit lies just above the minimum force. A drag of 0.17 doubles to 0.34, is raised to
    // 0.35 and looses nothing; 0.19 doubles to 0.38 and shoots.
    const Case cases[] = {{{0, 0}, 0}, {{0.1f, 0.f}, 0}, {{0, -0.17f}, 0}, {{0.f, -0.19f}, 1}};
    for (const Case& c : cases) {
        // gesture returns the total number of arrows in flight, so an arrow from an earlier case
        // has to be gone before the next one is counted.
        ASSERT_TRUE(stepUntil([&] { return hero->canAttack && flying() == 0; }, 4.f));
        EXPECT_EQ(gesture(c.drag), c.arrows) << c.drag.x << "," << c.drag.y;
        EXPECT_FALSE(markerShown());
    }
}

TEST_F(GameplayAimingTest, APressOutsideTheRoundOrOnAPanelDrawsNothing) {
    // Before the round: the press is refused, so its drags and release do nothing once it runs.
    GameManager::is_gameStart = false;
    press(press_);
    EXPECT_FALSE(markerShown());
    GameManager::is_gameStart = true;
    // The round is running again by now, so it is the refused press that makes this drag and lift
    // do nothing.
    drag(press_ + eng::Vec2{0, -1});
    lift(press_ + eng::Vec2{0, -1});
    EXPECT_EQ(flying(), 0) << "a release without an accepted press looses nothing";
    EXPECT_FALSE(markerShown());

    // A dead hero cannot draw.
    hero->is_die = true;
    // The flag is set directly, without a real death, so the hero can go on shooting once it is
    // cleared.
    EXPECT_EQ(gesture({0, -1}), 0);
    hero->is_die = false;

    // A panel above the touch area takes the press.
    eng::Transform& canvas = eng::GameObject::find("Canvas")->transform();
    eng::GameObject* panel = eng::GameObject::create("Panel", &canvas);
    auto* rt = panel->addComponent<eng::RectTransform>();
    // Anchors at both corners with no size delta stretch the panel over the whole canvas, so it
    // covers the press point wherever that lies.
    rt->setAnchors({0, 0}, {1, 1});
    rt->setSizeDelta({0, 0});
    panel->addComponent<eng::Image>();
    frame();
    EXPECT_EQ(gesture({0, -1}), 0);
    EXPECT_FALSE(markerShown());
    eng::GameObject::destroy(panel);
    frame();
    EXPECT_EQ(gesture({0, -1}), 1) << "without the panel the same gesture shoots";
}

TEST_F(GameplayAimingTest, ClimbingHidesTheMarkerAndIgnoresTheRestOfTheDrag) {
    press(press_);
    // A drag of 0.5 gives force 1. The later drag to 1 unit would raise it to 2 if it were still
    // heard, which makes the unchanged force a real check.
    drag(press_ + eng::Vec2{0, -0.5f});
    ASSERT_TRUE(markerShown());
    const float drawn = hero->force;
    // The climb starts while the finger is still down, so it has to end the gesture by itself; the
    // later lift must not shoot.
    hero->moveNextPlatform();
    EXPECT_FALSE(markerShown());
    drag(press_ + eng::Vec2{0, -1});
    EXPECT_FLOAT_EQ(hero->force, drawn);
    lift(press_ + eng::Vec2{0, -1});
    EXPECT_EQ(flying(), 0);
}

}  // namespace
