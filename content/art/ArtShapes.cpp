/*
 * Draws parametric shapes with cairo for sprites that are painted in code. ArtSpace and Turn
 * change the cairo transform for as long as they live and put it back when destroyed, so nested
 * ones must end in reverse order, as scoped locals do. unitSprite sets up such a space around a
 * paint callback. The shape functions from polygon to crescent only append a path and return the
 * art, leaving fill or stroke to the caller, while glow and sparkle fill what they draw.
 */
#include "content/art/ArtShapes.h"

#include <cairo.h>

#include <cmath>

namespace content::art {

ArtSpace::ArtSpace(VectorArt& art, double originX, double originY, double unit) : cr(art.cairo()) {
    cairo_save(cr);
    // Moves the origin in the outer, y-down coordinates; the negative y scale after it makes y
    // point up for whatever is drawn next.
    cairo_translate(cr, originX, originY);
    cairo_scale(cr, unit, -unit);
}

ArtSpace::~ArtSpace() {
    cairo_restore(cr);
}

Turn::Turn(VectorArt& art, Vec2 at, double degrees, double scaleX, double scaleY) : cr(art.cairo()) {
    cairo_save(cr);
    // Cairo applies the last call first to what is drawn: points are scaled, then rotated about
    // (0, 0), then moved to at. Shapes under a Turn are therefore drawn around the origin.
    cairo_translate(cr, at.x, at.y);
    cairo_rotate(cr, degrees * 3.14159265358979 / 180.0);
    cairo_scale(cr, scaleX, scaleY);
}

Turn::~Turn() {
    cairo_restore(cr);
}

eng::SpritePtr unitSprite(std::string name, Vec2 size, Vec2 pivot, std::function<void(VectorArt&)> paint) {
    double w = size.x * 100.0, h = size.y * 100.0;
    return VectorArt::makeSprite(
        std::move(name), size,
        [paint = std::move(paint), pivot, w, h](VectorArt& a) {
            // Puts (0, 0) on the pivot, with 1 - pivot.y because the canvas counts y downwards. A
            // 2 by 1 sprite with pivot (0.5, 0) gets a 200 by 100 canvas and its origin at (100,
            // 100), the middle of the bottom edge.
            ArtSpace space(a, pivot.x * w, (1 - pivot.y) * h, 100);
            paint(a);
        },
        pivot, w, h);
}

Color withAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

// t is not clamped: 0 gives a, 1 gives b, and values outside extrapolate. Alpha is blended too.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

VectorArt& polygon(VectorArt& a, std::span<const Vec2> points) {
    if (points.empty()) return a.moveTo(0, 0);
    a.moveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) a.lineTo(points[i].x, points[i].y);
    return a.close();
}

VectorArt& polygon(VectorArt& a, std::initializer_list<Vec2> points) {
    return polygon(a, std::span<const Vec2>(points.begin(), points.size()));
}

VectorArt& polyline(VectorArt& a, std::span<const Vec2> points) {
    if (points.empty()) return a.moveTo(0, 0);
    a.moveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) a.lineTo(points[i].x, points[i].y);
    return a;
}

VectorArt& star(VectorArt& a, Vec2 c, double outer, double inner, int points, double turnDegrees) {
    // Half the angle between two tips, as tips and notches alternate: 5 points give 10 vertices 36
    // degrees apart.
    double step = 3.14159265358979 / points;
    double start = turnDegrees * 3.14159265358979 / 180.0;
    for (int i = 0; i < points * 2; ++i) {
        double r = i % 2 == 0 ? outer : inner;
        double t = start + i * step;
        double x = c.x + r * std::cos(t), y = c.y + r * std::sin(t);
        if (i == 0)
            a.moveTo(x, y);
        else
            a.lineTo(x, y);
    }
    return a.close();
}

VectorArt& flame(VectorArt& a, Vec2 b, double w, double h, double lean) {
    double hw = w / 2;
    a.moveTo(b.x, b.y);
    // Left side, from the base up to the tip; lean shifts the tip sideways by a distance, not an
    // angle.
    a.curveTo(b.x - hw * 1.25, b.y, b.x - hw * 1.1, b.y + h * 0.55, b.x + lean, b.y + h);
    a.curveTo(b.x + hw * 0.2 + lean * 0.3, b.y + h * 0.6, b.x + hw * 1.35, b.y + h * 0.45, b.x + hw * 0.9,
              b.y + h * 0.18);
    a.curveTo(b.x + hw * 0.7, b.y, b.x + hw * 0.3, b.y, b.x, b.y);
    return a.close();
}

VectorArt& leaf(VectorArt& a, Vec2 from, Vec2 to, double w) {
    Vec2 d = to - from;
    // Both control points of a side sit 0.6 w off the axis, and a cubic reaches three quarters of
    // that, so the leaf is about 0.9 w across: 9 for w = 10.
    Vec2 n = Vec2{-d.y, d.x}.normalized() * static_cast<float>(w * 0.6);
    Vec2 q1 = from + d * 0.3f, q2 = from + d * 0.75f;
    a.moveTo(from.x, from.y);
    a.curveTo(q1.x + n.x, q1.y + n.y, q2.x + n.x, q2.y + n.y, to.x, to.y);
    a.curveTo(q2.x - n.x, q2.y - n.y, q1.x - n.x, q1.y - n.y, from.x, from.y);
    return a.close();
}

VectorArt& crescent(VectorArt& a, Vec2 c, double r, double thickness) {
    // The outer arc runs round the +x side; the inner arc, centred further right, cuts the hollow.
    double inner = r * 0.92;
    // The crescent is off + 0.08 r thick at its middle: r = 10 and thickness = 3 give 3.8. The
    // lower bound on off keeps that at 0.28 r or more.
    double off = std::max(thickness, r * 0.2);
    a.moveTo(c.x, c.y + r);
    cairo_t* cr = a.cairo();
    constexpr double kHalf = 3.14159265358979 / 2;
    cairo_arc_negative(cr, c.x, c.y, r, kHalf, -kHalf);
    // Cairo joins the end of the outer arc to the start of this one with a straight line, and
    // close() joins the other horn.
    cairo_arc(cr, c.x - off, c.y, inner, -kHalf * 0.9, kHalf * 0.9);
    return a.close();
}

void glow(VectorArt& a, Vec2 c, double r, Color col) {
    // The rim keeps the colour and drops only alpha, so the fade doesn't shift in hue.
    a.circle(c.x, c.y, r).fillRadial(withAlpha(col, col.a), withAlpha(col, 0), c.x, c.y, r);
}

void sparkle(VectorArt& a, Vec2 c, double r, float alpha) {
    // Doubled control points this near the centre pull the sides inwards: for r = 10 a side passes
    // 2.9 from the centre on both axes, leaving four thin tips.
    double k = r * 0.22;
    a.moveTo(c.x, c.y + r);
    a.curveTo(c.x + k, c.y + k, c.x + k, c.y + k, c.x + r, c.y);
    a.curveTo(c.x + k, c.y - k, c.x + k, c.y - k, c.x, c.y - r);
    a.curveTo(c.x - k, c.y - k, c.x - k, c.y - k, c.x - r, c.y);
    a.curveTo(c.x - k, c.y + k, c.x - k, c.y + k, c.x, c.y + r);
    a.close().fill(Color(1, 1, 1, alpha));
}

}  // namespace content::art
