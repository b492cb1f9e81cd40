#pragma once
// Position, rotation and scale of a GameObject in a hierarchy. The world pose is the product of the
// parents' translation, rotation (z only in 2D) and scale. Mirroring is a negative x scale, never a
// half turn: under a mirrored parent a child's rotation turns the other way, and the sign of the
// scale stays in the scale.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// 2D affine matrix: [a c tx; b d ty].
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const;
    Affine2D inverse() const;
    float determinant() const { return a * d - b * c; }
};

class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // Local pose, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e);
    float localRotationZ() const { return localEuler_.z; }
    void setLocalRotationZ(float degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    // World pose.
    Vec3 position() const;
    void setPosition(Vec3 p);
    // World rotation about z in degrees, in [0, 360).
    float rotationZ() const;
    void setRotationZ(float degrees);
    Vec3 eulerAngles() const { return {0, 0, rotationZ()}; }
    void setEulerAngles(Vec3 e) { setRotationZ(e.z); }
    // Product of the scales up the hierarchy, signs kept.
    Vec3 lossyScale() const;
    bool isMirrored() const;  // the world scale has exactly one negative axis
    const Affine2D& worldMatrix() const;

    // Unit directions of the world rotation (not flipped by mirroring).
    Vec2 right() const;
    Vec2 up() const;

    Vec2 transformPoint(Vec2 local) const { return worldMatrix().apply(local); }
    Vec2 inverseTransformPoint(Vec2 world) const { return worldMatrix().inverse().apply(world); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool keepWorldPose = true);
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    // Room for n children, for a transform that pooled objects are parented under during play.
    void reserveChildren(size_t n) { children_.reserve(n); }
    Transform* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }
    // A descendant by slash-separated names ("Panel/AD/Close"); inactive children are found too.
    Transform* find(std::string_view path) const;
    Transform* root();
    bool isChildOf(const Transform* ancestor) const;

    // Set when the world pose changed through a write (of this transform or an ancestor); physics
    // re-syncs only such bodies and clears the flag.
    bool hasChanged() const { return changed_; }
    void clearChanged() {
        worldMatrix();  // keeps "dirty implies changed" true for the subtree
        changed_ = false;
    }
    // Physics writes a body's pose back without marking it changed.
    void setWorldPoseFromPhysics(Vec2 position, float rotationDegrees);
    // Bumped whenever the world pose changes; lets caches (collider shapes, baked sizes) notice.
    uint32_t worldVersion() const {
        if (dirty_) updateWorld();
        return worldVersion_;
    }

private:
    void markDirty();
    void updateWorld() const;
    void detachFromParent();

    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;          // hierarchy links; ownership stays with the engine
    std::vector<Transform*> children_;

    mutable Affine2D world_{};
    mutable float worldZ_ = 0;
    mutable float worldAngle_ = 0;
    mutable Vec3 lossy_{1, 1, 1};
    mutable bool dirty_ = true;
    mutable uint32_t worldVersion_ = 0;
    bool changed_ = true;
};

}  // namespace eng
