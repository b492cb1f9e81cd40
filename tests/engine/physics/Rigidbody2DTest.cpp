/*
 * Runs rigid bodies through fixed physics steps and checks that the transform, the component and
 * the Box2D body still agree afterwards. Poses travel both ways: one written to a transform, or to
 * its parent, enters the body at the next step, and the step writes a dynamic body's new pose
 * back. Coming back into the simulation is different, as the body then takes its transform's pose
 * at once, without a step. The tests therefore depend on their order of writing, stepping and
 * reading. Expected numbers follow from a step of 0.02 s.
 */
#include <box2d/box2d.h>

#include <cmath>

#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {

struct PushCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold just
    // letters, digits and underscores.
    const char* label;
    float mass;
    Vec2 force;
    ForceMode2D mode;
    // Velocity along x after one step from rest: force × 0.02 / mass in Force mode, force / mass
    // in Impulse mode.
    float expectedVx;
};

class PushTest : public PhysicsTest, public ::testing::WithParamInterface<PushCase> {};

}  // namespace

// A force acts over the next step as an impulse of f × 0.02, whatever the collider's area.
TEST_P(PushTest, OneFixedStepGivesTheExpectedVelocity) {
    const PushCase& c = GetParam();
    GameObject* go;
    Rigidbody2D* rb;
    {
        BuildScope scope;
        go = make("ball", {0, 5});
        rb = go->addComponent<Rigidbody2D>();
        go->addComponent<CircleCollider2D>(1.f);  // auto mass would be pi
        rb->setMass(c.mass);
    }
    rb->addForce(c.force, c.mode);
    stepFixed();
    // The tolerance is 1% of the expected speed. fabs keeps it positive for the leftward case,
    // since a negative tolerance could never be met.
    EXPECT_NEAR(rb->velocity().x, c.expectedVx, std::fabs(c.expectedVx) * 0.01f);
    EXPECT_NEAR(rb->b2body()->GetMass(), c.mass, 1e-5f);
    // The ball starts at x = 0, so its x after one step is the new velocity times the step: 14 ×
    // 0.02 = 0.28.
    EXPECT_NEAR(go->transform().position().x, rb->velocity().x * Time::kFixedDeltaTime, 1e-4f)
        << "the pose was written back";
}

// Worked out: 700 × 0.02 / 1 = 14, the same force on mass 2 gives 7, an impulse of 14 on mass 1
// gives 14 without the step time, and -70 × 0.02 / 0.5 = -2.8.
INSTANTIATE_TEST_SUITE_P(Rigidbody2D, PushTest,
                         ::testing::Values(PushCase{"force_mass1", 1, {700, 0}, ForceMode2D::Force, 14},
                                           PushCase{"force_mass2", 2, {700, 0}, ForceMode2D::Force, 7},
                                           PushCase{"impulse_mass1", 1, {14, 0}, ForceMode2D::Impulse, 14},
                                           PushCase{"force_left", 0.5f, {-70, 0}, ForceMode2D::Force, -2.8f}),
                         [](const auto& info) { return std::string(info.param.label); });

// The force has to outlive steps the body takes no part in, then act once: 700 × 0.02 gives 14 for
// a mass of 1.
TEST_F(PhysicsTest, ForceGivenBeforeTheBodyEntersTheSimulationActsWhenItDoes) {
    Rigidbody2D* rb = boxBody("arrow", {0, 0}, {0.5f, 0.1f}, RigidbodyType2D::Dynamic);
    rb->setSimulated(false);
    rb->addForce({700, 0});
    stepFixed(2);
    EXPECT_FLOAT_EQ(rb->velocity().x, 0.f);
    rb->setSimulated(true);
    stepFixed();
    EXPECT_NEAR(rb->velocity().x, 14.f, 0.14f);
}

