#include <box2d/box2d.h>

#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {

// Three zones in a row along +x: a solid wall at 1, thin sensors at 3 and 5.
class QueryTest : public PhysicsTest {
  protected:
    void SetUp() override {
        wall = ground({1, 0}, {0.2f, 2});
        wall->gameObject().setName("Wall");
        near = sensor("Near", {3, 0}, 0.02f);
        far = sensor("Far", {5, 0}, 0.02f);
    }
    BoxCollider2D* sensor(const char* name, Vec2 at, float width) {
        GameObject* go = make(name, at);
        go->setLayer(kZoneLayer);
        auto* c = go->addComponent<BoxCollider2D>(Vec2{width, 2});
        c->setIsTrigger(true);
        return c;
    }
    static constexpr int kZoneLayer = 10;
    BoxCollider2D *wall = nullptr, *near = nullptr, *far = nullptr;
    std::vector<RaycastHit2D> hits;
};

}  // namespace

TEST_F(QueryTest, RaycastReportsTheNearestHitWithPointNormalAndDistance) {
    RaycastHit2D hit = Physics2D::raycast({0, 0.5f}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, wall);
    expectNear(hit.point, {0.9f, 0.5f}, 0.015f);  // Box2D's polygon skin is 0.01
    expectNear(hit.normal, {-1, 0}, 1e-5f);
    EXPECT_NEAR(hit.distance, 0.9f, 0.015f);
    EXPECT_NEAR(hit.fraction, hit.distance / 10.f, 1e-5f);

    EXPECT_FALSE(Physics2D::raycast({0, 0.5f}, {1, 0}, 0.5f)) << "too short";
    EXPECT_FALSE(Physics2D::raycast({0, 0.5f}, {0, 0}, 10)) << "no direction";
    EXPECT_FALSE(Physics2D::raycast({1, 0}, {0, 1}, 0.5f)) << "a shape holding the origin is not entered";
    EXPECT_EQ(Physics2D::raycast({2, 0}, {1, 0}, 10, Physics2D::kAllLayers, false).collider, nullptr)
        << "sensors left out";
}

TEST_F(QueryTest, RaycastAllAndCircleCastReportInEntryOrderWithinTheMask) {
    EXPECT_EQ(Physics2D::raycastAll({-1, 0}, {1, 0}, 10, hits), 3);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, wall);
    EXPECT_EQ(hits[1].collider, near);
    EXPECT_EQ(hits[2].collider, far);

    EXPECT_EQ(Physics2D::circleCastAll({6, 0}, 0.1f, {-1, 0}, 10, hits, 1u << kZoneLayer), 2);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, far);
    EXPECT_EQ(hits[1].collider, near);
    EXPECT_NEAR(hits[0].distance, 6 - 5 - 0.01f - 0.1f, 0.02f);
    expectNear(hits[0].normal, {1, 0}, 1e-3f, "back at the caster");
    EXPECT_NEAR(hits[0].point.x, 5.02f, 0.02f);

    RaycastHit2D first = Physics2D::circleCast({3, 0}, 0.1f, {1, 0}, 10, 1u << kZoneLayer);
    EXPECT_EQ(first.collider, far) << "the sensor the cast starts in is not entered";
}

TEST_F(QueryTest, OverlapQueriesFindShapesUnderTheProbe) {
    EXPECT_EQ(Physics2D::overlapPoint({1, 0.9f}), wall);
    EXPECT_EQ(Physics2D::overlapPoint({2, 0}), nullptr);
    EXPECT_EQ(Physics2D::overlapCircle({2, 0}, 0.5f), nullptr);
    EXPECT_EQ(Physics2D::overlapCircle({2.6f, 0}, 0.5f), near);
    std::vector<Collider2D*> found;
    EXPECT_EQ(Physics2D::overlapBoxAll({3, 0}, {4.2f, 0.5f}, 0, found), 3);
    EXPECT_EQ(Physics2D::overlapBoxAll({3, 0}, {4.2f, 0.5f}, 0, found, 1u << kZoneLayer), 2);
    EXPECT_EQ(Physics2D::overlapBoxAll({3, 0}, {4.2f, 0.5f}, 0, found, Physics2D::kAllLayers, false), 1);
    // Turned a quarter, the long box no longer reaches along x.
    EXPECT_EQ(Physics2D::overlapBox({4, 0}, {4.2f, 0.5f}, 90), nullptr);
    EXPECT_EQ(Physics2D::overlapBox({3, 0}, {1, 0.5f}, 0, 1u << kZoneLayer), near);
}

