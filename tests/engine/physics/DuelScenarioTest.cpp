// A duel in miniature: a fighter figure scaled to 0.14 and mirrored, built from static parts with
// hit zones; an arrow loosed by force sticks into the head zone, rides along when the figure moves,
// and stays in it while the figure falls as a ragdoll onto a step.
#include <box2d/box2d.h>

#include <cmath>

#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {

// SetUp() makes arrows ignore parts and other arrows, and zones ignore parts. The arrow therefore
// passes through the solid shapes and meets the zones laid over them.
constexpr int kArrowLayer = 8, kPartLayer = 9, kZoneLayer = 10;
constexpr float kScale = 0.14f;

// An empty marker: Arrow looks for it to tell a hit zone from other colliders.
struct HitZone : Behaviour {};

// Flies, turns its body with its flight, and sticks into the first zone it enters where the step's
// sweep says its tip touched it.
struct Arrow : Behaviour {
    Rigidbody2D* rb = nullptr;
    CircleCollider2D* tip = nullptr;
    // True from fire() to pin(). Triggers and steering are ignored outside that time, which limits
    // a shot to one pin.
    bool flying = false;
    int pins = 0;
    bool swept = false;
    Ref<Collider2D> stuckIn;

    // The body has to be dynamic before the force is added, because Box2D ignores forces on other
    // body types. The tip stays disabled until now, so a nocked arrow enters no zone.
    void fire(Vec2 force) {
        flying = true;
        transform().setParent(nullptr, true);
        rb->setBodyType(RigidbodyType2D::Dynamic);
        tip->setEnabled(true);
        rb->addForce(force);
    }
    void update() override {
        if (!flying) return;
        Vec2 v = rb->velocity();
        // At zero speed there is no direction, and atan2(0, 0) would turn the arrow to angle 0,
        // hence the guard.
        if (v.sqrLength() > 0) rb->moveRotation(std::atan2(v.y, v.x) * kRad2Deg);
    }
    void onTriggerEnter2D(Collider2D& other) override {
        if (!flying || !other.getComponent<HitZone>()) return;
        // Describes the entry being delivered, so it is read here in the handler and not kept for
        // later.
        const SweptEntry& e = Physics2D::currentEntry();
        swept = e.swept;
        // By the time the handler runs, the step has carried the body past the edge. A swept entry
        // gives the body's position at the touch; otherwise the current position has to do.
        pin(other, e.swept ? e.bodyPosition : transform().position().xy());
    }
    void pin(Collider2D& zone, Vec2 at) {
        // Cleared first, so that a further report during or after the changes below finds the
        // arrow no longer flying.
        flying = false;
        ++pins;
        stuckIn = &zone;
        tip->setEnabled(false);
        rb->setBodyType(RigidbodyType2D::Static);
        // A disabled body is left out of the simulation, so from here the arrow moves only with
        // its parent transform.
        rb->setSimulated(false);
        transform().setPosition({at.x, at.y, 0});
        // Parenting keeps the world pose, so the touch point just set becomes the arrow's fixed
        // place in the zone.
        transform().setParent(&zone.transform(), true);
    }
};

class DuelScenarioTest : public PhysicsTest {
  protected:
    void SetUp() override {
        // The ignored pairs are set before the figure and arrow exist, so their colliders start
        // under these rules.
        Physics2D::ignoreLayerCollision(kArrowLayer, kPartLayer);
        Physics2D::ignoreLayerCollision(kArrowLayer, kArrowLayer);
        Physics2D::ignoreLayerCollision(kZoneLayer, kPartLayer);
        step = ground({3.5f, -0.35f}, {3, 0.5f});  // top at -0.1
        buildFigure({3, 0});
        buildArrow({0.5f, 0.7f});
    }

