#pragma once
#include <box2d/b2_circle_shape.h>

#include "engine/physics/Collider2D.h"

namespace eng {

// A circle of `radius` around `offset` in the object's local space; the radius follows the larger of
// the two world scale factors.
class CircleCollider2D final : public Collider2D {
  public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius, Vec2 offset = {}) : radius_(radius) { setOffset(offset); }

    float radius() const { return radius_; }
    void setRadius(float radius);

  protected:
    bool buildShape(const Affine2D& toBody) override;
    const b2Shape& shape() const override { return circle_; }

  private:
    float radius_ = 0.5f;
    b2CircleShape circle_;
};

}  // namespace eng
