/*
 * Holds a tree of 2D poses and works out world values on demand. Setters change the local fields
 * and call markDirty, which flags the subtree; the next world read refreshes dirty ancestors
 * first, then updateWorld refills the cached matrix, z, angle and scale together. World setters
 * convert their input to local values through the parent, and setParent uses them to hold a pose
 * across a change of parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"

namespace eng {

// The right-hand matrix acts first: parent * local takes a point from local space to the parent's,
// then to the world.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2D Affine2D::inverse() const {
    float det = determinant();
    // A scale of 0 on either axis makes the determinant 0; a default matrix is returned instead of
    // dividing by it.
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.f / det;
    Affine2D r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The offset has to go through the already inverted 2x2 part, so r.a to r.d must be set by
    // now.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

namespace {
// Scales, then rotates, then moves. With 90 degrees and scale (2, 1), the local x axis ends up as
// (0, 2).
Affine2D localMatrix(Vec3 p, float deg, Vec3 s) {
    float r = deg * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
}
// True when exactly one axis is negative; two negative axes amount to a half turn, which keeps the
// turning direction.
bool mirrored(Vec3 s) { return (s.x < 0) != (s.y < 0); }
}  // namespace

Transform::~Transform() {
    // The engine destroys children before parents and detaches roots; keep links clean regardless.
    for (Transform* c : children_) c->parent_ = nullptr;
    detachFromParent();
}

// Relies on a clean transform never sitting below a dirty one; worldMatrix keeps that true by
// refreshing the parent first.
void Transform::markDirty() {
    changed_ = true;
    if (dirty_) return;  // a dirty transform's descendants are dirty already
    dirty_ = true;
    for (Transform* c : children_) c->markDirty();
}

void Transform::updateWorld() const {
    Affine2D local = localMatrix(localPosition_, localEuler_.z, localScale_);
    if (parent_) {
        // This call refreshes the parent, so it must come before its worldZ_, lossy_ and
        // worldAngle_ are read below.
        const Affine2D& pm = parent_->worldMatrix();
        world_ = pm * local;
        worldZ_ = parent_->worldZ_ + localPosition_.z;
        Vec3 pl = parent_->lossy_;
        // Under a mirrored parent a local turn runs the other way: parent angle 0 and scale (-1,
        // 1) with a child at 30 gives -30.
        worldAngle_ = parent_->worldAngle_ + (mirrored(pl) ? -localEuler_.z : localEuler_.z);
        lossy_ = {pl.x * localScale_.x, pl.y * localScale_.y, pl.z * localScale_.z};
    } else {
        world_ = local;
        worldZ_ = localPosition_.z;
        worldAngle_ = localEuler_.z;
        lossy_ = localScale_;
    }
    dirty_ = false;
    // Counts recomputations, not setter calls: three setters followed by one read raise it by one.
    ++worldVersion_;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    markDirty();
}
void Transform::setLocalRotationZ(float degrees) {
    localEuler_.z = degrees;
    markDirty();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}

const Affine2D& Transform::worldMatrix() const {
    if (dirty_) {
        if (parent_) parent_->worldMatrix();
        updateWorld();
    }
    return world_;
}

Vec3 Transform::position() const {
    const Affine2D& m = worldMatrix();
    return {m.tx, m.ty, worldZ_};
}

void Transform::setPosition(Vec3 p) {
    if (parent_) {
        Vec2 local = parent_->worldMatrix().inverse().apply(p.xy());
        // Only x and y go through the matrix; z is a plain offset, so world z 7 under a parent at
        // 5 is stored as 2.
        localPosition_ = {local.x, local.y, p.z - parent_->position().z};
    } else {
        localPosition_ = p;
    }
    markDirty();
}

float Transform::rotationZ() const {
    worldMatrix();
    // worldAngle_ is an unwrapped sum along the parents, such as 200 + 200 = 400, and is wrapped
    // to 40 only here.
    return mathf::normalizeAngle(worldAngle_);
}

void Transform::setRotationZ(float degrees) {
    if (parent_) {
        parent_->worldMatrix();
        float pa = parent_->worldAngle_;
        // Solves the angle sum of updateWorld for the local part. For parent 30 and target 50 it
        // stores 20, or -20 when mirrored, since 30 - (-20) = 50.
        localEuler_.z = mirrored(parent_->lossy_) ? pa - degrees : degrees - pa;
    } else {
        localEuler_.z = degrees;
    }
    markDirty();
}

Vec3 Transform::lossyScale() const {
    worldMatrix();
    return lossy_;
}

bool Transform::isMirrored() const { return mirrored(lossyScale()); }

// Built from the angle alone, so it has unit length and scale or mirroring does not flip it.
Vec2 Transform::right() const {
    worldMatrix();
    float r = worldAngle_ * kDeg2Rad;
    return {std::cos(r), std::sin(r)};
}

Vec2 Transform::up() const {
    worldMatrix();
    float r = worldAngle_ * kDeg2Rad;
    return {-std::sin(r), std::cos(r)};
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // A cycle would keep root() from ending and make worldMatrix() recurse without end.
    assert(parent != this && (!parent || !parent->isChildOf(this)) && "a transform cannot parent an ancestor");
    // The world pose must be read while the old parent is still linked, as must the active state
    // handed to onParentChanged below.
    Vec3 pos = position();
    float angle = rotationZ();
    Vec3 lossy = lossyScale();
    bool wasActive = gameObject().activeInHierarchy();

    detachFromParent();
    parent_ = parent;
    if (parent_) {
        // Pooled objects are parented under the same few transforms again and again (arrows into hit
        // zones): room for a few children from the first on, so play does not grow the list one
        // allocation at a time.
        if (parent_->children_.capacity() == 0) parent_->children_.reserve(4);
        parent_->children_.push_back(this);
    }

    if (keepWorldPose) {
        if (parent_) {
            Vec3 pl = parent_->lossyScale();
            // On an axis where the parent's scale is 0 the world scale is kept as the local one.
            // Otherwise a world scale of 6 under a parent of 2 becomes 3.
            auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
            localScale_ = {safeDiv(lossy.x, pl.x), safeDiv(lossy.y, pl.y), safeDiv(lossy.z, pl.z)};
        } else {
            localScale_ = lossy;
        }
        dirty_ = false;  // force markDirty to walk the subtree
        markDirty();
        // Both setters solve against the new parent, which is why it is linked before this point.
        setRotationZ(angle);
        setPosition(pos);
    } else {
        dirty_ = false;
        markDirty();
    }
    gameObject().onParentChanged(wasActive);
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// The index counts places after this transform is taken out: with children A, B, C, moving A to 1
// gives B, A, C.
void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// The child count is one past the last place once this one is removed; the clamp brings it back,
// so 3 becomes 2 among three children.
void Transform::setAsLastSibling() { setSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0)); }

// Follows names separated by slashes, one level of direct children at a time. The first match at a
// level is final, with no second try under a sibling of the same name. An empty path returns this
// transform, a missing name nullptr.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Counts a transform as its own child, and gives false for a null ancestor.
bool Transform::isChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::setWorldPoseFromPhysics(Vec2 p, float rotationDegrees) {
    bool wasChanged = changed_;
    setRotationZ(rotationDegrees);
    // The physics pose is only 2D, so the current world z is kept.
    setPosition({p.x, p.y, position().z});
    // The setters above raise changed_; restoring it keeps this write from counting as a move,
    // while a change already pending stays flagged.
    changed_ = wasChanged;
    // Children moved with the body; they were marked changed so their own bodies (if any) resync.
}

}  // namespace eng
