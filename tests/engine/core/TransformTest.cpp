/*
 * Checks that positions, rotations and scales convert correctly between local and world space when
 * the parent is moved, turned, scaled or mirrored. The parameterized test takes one child through
 * a whole life under each parent pose: placed in world space, detached, attached again, then
 * carried along by the parent. Its steps build on each other, so a later check relies on the pose
 * the earlier ones left. Two plain tests add the exact numbers for a mirrored parent, path lookup
 * and the changed flag.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace eng;

namespace {

constexpr float kEps = 1e-4f;

// Compares x and y only; a difference in z goes unnoticed.
void expectVec(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
}

// The sign is dropped because callers test the result with EXPECT_LT, which a negative difference
// of any size would pass.
float angleDiff(float a, float b) { return std::fabs(mathf::deltaAngle(a, b)); }

struct ParentCase {
    const char* name;
    Vec3 position;
    float rotation;
    Vec3 scale;
};

class TransformTest : public ::testing::TestWithParam<ParentCase> {
protected:
    // Built before the test body runs, so an engine exists by the time GameObject::create, which
    // is not handed one, is called.
    Engine engine;
};

}  // namespace

TEST_P(TransformTest, WorldPoseRoundTripsUnderScaledAndMirroredParents) {
    const ParentCase& pc = GetParam();
    auto* parent = GameObject::create("parent");
    parent->transform().setLocalPosition(pc.position);
    parent->transform().setLocalRotationZ(pc.rotation);
    parent->transform().setLocalScale(pc.scale);
    auto* child = GameObject::create("child", &parent->transform());

    // Setting a world pose under the parent reads back the same world pose.
    child->transform().setPosition({1.5f, -2.f, 0});
    child->transform().setRotationZ(30.f);
    expectVec(child->transform().position(), {1.5f, -2.f, 0});
    EXPECT_LT(angleDiff(child->transform().rotationZ(), 30.f), kEps);

    // The matrix agrees with the decomposed pose: local +x points along right(), reversed when
    // mirrored. (A non-uniform parent shears a rotated child, so the check needs a uniform one.)
    if (std::fabs(pc.scale.x) == std::fabs(pc.scale.y)) {
        // Subtracting two transformed points cancels the translation, and normalizing removes the
        // scale, which leaves the direction of local +x.
        Vec2 d = (child->transform().transformPoint({1, 0}) - child->transform().transformPoint({0, 0})).normalized();
        Vec2 expected = child->transform().right() * (child->transform().isMirrored() ? -1.f : 1.f);
        EXPECT_NEAR(Vec2::dot(d, expected), 1.f, 1e-3f);
    }

    // Detach keeping the world pose: same position and rotation, scale keeps its sign.
    Vec3 lossyBefore = child->transform().lossyScale();
    child->transform().setParent(nullptr, true);
    expectVec(child->transform().position(), {1.5f, -2.f, 0});
    EXPECT_LT(angleDiff(child->transform().rotationZ(), 30.f), kEps);
    // Without a parent the local scale is the world scale, so it must equal the lossy scale read
    // before the detach, -0.14 in x for the mirrored_scaled_rotated case.
    EXPECT_NEAR(child->transform().localScale().x, lossyBefore.x, kEps);
    EXPECT_NEAR(child->transform().localScale().y, lossyBefore.y, kEps);

    // Re-parent keeping the world pose (an arrow stuck into a mirrored figure).
    child->transform().setLocalScale({1, 1, 1});
    child->transform().setParent(&parent->transform(), true);
    expectVec(child->transform().position(), {1.5f, -2.f, 0});
    EXPECT_LT(angleDiff(child->transform().rotationZ(), 30.f), kEps);
    Vec3 lossy = child->transform().lossyScale();
    // World scale 1 under a parent scaled by -0.14 needs a local x scale of 1 / -0.14, about
    // -7.14.
    EXPECT_NEAR(lossy.x, 1.f, kEps);
    EXPECT_NEAR(lossy.y, 1.f, kEps);
    EXPECT_EQ(child->transform().localScale().x < 0, pc.scale.x < 0) << "the mirror stays in the local scale";

    // Moving the parent carries the child.
    Vec3 before = child->transform().position();
    // The offset is given in world space, so the child must move by the same amount whatever the
    // parent's rotation or scale.
    parent->transform().setPosition(parent->transform().position() + Vec3{2, 1, 0});
    expectVec(child->transform().position(), before + Vec3{2, 1, 0});
}

// The last argument turns each name into part of the test's name, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Poses, TransformTest,
                         ::testing::Values(ParentCase{"identity", {0, 0, 0}, 0, {1, 1, 1}},
                                           ParentCase{"moved_rotated", {3, 1, 0}, 40, {1, 1, 1}},
                                           ParentCase{"scaled", {-1, 2, 0}, 0, {0.14f, 0.14f, 1}},
                                           ParentCase{"mirrored", {0, 0, 0}, 0, {-1, 1, 1}},
                                           ParentCase{"mirrored_scaled_rotated", {2, -1, 0}, 25, {-0.14f, 0.14f, 1}},
                                           ParentCase{"nonuniform", {0, 1, 0}, 0, {2, 0.5f, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TransformBasics, MirroredParentTurnsChildRotationTheOtherWay) {
    Engine engine;
    auto* figure = GameObject::create("figure");
    figure->transform().setLocalScale({-1, 1, 1});
    auto* bow = GameObject::create("bow", &figure->transform());
    bow->transform().setLocalRotationZ(30);
    // The mirror turns 30 degrees into -30, which reads back as 330.
    EXPECT_NEAR(bow->transform().rotationZ(), 330.f, kEps);
    EXPECT_TRUE(bow->transform().isMirrored());
    EXPECT_LT(bow->transform().lossyScale().x, 0.f);
    bow->transform().setLocalPosition({1, 0, 0});
    expectVec(bow->transform().position(), {-1, 0, 0});
}

TEST(TransformBasics, FindByPathAndChangedFlag) {
    Engine engine;
    auto* panel = GameObject::create("Panel");
    auto* ad = GameObject::create("AD", &panel->transform());
    auto* close = GameObject::create("Close", &ad->transform());
    // Deactivated on purpose: find() has to return inactive objects too.
    close->setActive(false);
    EXPECT_EQ(panel->transform().find("AD/Close"), &close->transform());
    EXPECT_EQ(panel->transform().find("AD/Open"), nullptr);
    // Cleared so that a flag left from the setup cannot satisfy the check below.
    close->transform().clearChanged();
    panel->transform().setPosition({1, 0, 0});
    EXPECT_TRUE(close->transform().hasChanged()) << "an ancestor's write marks descendants";
}
