// Bullet bodies are swept inside the physics step: a zone crossed during a step is a trigger enter of
// that step, in entry order, with the pose the body had at the touch; Box2D's own begin for the same
// entry a step later is dropped. The zones here are 0.02 wide, less than any step of a fast arrow.
#include <cmath>

#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {

constexpr int kArrowLayer = 8, kZoneLayer = 10;
constexpr float kTip = 0.02f;

// Pins itself where the sweep says its tip touched the first zone, as a duel arrow does.
struct Pinning : Behaviour {
    Rigidbody2D* rb = nullptr;
    CircleCollider2D* tip = nullptr;
    bool pin = true;
    int pins = 0;
    SweptEntry entry;
    void onTriggerEnter2D(Collider2D&) override {
        if (!pin || pins > 0) return;
        ++pins;
        entry = Physics2D::currentEntry();
        rb->setSimulated(false);
        tip->setEnabled(false);
        transform().setPosition({entry.bodyPosition.x, entry.bodyPosition.y, 0});
    }
};

class SweptHitTest : public PhysicsTest {
  protected:
    void SetUp() override { Physics2D::ignoreLayerCollision(kArrowLayer, kArrowLayer); }

    ContactRecorder* zone(const char* name, float x, float width) {
        BuildScope scope;
        GameObject* go = make(name, {x, 0});
        go->setLayer(kZoneLayer);
        go->addComponent<BoxCollider2D>(Vec2{width, 2})->setIsTrigger(true);
        return go->addComponent<ContactRecorder>();
    }
    Pinning* arrow(Vec2 at, Vec2 velocity) {
        BuildScope scope;
        GameObject* go = make("Arrow", at);
        go->setLayer(kArrowLayer);
        auto* p = go->addComponent<Pinning>();
        p->rb = go->addComponent<Rigidbody2D>();
        p->rb->setGravityScale(0);
        p->rb->setBullet(true);
        p->rb->setVelocity(velocity);
        p->tip = go->addComponent<CircleCollider2D>(kTip);
        p->tip->setIsTrigger(true);
        rec = go->addComponent<ContactRecorder>();
        return p;
    }
    ContactRecorder* rec = nullptr;
};

struct SweepCase {
    int fps;
    float speed;
};

class SweptTable : public SweptHitTest, public ::testing::WithParamInterface<SweepCase> {};

}  // namespace

// No hit lost and none drawn late: on the frame of the hit the pinned arrow stands at the zone.
TEST_P(SweptTable, ThinZoneIsHitInTheStepItIsCrossedAndThePinIsDrawnThere) {
    const auto [fps, speed] = GetParam();
    ContactRecorder* z = zone("Zone", 3, 0.02f);
    Pinning* a = arrow({0.3f, 0.05f}, {speed, 0});
    const float touchX = 3 - 0.01f - kTip;  // the tip's centre when it first touches the zone
    int frame = 0;
    for (; frame < fps * 2 && a->pins == 0; ++frame) {
        engine.step(1.f / static_cast<float>(fps));
        if (a->pins == 0) {
            ASSERT_LT(a->rb->position().x, touchX) << "passed the zone unseen, frame " << frame;
        }
    }
    ASSERT_EQ(a->pins, 1) << "never hit";
    EXPECT_TRUE(a->entry.swept);
    EXPECT_EQ(a->entry.body.get(), a->rb);
    EXPECT_NEAR(a->transform().position().x, touchX, 1e-3f) << "drawn at the zone on the frame of the hit";
    EXPECT_NEAR(a->entry.point.x, 2.99f, 1e-3f);
    EXPECT_NEAR(a->entry.point.y, 0.05f, 1e-4f);
    EXPECT_GT(a->entry.fraction, 0.f);
    EXPECT_LE(a->entry.fraction, 1.f);
    for (int i = 0; i < 10; ++i) engine.step(1.f / static_cast<float>(fps));
    EXPECT_EQ(z->enters, std::vector<std::string>{"Arrow"}) << "one enter, no late duplicate";
    EXPECT_EQ(rec->enters, std::vector<std::string>{"Zone"});
    EXPECT_NEAR(a->transform().position().x, touchX, 1e-3f);
}

// An arrow that flies on: each zone once, in entry order, and its exit; a zone it stops inside hears
// one enter (Box2D's begin a step later is the same entry) and the exit when it leaves.
TEST_P(SweptTable, ZonesFlownThroughAreEnteredOnceInOrderAndExited) {
    const auto [fps, speed] = GetParam();
    zone("Near", 2, 0.02f);
    zone("Far", 2.3f, 0.02f);
    ContactRecorder* wide = zone("Wide", 6, 3);
    Pinning* a = arrow({0.3f, 0}, {speed, 0});
    a->pin = false;
    using V = std::vector<std::string>;
    const float dt = 1.f / static_cast<float>(fps);
    for (int frame = 0; frame < fps * 2 && a->rb->position().x < 5.5f; ++frame) engine.step(dt);
    EXPECT_EQ(rec->enters, (V{"Near", "Far", "Wide"}));
    EXPECT_EQ(rec->exits, (V{"Near", "Far"}));
    for (int frame = 0; frame < fps * 2 && a->rb->position().x < 8; ++frame) engine.step(dt);
    engine.step(dt);
    EXPECT_EQ(rec->enters, (V{"Near", "Far", "Wide"})) << "no duplicate from Box2D";
    EXPECT_EQ(rec->exits, (V{"Near", "Far", "Wide"}));
    EXPECT_EQ(wide->enters, V{"Arrow"});
    EXPECT_EQ(wide->exits, V{"Arrow"});
}

