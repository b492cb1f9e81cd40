/*
 * Maps a local circle into the body's frame, for Collider2D to turn into a fixture.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>

namespace eng {

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    geometryChanged();
}

bool CircleCollider2D::buildShape(const Affine2D& toBody) {
    float sx = Vec2{toBody.a, toBody.b}.length();
    float sy = Vec2{toBody.c, toBody.d}.length();
    float r = radius_ * std::max(sx, sy);
    // Negated so that a NaN radius is rejected along with tiny or negative ones.
    if (!(r > b2_linearSlop * 0.5f)) return false;
    Vec2 c = toBody.apply(offset());
    circle_.m_p.Set(c.x, c.y);
    circle_.m_radius = r;
    return true;
}

}  // namespace eng