    // The position is in the parent's local units and is scaled by the figure. Parts start static,
    // which keeps the figure standing, and are listed so that the test can release them together.
    Rigidbody2D* part(const char* name, Transform* parent, Vec2 local, float mass) {
        GameObject* go = GameObject::create(name, parent);
        go->transform().setLocalPosition({local.x, local.y, 0});
        go->setLayer(kPartLayer);
        auto* rb = go->addComponent<Rigidbody2D>(RigidbodyType2D::Static);
        rb->setMass(mass);
        parts.push_back(rb);
        return rb;
    }
    // Builds the trigger on a child object without a Rigidbody2D, so it belongs to the owner's
    // body and moves with that part. The remaining arguments go to the collider: size or radius,
    // then an optional offset.
    template <class Shape, class... Args>
    Shape* zone(const char* name, Rigidbody2D* owner, Args... shapeArgs) {
        GameObject* go = GameObject::create(name, &owner->transform());
        go->setLayer(kZoneLayer);
        go->addComponent<HitZone>();
        auto* c = go->addComponent<Shape>(shapeArgs...);
        c->setIsTrigger(true);
        return c;
    }
    // The joint sits on the child part, and the anchor is in that child's local units. The limits
    // allow the same swing to either side of the pose in which the hinge is enabled.
    HingeJoint2D* hinge(Rigidbody2D* child, Rigidbody2D* parent, Vec2 anchor, float limit) {
        auto* h = child->gameObject().addComponent<HingeJoint2D>();
        h->setConnectedBody(parent);
        h->setAnchor(anchor);
        h->setUseLimits(true);
        h->setLimits(-limit, limit);
        h->setEnabled(false);  // the standing figure is frozen
        hinges.push_back(h);
        return h;
    }

    // Local units: about seven tall, so one world unit at 0.14. Facing left (mirrored).
    void buildFigure(Vec2 at) {
        // Holds back waking until the whole figure is assembled, so bodies, colliders and hinges
        // start with their final settings.
        BuildScope scope;
        figure = make("Enemy", at);
        figure->transform().setLocalScale({-kScale, kScale, 1});
        body = part("Body", &figure->transform(), {0, 3}, 1);
        body->gameObject().addComponent<BoxCollider2D>(Vec2{1.6f, 2.4f});
        head = part("Head", &body->transform(), {0, 2}, 0.3f);
        head->gameObject().addComponent<CircleCollider2D>(0.7f);
        Rigidbody2D* legL = part("LegL", &body->transform(), {-0.4f, -2.2f}, 0.3f);
        legL->gameObject().addComponent<BoxCollider2D>(Vec2{0.4f, 2});
        Rigidbody2D* legR = part("LegR", &body->transform(), {0.4f, -2.2f}, 0.3f);
        legR->gameObject().addComponent<BoxCollider2D>(Vec2{0.4f, 2});
        // Same radius as the solid head, so the arrow stops at the head's outline.
        headZone = zone<CircleCollider2D>("HeadZone", head, 0.7f);
        zone<BoxCollider2D>("BodyZone", body, Vec2{1.6f, 2.4f});
        zone<BoxCollider2D>("FootZone", legL, Vec2{0.4f, 0.6f}, Vec2{0, -0.7f});
        // In the body's units the neck is at 2 - 0.7 = 1.3, just above the body's top edge at 1.2.
        // The hips are at -2.2 + 1 = -1.2, exactly on its bottom edge.
        hinge(head, body, {0, -0.7f}, 30);
        hinge(legL, body, {0, 1}, 60);
        hinge(legR, body, {0, 1}, 60);
    }

    void buildArrow(Vec2 at) {
        BuildScope scope;
        GameObject* go = make("Arrow", at);
        go->setLayer(kArrowLayer);
        arrow = go->addComponent<Arrow>();
        arrow->rb = go->addComponent<Rigidbody2D>(RigidbodyType2D::Static);  // nocked
        arrow->rb->setMass(0.2f);
        // Box2D's continuous collision skips sensors, so this flag alone would not catch the tip
        // crossing a zone; the swept entry covers that.
        arrow->rb->setBullet(true);
        arrow->tip = go->addComponent<CircleCollider2D>(0.02f);
        arrow->tip->setIsTrigger(true);
        arrow->tip->setEnabled(false);
    }

    Vec2 headCenter() const { return head->transform().position().xy(); }

    BoxCollider2D* step = nullptr;
    GameObject* figure = nullptr;
    Rigidbody2D *body = nullptr, *head = nullptr;
    CircleCollider2D* headZone = nullptr;
    std::vector<Rigidbody2D*> parts;
    std::vector<HingeJoint2D*> hinges;
    Arrow* arrow = nullptr;
};

}  // namespace

