/*
 * Checks how contacts become callbacks: who hears them, how often, with what data, and what
 * handlers may do to the world. SensorTest sends an arrow through a trigger zone whose fixture
 * belongs to its parent's body; the other tests drop or overlap boxes. ContactRecorder keeps the
 * names each object hears, so comparing whole lists also catches duplicates and missing calls.
 * Callbacks are delivered after Box2D's own step, and an earlier handler can make a later delivery
 * void.
 */
#include <box2d/box2d.h>

#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {

// A fighter part (static body) with a hit zone on a child object, and a slow arrow crossing it.
class SensorTest : public PhysicsTest {
  protected:
    void SetUp() override {
        // The part's solid box ends at x = 0.2 and the zone spans 1.75 to 2.25. The arrow starts
        // at 0.5, covering 0.4 to 0.6, so it overlaps neither.
        part = boxBody("Part", {0, 0}, {0.4f, 2}, RigidbodyType2D::Static);
        partRec = part->gameObject().addComponent<ContactRecorder>();
        GameObject* zoneObj = make("Zone", {2, 0}, &part->transform());
        // No Rigidbody2D on the zone's object, so the collider joins the part's body; that is why
        // partRec hears the zone's contacts too.
        zone = zoneObj->addComponent<BoxCollider2D>(Vec2{0.5f, 1});
        zone->setIsTrigger(true);
        zoneRec = zoneObj->addComponent<ContactRecorder>();
        arrow = boxBody("Arrow", {0.5f, 0}, {0.2f, 0.05f}, RigidbodyType2D::Dynamic);
        arrow->setGravityScale(0);
        arrowRec = arrow->gameObject().addComponent<ContactRecorder>();
    }
    Rigidbody2D* part = nullptr;
    BoxCollider2D* zone = nullptr;
    Rigidbody2D* arrow = nullptr;
    ContactRecorder *partRec = nullptr, *zoneRec = nullptr, *arrowRec = nullptr;
};

}  // namespace

TEST_F(SensorTest, OneEnterPerEntryReachesBothSidesAndTheZonesBody) {
    arrow->setVelocity({2, 0});
    stepFixed(75);  // through the zone and out: x from 0.5 to 3.5
    using V = std::vector<std::string>;
    EXPECT_EQ(zoneRec->enters, V{"Arrow"});
    EXPECT_EQ(partRec->enters, V{"Arrow"}) << "the body's object hears its zone";
    EXPECT_EQ(arrowRec->enters, V{"Zone"}) << "once, though the arrow's collider and body share an object";
    EXPECT_EQ(zoneRec->exits, V{"Arrow"});
    EXPECT_EQ(arrowRec->exits, V{"Zone"});

    // At the same speed for the same 75 steps the arrow ends near x = 0.5 again, short of the
    // part's solid box, so partRec sees no collision.
    arrow->setVelocity({-2, 0});  // back through: a second entry
    stepFixed(75);
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    EXPECT_EQ(zoneRec->enters, (V{"Arrow", "Arrow"}));
    EXPECT_EQ(arrowRec->enters, (V{"Zone", "Zone"}));
    EXPECT_TRUE(partRec->collisions.empty()) << "a sensor never collides";
}

TEST_F(SensorTest, DisablingTheZoneEndsTheOverlap) {
    // The arrow has no speed and no gravity, so it stays in the zone. The exit and the second
    // enter can then come only from switching the zone off and on.
    arrow->transform().setPosition({2, 0, 0});
    stepFixed(2);
    ASSERT_EQ(arrowRec->enters.size(), 1u);
    zone->setEnabled(false);
    stepFixed();
    EXPECT_EQ(arrowRec->exits, std::vector<std::string>{"Zone"});
    zone->setEnabled(true);
    stepFixed(2);
    EXPECT_EQ(arrowRec->enters.size(), 2u);
}

// Box2D aborts on world changes inside its step; handlers run after it, so they may change anything.
TEST_F(SensorTest, HandlersMayChangeTheWorldOnEntry) {
    struct Pin : Behaviour {
        Rigidbody2D* self = nullptr;
        Transform* pinnedTo = nullptr;
        void onTriggerEnter2D(Collider2D& other) override {
            // Each call here alters the Box2D world or the object tree while the entry is still
            // being delivered: body type, simulation, fixture, parent, and a recorder on the zone
            // that listens for this same entry.
            self->setBodyType(RigidbodyType2D::Static);
            self->setSimulated(false);
            self->getComponent<BoxCollider2D>()->setEnabled(false);
            transform().setParent(&other.transform());
            pinnedTo = &other.transform();
            GameObject::destroy(other.getComponent<ContactRecorder>());
        }
    };
    auto* pin = arrow->gameObject().addComponent<Pin>();
    // Set after addComponent(), which is early enough because the handler runs only during a step.
    pin->self = arrow;
    arrow->setVelocity({2, 0});
    stepFixed(75);
    EXPECT_EQ(pin->pinnedTo, &zone->transform());
    EXPECT_FALSE(arrow->b2body()->IsEnabled());
    EXPECT_LT(arrow->transform().position().x, 2.f) << "stopped at the zone's edge";
    // No step follows: the arrow's height has to come through the transform chain from part to
    // zone to arrow, as its body is disabled.
    part->transform().setPosition({0, 3, 0});
    EXPECT_NEAR(arrow->transform().position().y, 3.f, 1e-4f) << "moves with the zone now";
}