// Box2D keeps no mass for static and kinematic bodies, so a mass set in those states has to be
// remembered outside the b2Body and applied when the type becomes dynamic.
TEST_F(PhysicsTest, MassSetWhileStaticIsTheMassOnceDynamic) {
    Rigidbody2D* rb = boxBody("part", {0, 0}, {2, 2}, RigidbodyType2D::Static);
    rb->setMass(20);
    rb->setBodyType(RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(rb->b2body()->GetMass(), 20.f);
    rb->setBodyType(RigidbodyType2D::Kinematic);
    rb->setMass(0.05f);
    rb->setBodyType(RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(rb->b2body()->GetMass(), 0.05f);
    EXPECT_GT(rb->b2body()->GetInertia(), 0.f) << "the shape's inertia is kept, scaled";
    // Adding a collider makes Box2D recompute the mass from density; the wanted mass holds.
    rb->gameObject().addComponent<CircleCollider2D>(3.f);
    EXPECT_FLOAT_EQ(rb->b2body()->GetMass(), 0.05f);
}

TEST_F(PhysicsTest, BodyTypeAndSimulatedChangeAtRunTime) {
    ground();
    Rigidbody2D* rb = boxBody("crate", {0, 5}, {1, 1}, RigidbodyType2D::Dynamic);
    stepFixed(10);
    float fallen = rb->position().y;
    EXPECT_LT(fallen, 5.f);

    rb->setBodyType(RigidbodyType2D::Static);
    stepFixed(10);
    EXPECT_FLOAT_EQ(rb->position().y, fallen) << "static holds";
    EXPECT_EQ(rb->velocity(), Vec2{});

    rb->setBodyType(RigidbodyType2D::Kinematic);
    rb->setVelocity({1, 0});
    // 50 steps of 0.02 s make one second, so a speed of 1 carries the body from x = 0 to x = 1.
    stepFixed(50);
    expectNear(rb->position(), {1.f, fallen}, 1e-3f, "kinematic moves at its velocity, no gravity");

    rb->setBodyType(RigidbodyType2D::Dynamic);
    rb->setSimulated(false);
    Vec2 before = rb->position();
    stepFixed(10);
    expectNear(rb->position(), before, 1e-6f, "out of the simulation nothing moves it");
    EXPECT_FALSE(rb->b2body()->IsEnabled());

    rb->transform().setPosition({-3, 2, 0});  // carried while out
    rb->setSimulated(true);
    expectNear(rb->position(), {-3, 2}, 1e-5f, "comes back where its transform is");
    // Three seconds, ample for a drop of 1.5 that takes about 0.55 s. The centre of a box 1 high
    // comes to rest at 0.5.
    stepFixed(150);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.03f) << "falls and rests on the ground";
}

TEST_F(PhysicsTest, StaticBodiesFollowTheirTransform) {
    Rigidbody2D* rb = boxBody("platform", {0, 0}, {2, 0.2f}, RigidbodyType2D::Static);
    BoxCollider2D* loose = ground({5, 0}, {1, 1});  // no Rigidbody2D: a static body of its own
    GameObject* root = make("root", {0, 0});
    rb->transform().setParent(&root->transform());

    // Only the parent is written; the platform's own local pose stays the same, so its move has to
    // be noticed through the hierarchy.
    root->transform().setPosition({0, 3, 0});
    loose->transform().setPosition({5, 4, 0});
    stepFixed();
    expectNear(rb->position(), {0, 3}, 1e-5f);
    expectNear(loose->bounds().center(), {5, 4}, 1e-5f);
    // Shows that the shape moved along with the pose. The ray goes down at x = 0, clear of the
    // loose box, which spans 4.5 to 5.5.
    EXPECT_TRUE(Physics2D::raycast({0, 10}, {0, -1}).collider == rb->getComponent<BoxCollider2D>());
}

namespace {
struct WriteCase {
    const char* label;
    // True moves the parent by 10, false writes the body's own transform; both put the body at the
    // same world position.
    bool writeParent;
};
class TransformWriteTest : public PhysicsTest, public ::testing::WithParamInterface<WriteCase> {};
}  // namespace

TEST_P(TransformWriteTest, WritingTheTransformMovesADynamicBodyAtTheNextStep) {
    GameObject* parent = make("parent", {0, 0});
    Rigidbody2D* rb = boxBody("body", {1, 0}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic, &parent->transform());
    // Without gravity the height comes from the velocity alone: 2 × 0.02 = 0.04 a step.
    rb->setGravityScale(0);
    rb->setVelocity({0, 2});
    stepFixed();
    if (GetParam().writeParent)
        parent->transform().setPosition({10, 0, 0});
    else
        rb->transform().setPosition({11, 0.04f, 0});
    // The turn is written on the body's own transform in both cases, so the parent case combines a
    // parent move with a write of its own.
    rb->transform().setRotationZ(30);
    stepFixed();
    // It took the written pose, then moved one step at the velocity it kept.
    expectNear(rb->position(), {11, 0.04f + 0.04f}, 1e-4f);
    EXPECT_NEAR(rb->rotation(), 30.f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 2.f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rigidbody2D, TransformWriteTest,
                         ::testing::Values(WriteCase{"own", false}, WriteCase{"parent", true}),
                         [](const auto& info) { return std::string(info.param.label); });

// The write-back has to turn the body's world pose into a local one under a parent that is
// flipped, scaled and rotated, and that moves between steps.
TEST_F(PhysicsTest, DynamicBodyUnderAMovingMirroredParentWritesItsWorldPoseBack) {
    GameObject* parent = make("figure", {2, 3});
    parent->transform().setLocalScale({-0.5f, 0.5f, 1});
    parent->transform().setRotationZ(20);
    Rigidbody2D* rb =
        boxBody("part", {2.5f, 3}, {0.4f, 0.2f}, RigidbodyType2D::Dynamic, &parent->transform());
    rb->setAngularVelocity(90);
    for (int i = 0; i < 30; ++i) {
        // From the second pass on this shifts the child's world pose before the step, so a local
        // pose worked out against an older parent pose would miss the body by 0.01.
        parent->transform().setPosition({2 + 0.01f * static_cast<float>(i), 3, 0});
        stepFixed();
        const b2Transform& xf = rb->b2body()->GetTransform();
        expectNear(rb->transform().position().xy(), {xf.p.x, xf.p.y}, 1e-4f, "position");
        EXPECT_NEAR(mathf::deltaAngle(rb->transform().rotationZ(), xf.q.GetAngle() * kRad2Deg), 0.f, 1e-2f);
        EXPECT_TRUE(rb->transform().isMirrored()) << "the sign of the scale stays in the scale";
    }
    // 30 steps last 0.6 s, and 0.6 squared is the 0.36 here. Free fall from 3 reaches about 1.23,
    // and 0.1 is allowed on top.
    EXPECT_LT(rb->position().y, 3.f - 0.5f * 9.81f * 0.36f + 0.1f) << "it fell meanwhile";
}

TEST_F(PhysicsTest, RagdollChildPartsAreNotTeleportedByTheirParentsWriteBack) {
    // Parent and child are both dynamic; the child must follow its own body, not the parent's motion.
    Rigidbody2D* body = boxBody("body", {0, 5}, {1, 1}, RigidbodyType2D::Dynamic);
    Rigidbody2D* arm = boxBody("arm", {3, 5}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic, &body->transform());
    body->setVelocity({-5, 0});
    arm->setVelocity({5, 0});
    stepFixed(10);
    expectNear(arm->position(), arm->transform().position().xy(), 1e-4f);
    // In 0.2 s the arm goes from 3 to 4 and the body from 0 to -1. Were the arm carried along by
    // its parent, it would end near 3.
    EXPECT_NEAR(arm->position().x, 4.f, 1e-3f);
    EXPECT_NEAR(body->position().x, -1.f, 1e-3f);

    // A sleeping child is carried off by its moving parent's write-back and must be put back too.
    body->setGravityScale(0);
    arm->setGravityScale(0);
    body->setVelocity({-5, 0});
    arm->setVelocity({});
    // Sleep comes last, so that none of the setters above can wake the arm again.
    arm->b2body()->SetAwake(false);
    Vec2 resting = arm->position();
    stepFixed(3);
    // Putting the arm's transform back must not count as a pose written by the game: the body
    // neither wakes nor moves, though its parent travels 0.3.
    EXPECT_FALSE(arm->isAwake());
    expectNear(arm->position(), resting, 1e-5f);
    expectNear(arm->transform().position().xy(), resting, 1e-4f);
}

TEST_F(PhysicsTest, DeactivationTakesTheBodyOutAndReactivationBringsItBackAtItsPose) {
    Rigidbody2D* rb = boxBody("arrow", {0, 5}, {0.5f, 0.1f}, RigidbodyType2D::Dynamic);
    GameObject& go = rb->gameObject();
    go.setActive(false);
    EXPECT_FALSE(rb->b2body()->IsEnabled());
    // Deactivation drops the fixture as well as disabling the body, so a fixture pointer held
    // across it goes stale.
    EXPECT_EQ(rb->getComponent<BoxCollider2D>()->fixture(), nullptr);
    go.transform().setPosition({4, 1, 0});
    stepFixed(5);
    go.setActive(true);
    EXPECT_TRUE(rb->b2body()->IsEnabled());
    ASSERT_NE(rb->getComponent<BoxCollider2D>()->fixture(), nullptr);
    expectNear(rb->position(), {4, 1}, 1e-5f);

    b2World& world = Physics2D::instance().world();
    int bodies = world.GetBodyCount();
    GameObject::destroy(&go);
    stepFixed();
    // Counted after a step, so the test does not require the body to vanish within destroy itself.
    EXPECT_EQ(world.GetBodyCount(), bodies - 1);
    EXPECT_EQ(Physics2D::instance().bodyCount(), 0u);
}

// Box2D asserts on non-finite poses and a NaN push would poison the body: such input is logged and
// dropped, and the body goes on as it was.
TEST_F(PhysicsTest, BadInputIsLoggedAndLeavesTheBodySound) {
    Rigidbody2D* rb = boxBody("b", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* box = rb->getComponent<BoxCollider2D>();
    rb->setMass(0);
    EXPECT_GT(rb->b2body()->GetMass(), 0.f);
    rb->setMass(-3);
    EXPECT_GT(rb->mass(), 0.f);
    rb->setMass(std::nanf(""));
    EXPECT_GT(rb->mass(), 0.f);

    // The sound value that the bad calls below must leave alone. Gravity still changes y, so the
    // later velocity check looks at x only.
    rb->setVelocity({1, 0});
    rb->addForce({std::nanf(""), 0});
    rb->addTorque(INFINITY);
    rb->setVelocity({0, INFINITY});
    rb->setAngularVelocity(std::nanf(""));
    rb->transform().setPosition({std::nanf(""), 0, 0});
    stepFixed();
    EXPECT_TRUE(std::isfinite(rb->position().x) && std::isfinite(rb->position().y));
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-4f);
    EXPECT_NE(box->fixture(), nullptr) << "the shape keeps its last sound form";
    EXPECT_TRUE(std::isfinite(rb->transform().position().x)) << "the body's pose was written back";

    rb->transform().setPosition({2, 0, 0});
    stepFixed();
    // 2 + 1 × 0.02: a good pose is accepted again after the bad one, and the velocity of 1 is
    // still there.
    EXPECT_NEAR(rb->position().x, 2.02f, 1e-3f);
}
