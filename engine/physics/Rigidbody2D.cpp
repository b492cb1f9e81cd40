/*
 * Ties a component's stored settings to a Box2D body that may be made late or destroyed early.
 * Setters record their value and pass it on if a body exists, so ensureBody can build one from the
 * fields at any time. While a body exists it is the truth for velocity and pose; destroyBody
 * copies the velocities back before letting it go. Whether the body takes part in the simulation
 * is decided in updateEnabled alone, which also hands over pushes saved up while it was out.
 * Angles are degrees at the public methods and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"

namespace eng {
namespace {

constexpr float kMinMass = 1e-4f;

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Dynamic leaves the switch to reach the final return, so the function returns a value on every
// path.
b2BodyType toB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    // A body made for a collider or joint before this component ever woke has no onDestroy.
    destroyBody();
}

// Returns the existing body at once, even during destruction; only the making of a new one is
// refused then. The order at the end matters: addBody brings in the colliders, applyMass corrects
// the mass their fixtures gave, and updateEnabled may then apply saved impulses, whose effect
// depends on that mass.
b2Body* Rigidbody2D::ensureBody() {
    if (body_) return body_;
    if (pendingDestroy() || gameObject().isPendingDestroy()) return nullptr;
    Physics2D& physics = Physics2D::instance();
    const Transform& t = transform();
    Vec3 p = t.position();
    if (!finite(p.xy())) {
        QC_LOG_ERROR("Rigidbody2D on '{}': transform pose is not finite; body made at the origin", name());
        p = {};
    }
    b2BodyDef def;
    def.type = toB2(type_);
    def.position.Set(p.x, p.y);
    def.angle = std::isfinite(t.rotationZ()) ? t.rotationZ() * kDeg2Rad : 0.f;
    def.linearVelocity.Set(velocity_.x, velocity_.y);
    def.angularVelocity = angularVelocity_ * kDeg2Rad;
    def.linearDamping = linearDamping_;
    def.angularDamping = angularDamping_;
    def.gravityScale = gravityScale_;
    def.bullet = bullet_;
    def.fixedRotation = freezeRotation_;
    def.enabled = false;  // updateEnabled decides
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = physics.world_.CreateBody(&def);
    // The swept path starts at the creation pose, so it has no length until the body moves.
    previousPosition_ = p.xy();
    previousAngle_ = def.angle;
    physics.addBody(*this);  // claims the colliders below; body_ is set, so they find it
    applyMass();
    updateEnabled();
    return body_;
}

// Does nothing when there is no body, so onDestroy followed by the destructor is harmless.
void Rigidbody2D::destroyBody() {
    if (!body_) return;
    Physics2D* physics = Engine::exists() ? Engine::get().findSystem<Physics2D>() : nullptr;
    // Without a physics system only the pointer is dropped: a body's memory belongs to its
    // b2World, which frees it along with itself.
    if (!physics) {
        body_ = nullptr;
        return;
    }
    // Read while body_ is still set, since both getters ask the body; a body made later starts
    // with these values.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    physics->removeBody(*this);  // colliders move to another body first
    b2Body* body = body_;
    // Cleared before DestroyBody, so callbacks made during that call already find a component
    // without a body.
    body_ = nullptr;
    physics->world_.DestroyBody(body);  // joints on it say goodbye to their components
}

// The first enable keeps velocities and pushes set beforehand; each later one clears them. The
// clearing must precede updateEnabled, which would otherwise apply the old pushes.
void Rigidbody2D::onEnable() {
    if (wasEnabled_) {
        velocity_ = {};
        angularVelocity_ = 0;
        pendingForce_ = pendingImpulse_ = {};
        pendingTorque_ = pendingAngularImpulse_ = 0;
        // A turn requested before the object was disabled must not rotate it after its return.
        turning_ = turnStarted_ = false;
        if (body_) {
            body_->SetLinearVelocity({0, 0});
            body_->SetAngularVelocity(0);
        }
    }
    wasEnabled_ = true;
    ensureBody();
    updateEnabled();
}

void Rigidbody2D::onDisable() {
    updateEnabled();
}

void Rigidbody2D::onDestroy() {
    destroyBody();
}

void Rigidbody2D::updateEnabled() {
    if (!body_) return;
    bool want = simulated_ && isActiveAndEnabled();
    // Comparing with Box2D's own flag makes repeated calls harmless: the pose is pulled and the
    // pushes applied only on a real change from disabled to enabled.
    if (want == body_->IsEnabled()) return;
    if (!want) {
        body_->SetEnabled(false);
        return;
    }
    pullPose();  // it may have been carried anywhere while out of the simulation
    body_->SetEnabled(true);
    if (type_ == RigidbodyType2D::Dynamic) {
        if (pendingForce_ != Vec2{}) body_->ApplyForceToCenter({pendingForce_.x, pendingForce_.y}, true);
        if (pendingImpulse_ != Vec2{})
            body_->ApplyLinearImpulseToCenter({pendingImpulse_.x, pendingImpulse_.y}, true);
        if (pendingTorque_ != 0) body_->ApplyTorque(pendingTorque_, true);
        if (pendingAngularImpulse_ != 0) body_->ApplyAngularImpulse(pendingAngularImpulse_, true);
    }
    // Cleared for static and kinematic bodies too, so their unused pushes cannot surface after a
    // later change to Dynamic.
    pendingForce_ = pendingImpulse_ = {};
    pendingTorque_ = pendingAngularImpulse_ = 0;
}

// Needs an existing body; both callers' pose rules rest on the transform being the source here.
void Rigidbody2D::pullPose() {
    const Transform& t = transform();
    Vec3 p = t.position();
    float current = body_->GetAngle() * kRad2Deg;
    // The transform's angle is reached by the difference from the body's own, keeping full turns:
    // a body at 710 degrees whose transform reads 0 goes to 720, not back to 0.
    float angle = current + mathf::deltaAngle(current, t.rotationZ());
    if (!finite(p.xy()) || !std::isfinite(angle)) {
        // Box2D asserts on such a pose; the body stays where it was.
        QC_LOG_ERROR("Rigidbody2D on '{}': transform pose is not finite; body not moved", name());
        return;
    }
    body_->SetTransform({p.x, p.y}, angle * kDeg2Rad);
    previousPosition_ = p.xy();  // a teleport is not a path the body swept
    previousAngle_ = body_->GetAngle();
    // SetTransform does not wake a sleeping body, which could otherwise hang in the air at its new
    // place.
    if (type_ == RigidbodyType2D::Dynamic) body_->SetAwake(true);
}

void Rigidbody2D::applyMass() {
    // Box2D recomputes the mass from densities on every fixture change and type change, and only a
    // dynamic body keeps a mass at all; so the wanted mass is re-applied after each of those.
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    // Starts again from the densities, dropping any earlier SetMassData, so repeated calls do not
    // scale an already scaled inertia.
    body_->ResetMassData();
    if (useAutoMass_) return;
    b2MassData md;
    body_->GetMassData(&md);
    float c2 = b2Dot(md.center, md.center);
    // Box2D gives inertia about the body origin, so the offset part is removed before scaling and
    // added back for the new mass. With mass 2, centre (1, 0) and I 3, the central part is 1; a
    // wanted mass of 6 gives 1 × 3 + 6 × 1 = 9.
    float centralI = md.I - md.mass * c2;
    // Keep the shape's inertia distribution, scaled to the wanted mass.
    float scale = md.mass > 0 ? mass_ / md.mass : 1.f;
    // A central inertia that is zero or mere rounding, as with frozen rotation, is passed as 0
    // rather than as a tiny value.
    md.I = centralI > 1e-9f ? centralI * scale + mass_ * c2 : 0.f;
    md.mass = mass_;
    body_->SetMassData(&md);
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    if (type_ == type) return;
    // Stored before applyMass runs, because that method reads type_ to decide whether a mass
    // applies.
    type_ = type;
    if (!body_) return;
    body_->SetType(toB2(type));
    applyMass();
}

void Rigidbody2D::setSimulated(bool simulated) {
    simulated_ = simulated;
    updateEnabled();
}

// Box2D's own mass is reported only where densities decide it; otherwise the wanted mass is
// returned, even for a static or kinematic body.
float Rigidbody2D::mass() const {
    if (useAutoMass_ && body_ && type_ == RigidbodyType2D::Dynamic) return body_->GetMass();
    return mass_;
}

void Rigidbody2D::setMass(float mass) {
    // Written as a negated comparison so that NaN, which fails every ordering test, is raised to
    // the minimum as well.
    if (!(mass >= kMinMass)) {
        QC_LOG_WARN("Rigidbody2D on '{}': mass {} raised to {}", name(), mass, kMinMass);
        mass = kMinMass;
    }
    mass_ = mass;
    applyMass();
}

void Rigidbody2D::setUseAutoMass(bool autoMass) {
    useAutoMass_ = autoMass;
    applyMass();
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::setDrag(float damping) {
    linearDamping_ = damping;
    if (body_) body_->SetLinearDamping(damping);
}

void Rigidbody2D::setAngularDrag(float damping) {
    angularDamping_ = damping;
    if (body_) body_->SetAngularDamping(damping);
}

void Rigidbody2D::setBullet(bool bullet) {
    bullet_ = bullet;
    if (body_) body_->SetBullet(bullet);
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);
    // Changing the fixed-rotation flag makes Box2D recompute mass from densities, so the wanted
    // mass has to be set again.
    applyMass();
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    const b2Vec2& v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (!finite(v)) {
        QC_LOG_ERROR("Rigidbody2D on '{}': velocity ({}, {}) ignored", name(), v.x, v.y);
        return;
    }
    velocity_ = v;
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        QC_LOG_ERROR("Rigidbody2D on '{}': angular velocity {} ignored", name(), degreesPerSecond);
        return;
    }
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
    if (!finite(force)) {
        // One bad push would turn the body's pose to NaN and trip Box2D's assertions.
        QC_LOG_ERROR("Rigidbody2D on '{}': force ({}, {}) ignored", name(), force.x, force.y);
        return;
    }
    if (!body_ || !body_->IsEnabled()) {
        // Applied when the body enters the simulation; Box2D would drop it at the next step.
        (mode == ForceMode2D::Force ? pendingForce_ : pendingImpulse_) += force;
        return;
    }
    // Box2D integrates a force over the step it is applied before: f × 0.02 of impulse.
    if (mode == ForceMode2D::Force)
        body_->ApplyForceToCenter({force.x, force.y}, true);
    else
        body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    if (!std::isfinite(torque)) {
        QC_LOG_ERROR("Rigidbody2D on '{}': torque {} ignored", name(), torque);
        return;
    }
    // Torques follow the same waiting rule as forces and add up: two calls of 3 while disabled
    // become one torque of 6 in updateEnabled.
    if (!body_ || !body_->IsEnabled()) {
        (mode == ForceMode2D::Force ? pendingTorque_ : pendingAngularImpulse_) += torque;
        return;
    }
    if (mode == ForceMode2D::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

Vec2 Rigidbody2D::position() const {
    if (!body_) return transform().position().xy();
    const b2Vec2& p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * kRad2Deg : transform().rotationZ();
}

// Only records the target, so a second call before startTurn replaces the first.
void Rigidbody2D::moveRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        QC_LOG_ERROR("Rigidbody2D on '{}': rotation {} ignored", name(), degrees);
        return;
    }
    // These bodies are not turned by a step, so a recorded turn would have no effect on them.
    if (!body_ || !body_->IsEnabled() || type_ == RigidbodyType2D::Static) {
        transform().setRotationZ(degrees);
        return;
    }
    turnTarget_ = degrees;
    turning_ = true;
}

// Runs before the step and needs a body and a dt above zero. For a 9 degree turn with dt 0.02 and
// damping 0.05, 0.15708 / 0.02 = 7.854 rad/s is raised by 1.001 to about 7.862; damping brings it
// back to 7.854, which covers the 9 degrees.
void Rigidbody2D::startTurn(float dt) {
    turning_ = false;
    turnStarted_ = true;
    float current = body_->GetAngle() * kRad2Deg;
    // Takes the shorter way round: from 350 to 10 degrees is a turn of +20, not -340.
    float turn = mathf::deltaAngle(current, turnTarget_) * kDeg2Rad;
    // Must be read before the turning velocity overwrites it; endTurn puts it back.
    turnKeptAngularVelocity_ = body_->GetAngularVelocity();
    // Box2D damps the velocity before it moves the body: w / (1 + dt × damping) is what turns it.
    body_->SetAngularVelocity(turn / dt * (1 + dt * body_->GetAngularDamping()));
}

// Runs after the step, so the turning velocity does not carry on as spin. The body is tested again
// because it may have been destroyed since startTurn.
void Rigidbody2D::endTurn() {
    turnStarted_ = false;
    if (body_) body_->SetAngularVelocity(turnKeptAngularVelocity_);
}

bool Rigidbody2D::isAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::wakeUp() {
    if (body_) body_->SetAwake(true);
}

}  // namespace eng