INSTANTIATE_TEST_SUITE_P(Physics2D, SweptTable,
                         ::testing::Values(SweepCase{20, 8}, SweepCase{20, 30}, SweepCase{20, 60},
                                           SweepCase{30, 8}, SweepCase{30, 30}, SweepCase{30, 60},
                                           SweepCase{60, 8}, SweepCase{60, 30}, SweepCase{60, 60}),
                         [](const auto& info) {
                             return std::to_string(info.param.fps) + "fps_" +
                                    std::to_string(static_cast<int>(info.param.speed)) + "ups";
                         });

// A handler of the first zone disables, deactivates or destroys the arrow: the second zone, crossed in
// the same step, never hears it. Both sides of the first contact do.
TEST_F(SweptHitTest, AnArrowTakenOutByOneZonesHandlerNeverReachesTheNext) {
    struct Taker : Behaviour {
        int how = 0;
        void onTriggerEnter2D(Collider2D& other) override {
            if (how == 0) other.setEnabled(false);
            if (how == 1) other.gameObject().setActive(false);
            if (how == 2) GameObject::destroy(&other.gameObject());
        }
    };
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        ContactRecorder* first = zone("First", 2 + 10.f * how, 0.02f);
        first->gameObject().addComponent<Taker>()->how = how;
        ContactRecorder* second = zone("Second", 2.4f + 10.f * how, 0.02f);
        Pinning* a = arrow({1.5f + 10.f * how, 0}, {60, 0});  // both zones in one 1.2-unit step
        a->pin = false;
        stepFixed(3);
        EXPECT_EQ(first->enters, std::vector<std::string>{"Arrow"});
        EXPECT_TRUE(second->enters.empty());
        EXPECT_TRUE(second->exits.empty()) << "nor an exit for an entry it never heard";
        if (how == 0) {
            EXPECT_EQ(rec->enters, std::vector<std::string>{"First"});
        }
    }
}

// A collider destroyed inside a zone sends and hears its exit, as a disabled one does.
TEST_F(SweptHitTest, DestroyedColliderSendsItsExitAsADisabledOneDoes) {
    ContactRecorder* z = zone("Zone", 0, 1);
    arrow({0, 0}, {0, 0})->pin = false;
    Pinning* a = static_cast<Pinning*>(rec->getComponent<Pinning>());
    stepFixed(2);
    ASSERT_EQ(z->enters, std::vector<std::string>{"Arrow"});
    GameObject::destroy(&a->gameObject());
    stepFixed();
    EXPECT_EQ(z->exits, std::vector<std::string>{"Arrow"});

    arrow({0, 0}, {0, 0})->pin = false;
    stepFixed(2);
    GameObject::destroy(&z->gameObject());
    stepFixed();
    EXPECT_EQ(rec->exits, std::vector<std::string>{"Zone"});
}

// moveRotation turns a flying body over the step without re-placing it: the swept path is kept and
// the body carries no spin afterwards.
TEST_F(SweptHitTest, MoveRotationTurnsTheBodyWithItsFlightWithoutATeleport) {
    Pinning* a = arrow({0, 0}, {8, 6});
    a->rb->setGravityScale(1);
    a->pin = false;
    for (int i = 0; i < 40; ++i) {
        Vec2 v = a->rb->velocity();
        float want = std::atan2(v.y, v.x) * kRad2Deg;
        a->rb->moveRotation(want);
        Vec2 before = a->rb->position();
        stepFixed();
        EXPECT_NEAR(a->rb->rotation(), want, 0.01f) << "step " << i;
        EXPECT_NEAR(mathf::deltaAngle(a->transform().rotationZ(), a->rb->rotation()), 0.f, 0.01f);
        expectNear(a->rb->previousPosition(), before, 1e-5f, "the step's path starts where it was");
        EXPECT_FLOAT_EQ(a->rb->angularVelocity(), 0.f);
    }
    EXPECT_LT(a->rb->rotation(), 0.f) << "it turned nose-down on the way down";
}

// A body back from a pool starts at rest: no velocity from its last flight, no force pushed while
// it lay in the pool. Leaving the simulation (setSimulated) keeps a pending force.
TEST_F(SweptHitTest, ABodyReusedFromAPoolStartsAtRest) {
    Pinning* a = arrow({0, 0}, {20, 5});
    a->pin = false;
    a->rb->setAngularVelocity(90);
    stepFixed();
    GameObject& go = a->gameObject();
    go.setActive(false);
    a->rb->addForce({700, 0});
    a->rb->addTorque(3);
    go.setActive(true);
    EXPECT_EQ(a->rb->velocity(), Vec2{});
    EXPECT_FLOAT_EQ(a->rb->angularVelocity(), 0.f);
    stepFixed();
    EXPECT_EQ(a->rb->velocity(), Vec2{});
    EXPECT_FLOAT_EQ(a->rb->angularVelocity(), 0.f);

    a->rb->addForce({700, 0});  // active now: the next step pushes it
    stepFixed();
    EXPECT_NEAR(a->rb->velocity().x, 14.f, 0.05f);
}
