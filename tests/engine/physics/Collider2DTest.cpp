/*
 * Checks that a collider's Box2D fixture sits on the right body, with the right shape and
 * collision filter, while objects are re-parented, scaled, moved between layers or given bodies. A
 * test typically builds objects through the kit, changes them, calls stepFixed() so that pending
 * changes reach the Box2D world, and reads the fixture back. Fixtures are fetched again after a
 * change, because a rebuild may replace them. The polygon helpers compare corners placed by
 * Box2D's body transform with corners placed by the engine's Transform, two separate routes to the
 * same answer.
 */
#include <box2d/box2d.h>

#include <algorithm>

#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {

// The fixture's polygon in world space, sorted so that it compares independently of winding.
std::vector<Vec2> worldPolygon(const BoxCollider2D& box) {
    // A collider without a fixture gives an empty list, which expectSamePolygon() then reports as
    // a size mismatch.
    std::vector<Vec2> out;
    const b2Fixture* f = box.fixture();
    if (!f) return out;
    const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
    for (int i = 0; i < poly->m_count; ++i) {
        // A b2Transform holds only rotation and translation, so the object's scale and the
        // collider's offset must already be baked into these vertices.
        b2Vec2 p = b2Mul(f->GetBody()->GetTransform(), poly->m_vertices[i]);
        out.push_back({p.x, p.y});
    }
    std::sort(out.begin(), out.end(), [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return out;
}

// Corners as the Transform alone predicts them: offset plus or minus half the size, taken to world
// space. Size {2, 0.5} with offset {1, 0.5} gives local x from 0 to 2 and y from 0.25 to 0.75; a
// negative scale then mirrors them.
std::vector<Vec2> expectedCorners(const Transform& t, Vec2 size, Vec2 offset) {
    Vec2 h = size * 0.5f;
    std::vector<Vec2> out = {
        t.transformPoint(offset + Vec2{-h.x, -h.y}), t.transformPoint(offset + Vec2{h.x, -h.y}),
        t.transformPoint(offset + Vec2{h.x, h.y}), t.transformPoint(offset + Vec2{-h.x, h.y})};
    // Must stay the same ordering as in worldPolygon(), since the two lists are compared index by
    // index.
    std::sort(out.begin(), out.end(), [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return out;
}

// The size check has to be an ASSERT: it leaves this helper before the loop can index past the
// shorter list. It does not end the calling test.
void expectSamePolygon(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) expectNear(got[i], want[i], 1e-4f, "corner");
}

}  // namespace

TEST_F(PhysicsTest, ColliderOnAChildBelongsToTheNearestAncestorsBody) {
    Rigidbody2D* body = boxBody("body", {0, 5}, {1, 1}, RigidbodyType2D::Dynamic);
    GameObject* mid = make("mid", {0, 6}, &body->transform());
    GameObject* zone = make("zone", {0, 6.5f}, &mid->transform());
    // The zone has no Rigidbody2D and neither has "mid", so the search for a body goes up two
    // levels.
    auto* sensor = zone->addComponent<CircleCollider2D>(0.25f);
    sensor->setIsTrigger(true);
    EXPECT_EQ(sensor->attachedRigidbody().get(), body);
    EXPECT_EQ(sensor->fixture()->GetBody(), body->b2body());
    const auto* circle = static_cast<const b2CircleShape*>(sensor->fixture()->GetShape());
    // Body at y 5 and zone at y 6.5, both unrotated, put the circle's centre at 6.5 - 5 = 1.5 in
    // body space.
    expectNear({circle->m_p.x, circle->m_p.y}, {0, 1.5f}, 1e-5f,
               "the shape sits at the child's place in the body");

    // A body added in between takes the collider; removing it hands the collider back.
    auto* midBody = mid->addComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    EXPECT_EQ(sensor->attachedRigidbody().get(), midBody);
    EXPECT_EQ(sensor->fixture()->GetBody(), midBody->b2body());
    // Destruction is carried out during the following step, so the hand-back can be checked only
    // after it.
    GameObject::destroy(midBody);
    stepFixed();
    EXPECT_EQ(sensor->attachedRigidbody().get(), body);
    EXPECT_EQ(sensor->fixture()->GetBody(), body->b2body());

    // Re-parenting away from the body gives it a static body of its own.
    zone->transform().setParent(nullptr);
    stepFixed();
    EXPECT_FALSE(sensor->attachedRigidbody());
    EXPECT_EQ(sensor->fixture()->GetBody()->GetType(), b2_staticBody);
}

// A collider without a Rigidbody2D gets a body of its own; adding the Rigidbody2D must move the
// fixture at once, as no step runs before the checks.
TEST_F(PhysicsTest, ColliderAddedBeforeItsRigidbodyMovesOntoIt) {
    GameObject* go = make("late", {0, 2});
    auto* box = go->addComponent<BoxCollider2D>(Vec2{1, 1});
    EXPECT_FALSE(box->attachedRigidbody());
    auto* rb = go->addComponent<Rigidbody2D>();
    EXPECT_EQ(box->attachedRigidbody().get(), rb);
    EXPECT_EQ(box->fixture()->GetBody(), rb->b2body());
    // The world holds nothing else in this test, so a count of 2 would mean that the first body
    // was left behind.
    EXPECT_EQ(Physics2D::instance().world().GetBodyCount(), 1) << "the collider's own body is gone";
}

TEST_F(PhysicsTest, ColliderUnderAMirroredScaledParentHasTheMirroredScaledShape) {
    GameObject* figure = make("figure", {3, 1});
    figure->transform().setLocalScale({-0.14f, 0.14f, 1});
    Rigidbody2D* rb = boxBody("part", {3, 1.5f}, {1, 1}, RigidbodyType2D::Static, &figure->transform());
    rb->transform().setLocalRotationZ(25);
    auto* box = rb->getComponent<BoxCollider2D>();
    box->setSize({2, 0.5f});
    box->setOffset({1, 0.5f});
    GameObject* headObj = make("head", {0, 0}, &rb->transform());
    // make() places objects in world space; this local position replaces that one and puts the
    // head 2 units along the part's own y axis.
    headObj->transform().setLocalPosition({0, 2, 0});
    auto* head = headObj->addComponent<CircleCollider2D>(0.7f, Vec2{0.5f, 0});
    Physics2D::syncTransforms();  // the turned part's body takes its pose without waiting for a step

    expectSamePolygon(worldPolygon(*box), expectedCorners(box->transform(), {2, 0.5f}, {1, 0.5f}));
    const b2Fixture* hf = head->fixture();
    const auto* circle = static_cast<const b2CircleShape*>(hf->GetShape());
    b2Vec2 c = b2Mul(hf->GetBody()->GetTransform(), circle->m_p);
    expectNear({c.x, c.y}, headObj->transform().transformPoint({0.5f, 0}), 1e-4f, "offset mirrored");
    EXPECT_NEAR(circle->m_radius, 0.7f * 0.14f, 1e-5f);
    // The offset went left of the part because the figure faces left.
    EXPECT_LT(c.x, headObj->transform().position().x);

    // A scale change rebuilds the shapes.
    figure->transform().setLocalScale({-0.28f, 0.28f, 1});
    // Doubling the figure's scale must reach both shapes through the parent chain: the head's
    // radius goes from 0.7 * 0.14 = 0.098 to 0.7 * 0.28 = 0.196.
    stepFixed();
    expectSamePolygon(worldPolygon(*box), expectedCorners(box->transform(), {2, 0.5f}, {1, 0.5f}));
    EXPECT_NEAR(static_cast<const b2CircleShape*>(head->fixture()->GetShape())->m_radius, 0.7f * 0.28f,
                1e-5f);
}

TEST_F(PhysicsTest, ZeroScaleShapesAreLeftOutUntilTheyGrowBack) {
    Rigidbody2D* rb = boxBody("pop", {0, 0}, {1, 1}, RigidbodyType2D::Static);
    auto* box = rb->getComponent<BoxCollider2D>();
    auto* circle = rb->gameObject().addComponent<CircleCollider2D>(0.5f);
    // With x scaled to 0 the box has no area, which a Box2D polygon can't represent. The circle
    // keeps radius 0.5 * 1 and so its fixture.
    rb->transform().setLocalScale({0, 1, 1});
    stepFixed();
    EXPECT_EQ(box->fixture(), nullptr);
    EXPECT_NE(circle->fixture(), nullptr) << "a circle takes the larger scale";
    rb->transform().setLocalScale({0, 0, 1});
    stepFixed();
    EXPECT_EQ(circle->fixture(), nullptr);
    EXPECT_FALSE(Physics2D::overlapPoint({0, 0}));
    rb->transform().setLocalScale({2, 2, 1});
    stepFixed();
    ASSERT_NE(box->fixture(), nullptr);
    // Box2D's polygon bounds include a skin of b2_polygonRadius on each side, hence twice that on
    // top of the scaled size of 2.
    expectNear(box->bounds().size(), {2 + 2 * b2_polygonRadius, 2 + 2 * b2_polygonRadius}, 1e-4f);
    EXPECT_NE(circle->fixture(), nullptr);
}

TEST_F(PhysicsTest, TriggerContactSurvivesAnInPlaceShapeChange) {
    Rigidbody2D* part = boxBody("part", {0, 0}, {1, 1}, RigidbodyType2D::Static);
    auto* zone = part->getComponent<BoxCollider2D>();
    zone->setIsTrigger(true);
    auto* rec = part->gameObject().addComponent<ContactRecorder>();
    Rigidbody2D* ball = boxBody("ball", {0, 0}, {0.2f, 0.2f}, RigidbodyType2D::Dynamic);
    // Without gravity the ball stays inside the zone, so an exit or a second enter could come only
    // from the shape change. Destroying and recreating the fixture would end the Box2D contact and
    // begin a new one.
    ball->setGravityScale(0);
    stepFixed(2);
    ASSERT_EQ(rec->enters.size(), 1u);
    part->transform().setLocalScale({1.5f, 1.5f, 1});  // pulses, as hit zones do
    stepFixed(3);
    EXPECT_EQ(rec->enters.size(), 1u) << "no second enter";
    EXPECT_TRUE(rec->exits.empty());
}

TEST_F(PhysicsTest, LayersDecideWhoCollides) {
    constexpr int kArrow = 8, kFighter = 9;
    Physics2D::ignoreLayerCollision(kArrow, kFighter);
    // Read with the layers swapped, because the setting must hold for the pair in either order.
    EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(kFighter, kArrow));
    BoxCollider2D* fighter = ground({0, -0.5f}, {4, 1});
    // The collider already exists on layer 0 here, so setLayer() has to refresh the filter of a
    // live fixture.
    fighter->gameObject().setLayer(kFighter);
    Rigidbody2D* arrow = boxBody("arrow", {-1, 1}, {0.3f, 0.3f}, RigidbodyType2D::Dynamic);
    Rigidbody2D* crate = boxBody("crate", {1, 1}, {0.3f, 0.3f}, RigidbodyType2D::Dynamic);
    arrow->gameObject().setLayer(kArrow);
    stepFixed(60);
    EXPECT_LT(arrow->position().y, -1.f) << "the arrow falls through";
    // The slab's top is at y = -0.5 + 0.5 = 0, so a 0.3 box rests with its centre at 0.15.
    EXPECT_NEAR(crate->position().y, 0.15f, 0.03f) << "the crate (layer 0) lands";

    // A layer changed at run time applies from the next step.
    arrow->transform().setPosition({-1, 1, 0});
    // Clears the speed gained in the first fall, so that the second starts from rest.
    arrow->setVelocity({});
    arrow->gameObject().setLayer(0);
    stepFixed(60);
    EXPECT_NEAR(arrow->position().y, 0.15f, 0.03f);

    // Queries take a mask.
    EXPECT_FALSE(Physics2D::raycast({0, 5}, {0, -1}, 10, 1u << kArrow));
    EXPECT_EQ(Physics2D::raycast({0, 5}, {0, -1}, 10, 1u << kFighter).collider, fighter);

    Physics2D::ignoreLayerCollision(kArrow, kFighter, false);
    EXPECT_FALSE(Physics2D::getIgnoreLayerCollision(kArrow, kFighter));
    // Layer 40 has no bit in a 32-bit mask.
    Physics2D::ignoreLayerCollision(40, 1);  // logged, ignored
    EXPECT_EQ(Physics2D::collisionMask(40), 0u);
}