TEST_F(DuelScenarioTest, ArrowSticksInTheHeadRidesAlongAndStaysThroughTheRagdollFall) {
    // The head's height is the sum of the local offsets times the scale: (3 + 2) * 0.14 = 0.7.
    expectNear(headCenter(), {3, 0.7f}, 1e-4f, "the figure is laid out as planned");
    EXPECT_NEAR(static_cast<const b2CircleShape*>(headZone->fixture()->GetShape())->m_radius, 0.7f * kScale,
                1e-5f);

    // d × 700 × draw, aimed a little up so that the drop over 2.5 m brings it to head height.
    const float draw = 1.f, tipDistance = 0.3f, aim = 1.6f * kDeg2Rad;
    // The force is 0.3 * 700 = 210 and acts for one step. With mass 0.2 and a step of 0.02 s the
    // arrow leaves at 210 / 0.2 * 0.02 = 21 units per second, about 0.42 per step, while the head
    // zone is only 0.196 wide.
    arrow->fire(Vec2{std::cos(aim), std::sin(aim)} * (tipDistance * 700 * draw));
    int frames = 0;
    // The frame limit turns a miss into a failed assertion instead of an endless loop.
    while (arrow->flying && frames < 30) {
        stepFixed();
        ++frames;
    }
    ASSERT_FALSE(arrow->flying) << "the arrow never stuck";
    EXPECT_GT(arrow->rb->previousPosition().x, 0.5f) << "it flew under physics";
    EXPECT_EQ(arrow->pins, 1);
    EXPECT_TRUE(arrow->swept) << "a 0.02 tip at this speed crosses the head's edge within a step";
    EXPECT_EQ(arrow->stuckIn.get(), headZone);
    // The tip is centred on the arrow's origin, so at first touch the centres are the two radii
    // apart: 0.098 + 0.02 = 0.118.
    EXPECT_NEAR(Vec2::distance(arrow->transform().position().xy(), headCenter()), (0.7f * kScale) + 0.02f,
                1e-3f)
        << "pinned where the tip touched the head";
    EXPECT_EQ(arrow->transform().parent(), &headZone->transform());
    EXPECT_FALSE(arrow->rb->b2body()->IsEnabled());
    EXPECT_LE(Vec2::distance(arrow->transform().position().xy(), headCenter()), 0.7f * kScale + 0.04f);
    Vec2 offsetInHead = arrow->transform().position().xy() - headCenter();

    // The figure moves (the staircase walks it over): the arrow rides along, the parts' bodies follow.
    figure->transform().setPosition({3.5f, 0, 0});
    // Checked before any step, so this covers the transform chain alone; the head's physics body
    // catches up in the step below.
    expectNear(arrow->transform().position().xy(), headCenter() + offsetInHead, 1e-4f);
    stepFixed();
    expectNear(head->position(), {3.5f, 0.7f}, 1e-4f);
    EXPECT_EQ(arrow->pins, 1) << "Box2D's late sensor report did not pin it twice";

    // Release: dynamic parts, hinges on, a shove away from the way it faces.
    for (Rigidbody2D* rb : parts) rb->setBodyType(RigidbodyType2D::Dynamic);
    for (HingeJoint2D* h : hinges) h->setEnabled(true);
    body->addForce({40, 45});
    body->addTorque(-0.05f);
    float headStart = headCenter().y;
    stepFixed(250);

    const float stepTop = -0.1f;
    for (Rigidbody2D* rb : parts) {
        // Zones sit on child objects, so this finds the part's own solid collider.
        Bounds2D b = rb->getComponent<Collider2D>()->bounds();
        EXPECT_GE(b.min.y, stepTop - 0.02f) << rb->gameObject().name() << " sank into the step";
        EXPECT_LT(b.min.y, stepTop + 0.5f) << rb->gameObject().name() << " is not resting on the step";
        EXPECT_LT(rb->velocity().length(), 0.2f) << rb->gameObject().name() << " is still moving";
        expectNear(rb->transform().position().xy(), rb->position(), 1e-4f, "pose written back");
    }
    for (HingeJoint2D* h : hinges) {
        // Both anchors are the same world point while the joint holds, so their distance shows how
        // far it has been pulled apart.
        b2Vec2 gap = h->b2joint()->GetAnchorA() - h->b2joint()->GetAnchorB();
        EXPECT_LT(gap.Length(), 0.02f) << h->gameObject().name() << " came apart";
    }
    EXPECT_LT(headCenter().y, headStart - 0.1f) << "the figure fell";
    EXPECT_EQ(arrow->transform().parent(), &headZone->transform());
    EXPECT_LE(Vec2::distance(arrow->transform().position().xy(), headCenter()), 0.7f * kScale + 0.04f)
        << "the arrow stayed in the head";
    EXPECT_FALSE(arrow->rb->b2body()->IsEnabled());
}
