/*
 * Turns chained shape calls into cairo paths and paints them on a context scaled from design units
 * to pixels. The constructor saves the context and the destructor restores it, so an object must
 * end before its context does. Paint calls keep the path and set painted_, which tells
 * startShape() whether the next moveTo() begins afresh. makeSprite() packs this into a sprite
 * whose draw callback builds a new object for each drawing.
 */
#include "engine/render/VectorArt.h"

#include <cairo.h>

#include <algorithm>

namespace eng {
namespace {
void source(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}
void stop(cairo_pattern_t* p, double at, Color c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}
}  // namespace

// The design sizes are divisors and must not be zero. A 200-pixel box over 100 design units gives
// a scale of 2, so a 6-unit outline comes out 12 pixels wide.
VectorArt::VectorArt(cairo_t* cr, double pixelW, double pixelH, double designW, double designH)
    : cr_(cr), dw_(designW), dh_(designH) {
    cairo_save(cr_);
    cairo_scale(cr_, pixelW / designW, pixelH / designH);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    // cairo_save() does not cover the path, so whatever the caller left in it is dropped here.
    cairo_new_path(cr_);
}

VectorArt::~VectorArt() {
    cairo_restore(cr_);
}

// While nothing has been painted the path stays, so several moveTo() calls can build one shape out
// of separate parts.
void VectorArt::startShape() {
    if (painted_) cairo_new_path(cr_);
    painted_ = false;
}

VectorArt& VectorArt::roundedRect(double x, double y, double w, double h, double radius) {
    cairo_new_path(cr_);
    painted_ = false;
    // Limits the radius to half the shorter side so the corners cannot overlap: a 40 × 20 box
    // asked for 15 gets 10.
    double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    if (r <= 0) {
        cairo_rectangle(cr_, x, y, w, h);
        return *this;
    }
    constexpr double kQuarter = 1.5707963267948966;
    cairo_new_sub_path(cr_);
    // cairo_arc() draws a line from the current point to the start of the arc, so the four corners
    // also produce the straight sides.
    cairo_arc(cr_, x + w - r, y + r, r, -kQuarter, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, kQuarter);
    cairo_arc(cr_, x + r, y + h - r, r, kQuarter, 2 * kQuarter);
    cairo_arc(cr_, x + r, y + r, r, 2 * kQuarter, 3 * kQuarter);
    cairo_close_path(cr_);
    return *this;
}

VectorArt& VectorArt::circle(double cx, double cy, double r) {
    return ellipse(cx, cy, r, r);
}

VectorArt& VectorArt::ellipse(double cx, double cy, double rx, double ry) {
    cairo_new_path(cr_);
    painted_ = false;
    if (rx <= 0 || ry <= 0) return *this;
    // The stretch is undone before any painting, otherwise an outline would get its width
    // distorted along with the circle.
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_arc(cr_, 0, 0, 1, 0, 6.283185307179586);
    cairo_restore(cr_);
    cairo_close_path(cr_);
    return *this;
}

VectorArt& VectorArt::moveTo(double x, double y) {
    startShape();
    cairo_move_to(cr_, x, y);
    return *this;
}
VectorArt& VectorArt::lineTo(double x, double y) {
    // Leaves painted_ alone: after a fill this extends the kept shape instead of starting a new
    // one.
    cairo_line_to(cr_, x, y);
    return *this;
}
VectorArt& VectorArt::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_curve_to(cr_, x1, y1, x2, y2, x3, y3);
    return *this;
}
VectorArt& VectorArt::close() {
    cairo_close_path(cr_);
    return *this;
}

VectorArt& VectorArt::fill(Color c) {
    source(cr_, c);
    cairo_fill_preserve(cr_);
    painted_ = true;
    return *this;
}

VectorArt& VectorArt::fillGradient(cairo_pattern_t* p, Color from, Color to) {
    stop(p, 0, from);
    stop(p, 1, to);
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    painted_ = true;
    // Drops only the reference from creation; cairo_set_source() holds its own.
    cairo_pattern_destroy(p);
    return *this;
}

VectorArt& VectorArt::fillVertical(Color top, Color bottom, double y0, double y1) {
    return fillGradient(cairo_pattern_create_linear(0, y0, 0, y1), top, bottom);
}

VectorArt& VectorArt::fillRadial(Color inner, Color outer, double cx, double cy, double r) {
    return fillGradient(cairo_pattern_create_radial(cx, cy, 0, cx, cy, r), inner, outer);
}

VectorArt& VectorArt::outline(Color c, double width) {
    source(cr_, c);
    cairo_set_line_width(cr_, width);
    cairo_stroke_preserve(cr_);
    painted_ = true;
    return *this;
}

VectorArt& VectorArt::shaded(Color c, double y0, double y1, double outlineWidth) {
    // A channel of 0.4 becomes 0.55 at y0 and 0.352 at y1. The outline goes on afterwards, as half
    // its width lies inside the shape.
    fillVertical(shade(c, 0.25f), shade(c, -0.12f), y0, y1);
    if (outlineWidth > 0) outline(Palette::outline(), outlineWidth);
    return *this;
}

VectorArt& VectorArt::gloss(double x, double y, double w, double h, double radius, float alpha) {
    roundedRect(x, y, w, h, radius);
    fillVertical(Color(1, 1, 1, alpha), Color(1, 1, 1, 0), y, y + h);
    // Without this a following outline() would trace the highlight band.
    cairo_new_path(cr_);
    return *this;
}

Color VectorArt::shade(Color c, float t) {
    if (t >= 0) return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
    float k = 1 + t;
    return {c.r * k, c.g * k, c.b * k, c.a};
}

SpritePtr VectorArt::makeSprite(std::string name, Vec2 size, std::function<void(VectorArt&)> paint,
                                Vec2 pivot, double designW, double designH) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->size = size;
    sprite->pivot = pivot;
    // The callback owns its copy of paint and may run many times, so anything paint refers to must
    // outlive the sprite.
    sprite->draw = [paint = std::move(paint), designW, designH](cairo_t* cr, double w, double h) {
        VectorArt art(cr, w, h, designW, designH);
        paint(art);
    };
    return sprite;
}

}  // namespace eng
