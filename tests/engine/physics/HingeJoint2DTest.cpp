/*
 * Checks that a hinge holds its anchor point in place, follows the object's scale, and comes and
 * goes with its enabled state and its connected body. The fixture's build() hangs a bob one unit
 * to the right of a static pivot, and each test lets gravity swing it and measures distances or
 * angles. Changes to the hinge are judged by where anchorWorld() stays over later steps, with the
 * Box2D joint count as a cross-check.
 */
#include <box2d/box2d.h>

#include <algorithm>

#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {

// A pendulum: a static pivot at the origin and a bob hinged to it.
class HingeTest : public PhysicsTest {
  protected:
    // By default the bob is at x = 1 with its anchor at -1, so the anchor falls on the pivot at
    // the origin. Other scales and anchors must be chosen together to keep it there.
    void build(Vec3 bobScale = {1, 1, 1}, Vec2 anchor = {-1, 0}, bool connect = true) {
        pivot = boxBody("Pivot", {0, 0}, {0.1f, 0.1f}, RigidbodyType2D::Static);
        // Connection and anchor are set before the hinge wakes, so the joint is first made with
        // its final settings.
        BuildScope scope;
        GameObject* go = make("Bob", {1, 0});
        go->transform().setLocalScale(bobScale);
        bob = go->addComponent<Rigidbody2D>();
        go->addComponent<BoxCollider2D>(Vec2{0.2f, 0.2f});
        hinge = go->addComponent<HingeJoint2D>();
        if (connect) hinge->setConnectedBody(pivot);
        hinge->setAnchor(anchor);
    }
    Vec2 anchorWorld() const { return bob->transform().transformPoint(hinge->anchor()); }
    int jointCount() { return Physics2D::instance().world().GetJointCount(); }

    Rigidbody2D* pivot = nullptr;
    Rigidbody2D* bob = nullptr;
    HingeJoint2D* hinge = nullptr;
};

}  // namespace

TEST_F(HingeTest, EnabledHoldsDisabledReleasesReenabledHoldsAtTheCurrentPose) {
    build();
    ASSERT_NE(hinge->b2joint(), nullptr);
    float lowest = 0;
    for (int i = 0; i < 50; ++i) {
        stepFixed();
        lowest = std::min(lowest, bob->position().y);
        ASSERT_NEAR(Vec2::distance(bob->position(), {0, 0}), 1.f, 0.01f);
    }
    EXPECT_LT(lowest, -0.95f) << "it swung through the bottom";

    hinge->setEnabled(false);
    EXPECT_EQ(hinge->b2joint(), nullptr);
    EXPECT_EQ(jointCount(), 0);
    stepFixed(20);
    EXPECT_GT(Vec2::distance(bob->position(), {0, 0}), 1.1f) << "falls free";

    hinge->setEnabled(true);
    // Taken before stepping: the bob has drifted away, so the joint must hold this new point and
    // not pull the anchor back to the pivot.
    Vec2 hold = anchorWorld();
    EXPECT_EQ(jointCount(), 1);
    stepFixed(50);
    expectNear(anchorWorld(), hold, 0.01f, "the new anchor stays where it was taken");

    GameObject::destroy(&pivot->gameObject());
    // Box2D destroys a body's joints along with the body, so the hinge has to drop its pointer in
    // this step.
    stepFixed();
    EXPECT_EQ(hinge->b2joint(), nullptr) << "went with the connected body";
    EXPECT_EQ(jointCount(), 0);
    hinge->setEnabled(false);  // nothing left to remove
}

TEST_F(HingeTest, AnchorFollowsScaleAndAScaleChangeRebuildsIt) {
    // -0.5 times scale 2 gives the world offset of -1 that reaches the pivot.
    build({2, 2, 1}, {-0.5f, 0});  // the anchor lands on the pivot only when scaled
    stepFixed(40);
    EXPECT_NEAR(Vec2::distance(bob->position(), {0, 0}), 1.f, 0.01f);

    bob->transform().setLocalScale({1, 1, 1});
    stepFixed();
    // At scale 1 the anchor is only 0.5 from the bob, so the rebuilt joint holds a point away from
    // the pivot.
    Vec2 hold = anchorWorld();
    EXPECT_NEAR(Vec2::distance(hold, bob->position()), 0.5f, 0.01f);
    stepFixed(40);
    expectNear(anchorWorld(), hold, 0.01f);
}

TEST_F(HingeTest, WithoutAConnectedBodyItHangsFromTheWorld) {
    build({1, 1, 1}, {0, 1}, false);
    stepFixed(40);
    // Bob at {1, 0} plus anchor {0, 1} gives the fixed world point {1, 1}.
    expectNear(anchorWorld(), {1, 1}, 0.01f);
}

namespace {
struct LimitCase {
    const char* label;
    float scaleX;
    Vec2 anchor;
    float lower, upper;
};
class HingeLimitTest : public HingeTest, public ::testing::WithParamInterface<LimitCase> {};
}  // namespace

// Limits are given in the object's own space: a mirrored bob gives them mirrored and still stops at
// the same world angle.
TEST_P(HingeLimitTest, LimitsHoldTheSwing) {
    const LimitCase& c = GetParam();
    build({c.scaleX, 1, 1}, c.anchor);
    hinge->setUseLimits(true);
    hinge->setLimits(c.lower, c.upper);
    stepFixed(100);
    // The bob falls from level and stops 30 degrees below, at {cos 30, -sin 30} = {0.866, -0.5}.
    // Mirroring flips and swaps the limits, so 0 to 30 on the mirrored bob means -30 to 0 in the
    // world, and both cases expect the same angle.
    EXPECT_NEAR(hinge->jointAngle(), -30.f, 2.f);
    expectNear(bob->position(), {0.866f, -0.5f}, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(HingeJoint2D, HingeLimitTest,
                         ::testing::Values(LimitCase{"plain", 1, {-1, 0}, -30, 0},
                                           LimitCase{"mirrored", -1, {1, 0}, 0, 30}),
                         [](const auto& info) { return std::string(info.param.label); });
