#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {
namespace {

// Shapes are rebuilt only when the body-relative matrix moves by more than float noise (of a pose
// far from the origin too), so a child collider carried by its body's write-back is left alone.
bool nearlyEqual(const Affine2D& x, const Affine2D& y) {
    constexpr float linear = 1e-5f, offset = 1e-4f;
    return std::fabs(x.a - y.a) < linear && std::fabs(x.b - y.b) < linear && std::fabs(x.c - y.c) < linear &&
           std::fabs(x.d - y.d) < linear && std::fabs(x.tx - y.tx) < offset &&
           std::fabs(x.ty - y.ty) < offset;
}

bool finite(const Affine2D& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

Physics2D* physicsIfAny() {
    return Engine::exists() ? Engine::get().findSystem<Physics2D>() : nullptr;
}

}  // namespace

Collider2D::~Collider2D() {
    detach();
    if (Physics2D* p = physicsIfAny()) p->removeCollider(*this);
}

void Collider2D::onEnable() {
    Physics2D::instance().addCollider(*this);
    attach();
}

void Collider2D::onDisable() {
    detach();
    if (Physics2D* p = physicsIfAny()) p->removeCollider(*this);
}

Rigidbody2D* Collider2D::findRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody2D* rb = t->gameObject().getComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

uint64_t Collider2D::hierarchySignature() const {
    // The chain of ancestors decides the owning body; hashing the links is a pointer walk, where
    // looking the body up again would scan every ancestor's components.
    uint64_t h = 1469598103934665603ull;
    for (const Transform* t = &transform(); t; t = t->parent())
        h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t))) * 1099511628211ull;
    return h;
}

const Transform& Collider2D::bodyTransform() const {
    return rigidbody_ ? rigidbody_->transform() : transform();
}

Affine2D Collider2D::bodyRelativeMatrix() const {
    // The body frame is the body object's world position and rotation, without scale.
    const Transform& bt = bodyTransform();
    Vec3 p = bt.position();
    float r = bt.rotationZ() * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    Affine2D inv{cs, -sn, sn, cs, 0, 0};
    inv.tx = -(inv.a * p.x + inv.c * p.y);
    inv.ty = -(inv.b * p.x + inv.d * p.y);
    return inv * transform().worldMatrix();
}

int Collider2D::validLayer() const {
    int layer = gameObject().layer();
    if (layer >= 0 && layer < Physics2D::kLayerCount) return layer;
    QC_LOG_WARN("Collider on '{}' has layer {} (layers are 0..{}); it collides as layer 0", name(), layer,
                Physics2D::kLayerCount - 1);
    return 0;
}

void Collider2D::attach() {
    if (attached_) detach();
    rawLayer_ = gameObject().layer();
    layer_ = validLayer();
    rigidbody_ = findRigidbody();
    if (rigidbody_ && !rigidbody_->ensureBody()) rigidbody_ = nullptr;
    signature_ = hierarchySignature();
    attached_ = true;
    createFixture();
}