TEST_F(PhysicsTest, CollisionEnterCarriesBothSidesContactsAndRelativeVelocity) {
    BoxCollider2D* floor = ground({0, -0.5f}, {10, 1});
    auto* floorRec = floor->gameObject().addComponent<ContactRecorder>();
    Rigidbody2D* ball = boxBody("Ball", {0, 2}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
    auto* ballRec = ball->gameObject().addComponent<ContactRecorder>();
    // The ball's underside starts at 2 - 0.25 = 1.75 above the floor's top at 0. It then stays on
    // the floor, yet each side must record a single enter.
    stepFixed(60);
    ASSERT_EQ(ballRec->collisions, std::vector<std::string>{"Ground"});
    ASSERT_EQ(floorRec->collisions, std::vector<std::string>{"Ball"});

    const Collision2D& c = ballRec->lastCollision;
    // Seen from the receiver, collider and rigidbody are the other side, while otherCollider and
    // otherRigidbody are its own.
    EXPECT_EQ(c.collider, floor);
    EXPECT_EQ(c.otherCollider, ball->getComponent<BoxCollider2D>());
    EXPECT_EQ(c.rigidbody, nullptr) << "the floor has no Rigidbody2D";
    EXPECT_EQ(c.otherRigidbody, ball);
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(c.contacts[0].point.y, 0.f, 0.05f);
    expectNear(c.contacts[0].normal, {0, 1}, 1e-4f, "from the floor into the ball");
    // Relative velocity is the other side's minus the receiver's: 0 - (-v) = +v for the ball and
    // -v for the floor. It must be the speed from before the impact was solved, since the landing
    // itself stops the ball.
    EXPECT_GT(c.relativeVelocity.y, 4.f) << "the floor comes up at the ball at impact speed";

    const Collision2D& f = floorRec->lastCollision;
    EXPECT_EQ(f.collider, ball->getComponent<BoxCollider2D>());
    EXPECT_EQ(f.rigidbody, ball);
    expectNear(f.contacts[0].normal, {0, -1}, 1e-4f);
    EXPECT_LT(f.relativeVelocity.y, -4.f);
    EXPECT_EQ(&f.gameObject(), &ball->gameObject());
}

TEST_F(PhysicsTest, DisabledBehavioursHearButDyingObjectsDoNot) {
    struct Ear : Behaviour {
        // Points at a counter in the test, because the Ear is destroyed with its object and could
        // not be read afterwards.
        int* heard = nullptr;
        void onTriggerEnter2D(Collider2D&) override { ++*heard; }
    };
    int heard = 0;
    Rigidbody2D* part = boxBody("Part", {0, 0}, {1, 1}, RigidbodyType2D::Static);
    part->getComponent<BoxCollider2D>()->setIsTrigger(true);
    auto* ear = part->gameObject().addComponent<Ear>();
    ear->heard = &heard;
    ear->setEnabled(false);  // like the engine's other messages, a disabled Behaviour still hears
    Rigidbody2D* a = boxBody("A", {0, 0}, {0.1f, 0.1f}, RigidbodyType2D::Dynamic);
    a->setGravityScale(0);
    stepFixed(2);
    EXPECT_EQ(heard, 1);

    // Destroyed this frame: its contacts begin in the fixed step, before the flush, and reach nobody.
    boxBody("B", {0, 0}, {0.1f, 0.1f}, RigidbodyType2D::Dynamic)->setGravityScale(0);
    GameObject::destroy(&part->gameObject());
    stepFixed(2);
    EXPECT_EQ(heard, 1);
}

// A box lands on two blocks in one step; whichever block hears it first takes its collider out, so
// the other never hears a collision with a collider that is gone.
TEST_F(PhysicsTest, CollisionWithAColliderTakenOutByAnEarlierHandlerIsNotDelivered) {
    struct Catcher : Behaviour {
        int* heard = nullptr;
        void onCollisionEnter2D(Collision2D& c) override {
            ++*heard;
            // From the block's side c.collider is the falling box, so this removes the one
            // collider both blocks have touched.
            c.collider->setEnabled(false);
        }
    };
    int heard = 0;
    for (float x : {-0.5f, 0.5f}) {
        // The blocks span -0.95 to -0.05 and 0.05 to 0.95 with their tops at 0; the level box
        // spans -0.8 to 0.8 and so reaches both in the same step.
        BoxCollider2D* block = ground({x, -0.5f}, {0.9f, 1});
        // Both catchers count into the same variable, so the test need not know which block hears
        // the landing first.
        block->gameObject().addComponent<Catcher>()->heard = &heard;
    }
    Rigidbody2D* box = boxBody("Box", {0, 1}, {1.6f, 0.2f}, RigidbodyType2D::Dynamic);
    stepFixed(60);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(box->getComponent<BoxCollider2D>()->enabled());
}
