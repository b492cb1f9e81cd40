/*
 * Angle and blend functions for the value types; the blends clamp their factor first, so they
 * never overshoot.
 */
#include "engine/core/Math.h"

namespace eng {

float Vec2::angle(Vec2 a, Vec2 b) {
    float denom = std::sqrt(a.sqrLength() * b.sqrLength());
    if (denom < 1e-15f) return 0.f;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    float c = std::clamp(dot(a, b) / denom, -1.f, 1.f);
    return std::acos(c) * kRad2Deg;
}

Vec2 Vec2::lerp(Vec2 a, Vec2 b, float t) {
    t = mathf::clamp01(t);
    return a + (b - a) * t;
}

Vec3 Vec3::lerp(Vec3 a, Vec3 b, float t) {
    t = mathf::clamp01(t);
    return a + (b - a) * t;
}

Color Color::lerp(Color a, Color b, float t) {
    t = mathf::clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace eng
