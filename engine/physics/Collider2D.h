#pragma once
// A shape on a GameObject. It belongs to the Rigidbody2D on its own object or the nearest ancestor;
// with none it gets a static body of its own that follows its transform. Box2D has no scale, so the
// shape is built in the body's frame from the collider's full world matrix (scale and its sign
// included) and rebuilt when that relation changes; a degenerate (zero-scale) shape is left out.
#include <cstddef>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace eng {

class Rigidbody2D;

struct Bounds2D {
    Vec2 min, max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class Collider2D : public Behaviour {
  public:
    ~Collider2D() override;

    // A trigger is a Box2D sensor: it reports onTriggerEnter2D/Exit2D and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    float density() const { return density_; }
    void setDensity(float density);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    // The body this collider is part of; empty when it stands on a static body of its own.
    Ref<Rigidbody2D> attachedRigidbody() const;
    // World-space box around the shape as Box2D has it; a point at the transform when there is none.
    Bounds2D bounds() const;
    bool overlapPoint(Vec2 worldPoint) const;

    b2Fixture* fixture() const { return fixture_; }
    b2Body* b2body() const;

  protected:
    Collider2D() = default;
    void onEnable() override;
    void onDisable() override;

    // Fills the shape in the body's frame; false when it would be degenerate.
    virtual bool buildShape(const Affine2D& toBody) = 0;
    // The shape last built by buildShape.
    virtual const b2Shape& shape() const = 0;
    // Geometry changed: rebuild at the next chance (now, when attached).
    void geometryChanged();

  private:
    friend class Physics2D;
    friend class Rigidbody2D;

    // Finds the owning body and creates the fixture.
    void attach();
    // Removes the fixture (and the own static body).
    void detach();
    // Rebuilds the shape in place when the body-relative matrix moved; re-attaches after a reparent.
    void refresh(bool force);
    void reshape();
    Rigidbody2D* findRigidbody() const;
    uint64_t hierarchySignature() const;
    Affine2D bodyRelativeMatrix() const;
    const Transform& bodyTransform() const;
    void createFixture();
    void destroyFixture();
    void applyFilter();
    int validLayer() const;

    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;         // when no Rigidbody2D owns this collider
    Rigidbody2D* rigidbody_ = nullptr;  // cleared by the body before it goes
    bool attached_ = false;
    uint64_t signature_ = 0;
    Affine2D toBody_{};
    int layer_ = 0;     // as given to the contact filter (valid)
    int rawLayer_ = 0;  // as last read from the object
    bool isTrigger_ = false;
    Vec2 offset_;
    float density_ = 1;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    size_t registryIndex_ = 0;
};

}  // namespace eng