// Box2D gives sensors no tunnelling protection: a fast body steps over a thin zone. The step sweeps a
// bullet and reports the zone; a cast over the body's path (previous to current position) finds it too.
TEST_F(QueryTest, SweptCastFindsTheThinSensorAFastBodySteppedOver) {
    wall->setEnabled(false);
    Rigidbody2D* arrow;
    {
        BuildScope scope;
        GameObject* go = make("Arrow", {2, 0});
        arrow = go->addComponent<Rigidbody2D>();
        auto* tip = go->addComponent<CircleCollider2D>(0.02f);
        tip->setIsTrigger(true);
        arrow->setGravityScale(0);
        arrow->setBullet(true);
    }
    auto* rec = arrow->gameObject().addComponent<ContactRecorder>();
    arrow->setVelocity({60, 0});  // 1.2 m a step, the zones are 0.02 wide
    stepFixed();
    ASSERT_GT(arrow->position().x, 3.1f);

    Vec2 from = arrow->previousPosition();
    Vec2 to = arrow->position();
    EXPECT_NEAR(to.x - from.x, 1.2f, 1e-3f);
    int n = Physics2D::circleCastAll(from, 0.02f, to - from, (to - from).length(), hits, 1u << kZoneLayer);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_NEAR(from.x + hits[0].distance, 3 - 0.01f - 0.02f, 1e-4f) << "where the tip entered";
    EXPECT_EQ(rec->enters, std::vector<std::string>{"Near"}) << "reported by the step that crossed it";
    stepFixed();
    EXPECT_EQ(rec->enters, std::vector<std::string>{"Near"});

    // Back from the pool somewhere else: the path starts there, it does not span the jump.
    arrow->setSimulated(false);
    arrow->transform().setPosition({-5, 0, 0});
    arrow->setSimulated(true);
    expectNear(arrow->previousPosition(), arrow->position(), 1e-6f);
}

// Casts are exact against circles and boxes (Box2D's shape cast pads every shape by the polygon skin):
// a graze inside the summed radii is a hit, entries land on the true surface, a ray misses a box it
// passes just outside.
TEST_F(PhysicsTest, CircleCastIsExactOnCirclesAndBoxes) {
    GameObject* head = make("Head", {0, 0});
    head->addComponent<CircleCollider2D>(0.098f)->setIsTrigger(true);
    GameObject* box = make("Box", {10, 0});
    box->addComponent<BoxCollider2D>(Vec2{1, 1});
    std::vector<RaycastHit2D> hits;

    RaycastHit2D graze = Physics2D::circleCast({-1, 0.110f}, 0.02f, {1, 0}, 2);
    ASSERT_TRUE(graze) << "0.110 from the centre is inside 0.098 + 0.02";
    EXPECT_EQ(&graze.collider->gameObject(), head);
    EXPECT_NEAR(graze.distance, 1 - std::sqrt(0.118f * 0.118f - 0.110f * 0.110f), 1e-5f);
    EXPECT_FALSE(Physics2D::circleCast({-1, 0.119f}, 0.02f, {1, 0}, 2)) << "just outside";

    struct Case {
        const char* what;
        Vec2 from;
        float radius;
        bool hit;
        float distance;
        Vec2 point, normal;
    };
    const float corner = std::sqrt(0.1f * 0.1f - 0.05f * 0.05f);
    const Case cases[] = {
        {"circle, head on", {-2, 0}, 0.1f, true, 2 - 0.198f, {-0.098f, 0}, {-1, 0}},
        {"box face", {8, 0.2f}, 0.1f, true, 1.4f, {9.5f, 0.2f}, {-1, 0}},
        {"box corner", {8, 0.55f}, 0.1f, true, 1.5f - corner, {9.5f, 0.5f}, {-(corner / 0.1f), 0.5f}},
        {"ray on the face", {8, 0.494f}, 0, true, 1.5f, {9.5f, 0.494f}, {-1, 0}},
        {"ray 0.006 outside", {8, 0.506f}, 0, false, 0, {}, {}},
        {"probe past the corner", {8, 0.61f}, 0.1f, false, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int n = Physics2D::circleCastAll(c.from, c.radius, {1, 0}, 4, hits);
        ASSERT_EQ(n, c.hit ? 1 : 0);
        if (!c.hit) continue;
        EXPECT_NEAR(hits[0].distance, c.distance, 1e-5f);
        expectNear(hits[0].point, c.point, 1e-5f);
        expectNear(hits[0].normal, c.normal.normalized(), 1e-4f);
    }
    EXPECT_FALSE(Physics2D::circleCast({10.4f, 0}, 0.2f, {1, 0}, 4)) << "starting inside is no entry";
    EXPECT_FALSE(Physics2D::circleCast({-0.2f, 0}, 0.11f, {-1, 0}, 4)) << "starting overlapped";
}
