/*
 * Keeps one Box2D revolute joint between this object's Rigidbody2D and a connected body, or the
 * physics ground body when none is set. Enabling registers with Physics2D and then creates the
 * joint; disabling destroys it and then unregisters. Anchors, connection and the collision flag
 * are fixed at creation, so changing them rebuilds a live joint where needed, while limits change
 * in place. Without a live joint, setters only store values for the next create().
 */
#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {
namespace {
Physics2D* physicsIfAny() {
    return Engine::exists() ? Engine::get().findSystem<Physics2D>() : nullptr;
}
}  // namespace

HingeJoint2D::~HingeJoint2D() {
    destroy();
    if (Physics2D* p = physicsIfAny()) p->removeJoint(*this);
}

void HingeJoint2D::onEnable() {
    Physics2D::instance().addJoint(*this);
    create();
}

void HingeJoint2D::onDisable() {
    destroy();
    if (Physics2D* p = physicsIfAny()) p->removeJoint(*this);
}

void HingeJoint2D::onDestroy() {
    destroy();
}

void HingeJoint2D::create() {
    if (joint_) return;
    Rigidbody2D* own = getComponent<Rigidbody2D>();
    if (!own) {
        QC_LOG_ERROR("HingeJoint2D on '{}' needs a Rigidbody2D on the same object; no joint made", name());
        return;
    }
    Rigidbody2D* other = connected_.get();
    Physics2D& physics = Physics2D::instance();
    b2Body* ownBody = own->ensureBody();
    b2Body* connectedBody = other ? other->ensureBody() : physics.groundBody();
    if (!ownBody || !connectedBody) return;
    if (ownBody == connectedBody) {
        QC_LOG_ERROR("HingeJoint2D on '{}' is connected to its own body; no joint made", name());
        return;
    }
    // Anchors and the reference angle come from the pose as it is seen now, not as Box2D last had it.
    if (own->transform().hasChanged()) own->pullPose();
    if (other && other->transform().hasChanged()) other->pullPose();

    // Box2D's body B is this one, so the joint angle reads as this body's turn relative to the
    // connected one, the sense the limits are given in.
    Vec2 worldAnchor = transform().transformPoint(anchor_);
    b2RevoluteJointDef def;
    // Initialize derives both local anchors from one world point and takes the current relative
    // angle as zero. Limits therefore count from the pose at creation, and a rebuild resets that
    // zero.
    def.Initialize(connectedBody, ownBody, {worldAnchor.x, worldAnchor.y});
    if (!autoConfigure_) {
        // Replaces only the connected side's anchor, which is local to the other object, or a
        // world point when the ground body is used.
        Vec2 wb = other ? other->transform().transformPoint(connectedAnchor_) : connectedAnchor_;
        def.localAnchorA = connectedBody->GetLocalPoint({wb.x, wb.y});
    }
    def.collideConnected = collideConnected_;
    def.enableLimit = useLimits_;
    worldLimits(def.lowerAngle, def.upperAngle);
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = static_cast<b2RevoluteJoint*>(physics.world_.CreateJoint(&def));
    builtScale_ = transform().lossyScale();
}

void HingeJoint2D::worldLimits(float& lower, float& upper) const {
    // Limits are given in this object's own space; mirrored, a counter-clockwise turn there is a
    // clockwise one in the world.
    bool mirrored = transform().isMirrored();
    // Swapping as well as negating keeps lower <= upper: limits of -10 and 45 degrees become -45
    // and 10 when mirrored, before conversion to radians.
    lower = (mirrored ? -upper_ : lower_) * kDeg2Rad;
    upper = (mirrored ? -lower_ : upper_) * kDeg2Rad;
}

void HingeJoint2D::destroy() {
    // onDisable, onDestroy and the destructor can each call this; after the first call joint_ is
    // null and nothing is left to do.
    if (!joint_) return;
    b2RevoluteJoint* j = joint_;
    joint_ = nullptr;
    if (Physics2D* p = physicsIfAny()) p->world_.DestroyJoint(j);
}

void HingeJoint2D::rebuild() {
    destroy();
    create();
}

bool HingeJoint2D::scaleChanged() const {
    Vec3 s = transform().lossyScale();
    // The tolerance is relative, about 0.0002 at a built scale of 2; the 1e-3 floor keeps it above
    // zero when that scale is near zero.
    auto differs = [](float a, float b) { return std::fabs(a - b) > 1e-4f * std::max(std::fabs(b), 1e-3f); };
    return differs(s.x, builtScale_.x) || differs(s.y, builtScale_.y);
}

void HingeJoint2D::setConnectedBody(Rigidbody2D* body) {
    connected_ = body;
    if (joint_) rebuild();
}

void HingeJoint2D::setAnchor(Vec2 anchor) {
    anchor_ = anchor;
    if (joint_) rebuild();
}

void HingeJoint2D::setConnectedAnchor(Vec2 anchor) {
    connectedAnchor_ = anchor;
    // With auto-configure on, create() ignores this anchor, so a rebuild would only reset the zero
    // angle.
    if (joint_ && !autoConfigure_) rebuild();
}

void HingeJoint2D::setAutoConfigureConnectedAnchor(bool autoConfigure) {
    autoConfigure_ = autoConfigure;
    if (joint_) rebuild();
}

void HingeJoint2D::setEnableCollision(bool collide) {
    collideConnected_ = collide;
    if (joint_) rebuild();
}

void HingeJoint2D::setUseLimits(bool use) {
    useLimits_ = use;
    // Switched in place, so the joint keeps the zero angle it was built with.
    if (joint_) joint_->EnableLimit(use);
}

void HingeJoint2D::setLimits(float lowerDegrees, float upperDegrees) {
    if (lowerDegrees > upperDegrees) {
        QC_LOG_WARN("HingeJoint2D on '{}': lower limit {} above upper {}; swapped", name(), lowerDegrees,
                    upperDegrees);
        std::swap(lowerDegrees, upperDegrees);
    }
    lower_ = lowerDegrees;
    upper_ = upperDegrees;
    if (!joint_) return;
    float lo, hi;
    worldLimits(lo, hi);
    joint_->SetLimits(lo, hi);
}

float HingeJoint2D::jointAngle() const {
    return joint_ ? joint_->GetJointAngle() * kRad2Deg : 0.f;
}

}  // namespace eng
