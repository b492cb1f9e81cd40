#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace eng {

void BoxCollider2D::setSize(Vec2 size) {
    size_ = size;
    geometryChanged();
}

bool BoxCollider2D::buildShape(const Affine2D& toBody) {
    Vec2 h = size_ * 0.5f;
    Vec2 o = offset();
    // Edges of the mapped box; the polygon builder welds points closer than half a slop and asserts
    // on what is left, so anything near that is dropped here.
    Vec2 u = toBody.applyVector({size_.x, 0});
    Vec2 v = toBody.applyVector({0, size_.y});
    float cross = std::fabs(u.x * v.y - u.y * v.x);
    if (!(u.length() >= b2_linearSlop) || !(v.length() >= b2_linearSlop) ||
        !(cross >= b2_linearSlop * b2_linearSlop))
        return false;
    b2Vec2 pts[4];
    const Vec2 corners[4] = {
        {o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toBody.apply(corners[i]);
        pts[i].Set(p.x, p.y);
    }
    polygon_.Set(pts, 4);  // takes the hull, so a mirrored (reversed) winding is fine
    return true;
}

}  // namespace eng