void Collider2D::detach() {
    destroyFixture();
    if (ownBody_) {
        if (Physics2D* p = physicsIfAny()) p->world_.DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    rigidbody_ = nullptr;
    attached_ = false;
}

void Collider2D::createFixture() {
    toBody_ = bodyRelativeMatrix();
    // Degenerate (or a broken pose): attached without a fixture until it is sound again.
    if (!finite(toBody_) || !buildShape(toBody_)) return;
    Physics2D& physics = Physics2D::instance();
    b2Body* body = rigidbody_ ? rigidbody_->body_ : ownBody_;
    if (!body) {
        const Transform& t = transform();
        Vec3 p = t.position();
        b2BodyDef def;  // static
        def.position.Set(p.x, p.y);
        def.angle = t.rotationZ() * kDeg2Rad;
        ownBody_ = body = physics.world_.CreateBody(&def);
    }
    b2FixtureDef def;
    def.shape = &shape();
    def.density = density_;
    def.friction = friction_;
    def.restitution = bounciness_;
    def.isSensor = isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixture_ = body->CreateFixture(&def);
    if (rigidbody_) rigidbody_->applyMass();
}

void Collider2D::destroyFixture() {
    if (!fixture_) return;
    b2Fixture* f = fixture_;
    fixture_ = nullptr;
    b2Body* body = f->GetBody();
    Physics2D* physics = physicsIfAny();
    if (physics) physics->forgetFixture(f);
    body->DestroyFixture(f);  // ends its contacts: a trigger reports its exits
    if (rigidbody_ && rigidbody_->body_ == body) rigidbody_->applyMass();
    // A collider on its way out hears and sends its exits now, as a disabled one does after the step.
    if (physics && (pendingDestroy() || gameObject().isPendingDestroy())) physics->deliverExitsNow(*this);
}

void Collider2D::refresh(bool force) {
    if (!attached_) return;
    int raw = gameObject().layer();
    if (raw != rawLayer_) {
        rawLayer_ = raw;
        layer_ = validLayer();
        if (fixture_) fixture_->Refilter();
    }
    if (!force && !transform().hasChanged()) return;
    uint64_t sig = hierarchySignature();
    if (force || sig != signature_) {
        if (findRigidbody() != rigidbody_) {
            attach();
            return;
        }
        signature_ = sig;
    }
    if (ownBody_) {
        const Transform& t = transform();
        Vec3 p = t.position();
        ownBody_->SetTransform({p.x, p.y}, t.rotationZ() * kDeg2Rad);
    }
    Affine2D m = bodyRelativeMatrix();
    if (!finite(m)) return;  // a broken pose (logged by the body) leaves the shape as it was
    if (!force && nearlyEqual(m, toBody_)) return;
    toBody_ = m;
    reshape();
}

void Collider2D::geometryChanged() {
    if (!attached_) return;
    Affine2D m = bodyRelativeMatrix();
    if (!finite(m)) return;
    toBody_ = m;
    reshape();
}

void Collider2D::reshape() {
    if (!buildShape(toBody_)) {
        destroyFixture();
        return;
    }
    if (!fixture_ || fixture_->GetShape()->GetType() != shape().GetType()) {
        destroyFixture();
        createFixture();
        return;
    }
    // Same kind of shape: change it in place, so contacts (and a trigger's overlap) carry on instead
    // of ending and beginning again.
    b2Shape* target = fixture_->GetShape();
    if (target->GetType() == b2Shape::e_circle)
        *static_cast<b2CircleShape*>(target) = static_cast<const b2CircleShape&>(shape());
    else
        *static_cast<b2PolygonShape*>(target) = static_cast<const b2PolygonShape&>(shape());
    b2Body* body = fixture_->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the broad-phase box
    if (rigidbody_ && rigidbody_->body_ == body) rigidbody_->applyMass();
}

void Collider2D::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (!attached_) return;
    // A new fixture ends the old contacts as what they were and begins the new ones as what they are.
    destroyFixture();
    createFixture();
}

void Collider2D::setOffset(Vec2 offset) {
    offset_ = offset;
    geometryChanged();
}

void Collider2D::setDensity(float density) {
    density_ = density;
    if (!fixture_) return;
    fixture_->SetDensity(density);
    if (rigidbody_) rigidbody_->applyMass();
}

void Collider2D::setFriction(float friction) {
    friction_ = friction;
    if (fixture_) fixture_->SetFriction(friction);
}

void Collider2D::setBounciness(float bounciness) {
    bounciness_ = bounciness;
    if (fixture_) fixture_->SetRestitution(bounciness);
}

Ref<Rigidbody2D> Collider2D::attachedRigidbody() const {
    return Ref<Rigidbody2D>(rigidbody_);
}

b2Body* Collider2D::b2body() const {
    if (fixture_) return fixture_->GetBody();
    if (ownBody_) return ownBody_;
    return rigidbody_ ? rigidbody_->body_ : nullptr;
}

Bounds2D Collider2D::bounds() const {
    if (!fixture_) {
        Vec2 p = transform().position().xy();
        return {p, p};
    }
    b2AABB box;
    fixture_->GetShape()->ComputeAABB(&box, fixture_->GetBody()->GetTransform(), 0);
    return {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
}

bool Collider2D::overlapPoint(Vec2 worldPoint) const {
    return fixture_ && fixture_->TestPoint({worldPoint.x, worldPoint.y});
}

}  // namespace eng
