#pragma once
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/Collider2D.h"

namespace eng {

// A box of `size` centred on `offset` in the object's local space.
class BoxCollider2D final : public Collider2D {
  public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size, Vec2 offset = {}) : size_(size) { setOffset(offset); }

    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

  protected:
    bool buildShape(const Affine2D& toBody) override;
    const b2Shape& shape() const override { return polygon_; }

  private:
    Vec2 size_{1, 1};
    b2PolygonShape polygon_;
};

}  // namespace eng
