/*
 * Draws the duel's pictures as vector shapes and registers each under its resource path. The
 * kInfos table gives a picture's name, size and pivot, and registerDuelSprites walks it, asks
 * painter() for the drawing function of that name and passes both on to unitSprite. The platform
 * block goes its own way, because its drawing depends on the aspect it is shown at. Painters draw
 * about their pivot with y up, in the same units as the table's sizes, so a shape that grows must
 * still fit its row. A new picture needs a row in the table and a branch in painter().
 */
#include "content/art/DuelSprites.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "content/art/ArtShapes.h"
#include "engine/core/Resources.h"

namespace content {

using namespace art;

namespace {

constexpr double kTau = 6.283185307179586;

// Drawn in light greys so the staircase tint gives the colour: a white walkable top, a darker riser.
// The art keeps its proportions at any aspect (w × h in block units, origin bottom left), so a copy
// stretched into a long landing keeps even outlines and round corners.
void platformBlock(VectorArt& a, double w, double h) {
    // l is the outline width, r the corner radius and top the height of the walkable band. They
    // are fixed in block units, so a wider block gains length without getting thicker lines.
    constexpr double l = 0.018, r = 0.035, top = 0.1;
    // Inset by half the line width, because a stroke is centred on its path. On a block 0.5 wide
    // the path runs from 0.009 to 0.491 and the outline from 0 to 0.5.
    a.roundedRect(l / 2, l / 2, w - l, h - l, r)
        .fillVertical(Color::hex(0xD8D8D8), Color::hex(0xA4A4A4), h, 0);
    a.roundedRect(l / 2, h - top, w - l, top - l / 2, r).fill(Color::hex(0xFFFFFF));
    // A shadow strip over the join, from 0.112 to 0.096 below the top edge, so it straddles the
    // white band's lower edge at 0.1.
    a.rect(l, h - top - 0.012, w - 2 * l, 0.016).fill(Color::hex(0x8A8A8A, 0.6f));
    // A bevel round the riser's face.
    a.roundedRect(0.045, 0.045, w - 0.09, h - top - 0.075, 0.02)
        .fillVertical(Color::hex(0xCCCCCC), Color::hex(0xAEAEAE), h - top, 0)
        .outline(Color::hex(0xF6F6F6, 0.7f), 0.008);
    a.gloss(0.04, h - top + 0.015, w - 0.08, 0.04, 0.02, 0.6f);
    // The outline comes last, since the fills above cover the inner half of its stroke.
    a.roundedRect(l / 2, l / 2, w - l, h - l, r).outline(P::outline(), l);
}

// Builds the sprite by hand so that its draw function sees the target's real width and height. The
// height in units stays fixed and the width follows the aspect.
eng::SpritePtr platformBlockSprite(const DuelSpriteInfo& info) {
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->name = info.name;
    sprite->size = info.size;
    sprite->pivot = info.pivot;
    const double unitsH = info.size.y;
    sprite->draw = [unitsH](cairo_t* cr, double w, double h) {
        // A target of 300 by 100 with a height of 0.4 units gives a width of 1.2 units, so the
        // block is redrawn longer instead of being stretched. The lower bound of 1 keeps a zero
        // height from dividing by zero.
        double unitsW = unitsH * w / std::max(h, 1.0);
        VectorArt a(cr, w, h, unitsW * 100, unitsH * 100);
        // Puts the origin at the bottom left with y up, at 100 drawing units to a block unit,
        // which matches the size given to VectorArt above.
        ArtSpace space(a, 0, unitsH * 100, 100);
        platformBlock(a, unitsW, unitsH);
    };
    return sprite;
}

void shield(VectorArt& a) {
    // A bubble round the whole figure (figure units, centred on its middle).
    constexpr double r = 4.0;
    Color rim = Color::hex(0x5FE3FF);
    a.circle(0, 0, r).fillRadial(Color::hex(0x9FEFFF, 0.08f), Color::hex(0x5FE3FF, 0.45f), 0, 0, r);
    a.outline(Color::hex(0x1E6F9C, 0.9f), 0.14);
    a.circle(0, 0, r - 0.18).outline(withAlpha(rim, 0.9f), 0.14);
    // A faint honeycomb band across the front.
    for (int i = -2; i <= 2; ++i)
        for (int j = -3; j <= 3; ++j) {
            // Odd rows shift by half the 1.3 column step, which gives the honeycomb its stagger.
            // For negative odd rows j % 2 is -1, which still counts as true, so rows below the
            // middle shift as well.
            double cx = i * 1.3 + (j % 2 ? 0.65 : 0), cy = j * 1.1;
            // Drops cells whose centre lies more than 3.4 from the middle. With a cell radius of
            // 0.55 the rest reach at most 3.95 and stay inside the rim.
            if (cx * cx + cy * cy > (r - 0.6) * (r - 0.6)) continue;
            // A three-pointed star whose inner and outer radii are equal has six corners at one
            // distance, which makes it a hexagon.
            star(a, {static_cast<float>(cx), static_cast<float>(cy)}, 0.55, 0.55, 3, 30)
                .outline(Color(1, 1, 1, 0.18f), 0.05);
        }
    a.moveTo(-2.6, 2.2).curveTo(-1.6, 3.4, 0.2, 3.7, 1.4, 3.3).outline(Color(1, 1, 1, 0.8f), 0.32);
    sparkle(a, {2.3f, 2.5f}, 0.45);
}

// The shared star shape of the hit effects: a gradient from a lightened c at the centre to plain c
// at the spike tips, then the outline. `turn` is in degrees.
void burst(VectorArt& a, int points, double outer, double inner, Color c, double turn, double line) {
    star(a, {0, 0}, outer, inner, points, turn)
        .fillRadial(VectorArt::shade(c, 0.6f), c, 0, 0, outer)
        .outline(P::outline(), line);
}

void effHeadshot(VectorArt& a) {
    // A bold star burst: red outer spikes, a yellow star and a white core (world units).
    burst(a, 12, 0.5, 0.3, P::red(), 90, 0.035);
    // Eight spikes stand 45 degrees apart, so starting at 112.5 instead of 90 puts a gap, not a
    // spike, at the top, where the red star has a spike.
    burst(a, 8, 0.36, 0.18, P::yellow(), 112.5, 0.03);
    a.circle(0, 0, 0.1).fill(Color(1, 1, 1, 1));
    // A crosshair ring: the head was the target.
    a.circle(0, 0, 0.2).outline(P::outline(), 0.05);
    // White at half the width of the dark ring beneath leaves a dark edge of 0.0125 on both sides.
    a.circle(0, 0, 0.2).outline(Color(1, 1, 1, 1), 0.025);
}

void effHit(VectorArt& a) {
    burst(a, 7, 0.24, 0.1, P::orange(), 90, 0.02);
    a.circle(0, 0, 0.07).fill(Color(1, 1, 1, 0.95f));
    // Five sparks 72 degrees apart, started at 0.3 radians so they do not line up with the seven
    // spikes.
    for (int i = 0; i < 5; ++i) {
        double t = kTau * i / 5 + 0.3;
        a.circle(std::cos(t) * 0.2, std::sin(t) * 0.2, 0.022).fill(P::yellow()).outline(P::outline(), 0.01);
    }
}

void effHeal(VectorArt& a) {
    // A green cross with sparkles (figure units).
    glow(a, {0, 0}, 2.0, Color::hex(0x7CF59A, 0.55f));
    Color g = P::green();
    a.roundedRect(-0.45, -1.3, 0.9, 2.6, 0.25).shaded(g, 1.3, -1.3, 0.16);
    a.roundedRect(-1.3, -0.45, 2.6, 0.9, 0.25).shaded(g, 0.45, -0.45, 0.16);
    // These two inner bars hide the outline of the crossbar where it runs over the upright, so the
    // two bars read as one cross.
    a.roundedRect(-0.3, -1.15, 0.6, 2.3, 0.2).fill(VectorArt::shade(g, 0.1f));
    a.roundedRect(-1.15, -0.3, 2.3, 0.6, 0.2).fill(VectorArt::shade(g, 0.1f));
    a.gloss(-0.3, 0.5, 0.6, 0.6, 0.2, 0.6f);
    sparkle(a, {1.3f, 1.2f}, 0.45);
    sparkle(a, {-1.4f, 1.0f}, 0.3);
    sparkle(a, {1.1f, -1.4f}, 0.3);
    sparkle(a, {-1.0f, -1.3f}, 0.4);
}

void effLight(VectorArt& a) {
    // A flash: soft halo, rays, a bright core (figure units).
    glow(a, {0, 0}, 3.0, Color::hex(0xFFF3B0, 0.75f));
    star(a, {0, 0}, 2.8, 0.35, 8, 90).fill(Color::hex(0xFFFFFF, 0.75f));
    // Turned by 22.5 degrees, half the spacing of eight rays, so the yellow rays fall between the
    // white ones.
    star(a, {0, 0}, 1.8, 0.3, 8, 112.5).fill(Color::hex(0xFFE066, 0.8f));
    a.circle(0, 0, 0.7).fillRadial(Color(1, 1, 1, 1), Color::hex(0xFFF3B0, 0.9f), 0, 0, 0.7);
}

void effFire(VectorArt& a) {
    // Flames on a body, rising from the pivot at their foot (figure units).
    glow(a, {0, 1.4f}, 1.8, Color::hex(0xFF8A1F, 0.45f));
    // One tongue of flame: the x of its foot, its width and height, and how far the tip leans
    // sideways.
    struct Lick {
        float x, w, h, lean;
    };
    // The tall middle tongue is last so that it overlaps the two side ones. Its height of 3.6 fits
    // under the 3.8 units the sprite has above its pivot.
    const Lick licks[] = {{-0.8f, 1.0f, 2.0f, -0.2f}, {0.8f, 1.0f, 2.2f, 0.25f}, {0.f, 1.5f, 3.6f, 0.1f}};
    for (const Lick& l : licks) {
        flame(a, {l.x, 0}, l.w, l.h, l.lean).fill(P::red()).outline(Color::hex(0x7A1A12), 0.1);
        // The inner flames shrink in width, height and lean together, so they stay inside the red
        // one. For the middle tongue the heights are 3.6, 2.52 and about 1.51.
        flame(a, {l.x, 0.1f}, l.w * 0.7, l.h * 0.7, l.lean * 0.7).fill(P::orange());
        flame(a, {l.x, 0.15f}, l.w * 0.38, l.h * 0.42, l.lean * 0.4).fill(P::yellow());
    }
}

void aimDot(VectorArt& a) {
    a.circle(0, 0, 0.045).fill(Color(1, 1, 1, 0.95f)).outline(P::outline(), 0.018);
}

void aimDotStart(VectorArt& a) {
    // Where the finger went down: a ring round a dot.
    a.circle(0, 0, 0.12).fill(Color(1, 1, 1, 0.25f)).outline(P::outline(), 0.04);
    a.circle(0, 0, 0.12).outline(Color(1, 1, 1, 0.95f), 0.02);
    a.circle(0, 0, 0.04).fill(Color(1, 1, 1, 1)).outline(P::outline(), 0.015);
}

void aimDotEnd(VectorArt& a) {
    // Where the finger is: a bold yellow dot.
    a.circle(0, 0, 0.1)
        .fillRadial(Color::hex(0xFFF3B0), P::yellow(), -0.03, 0.03, 0.1)
        .outline(P::outline(), 0.03);
    a.circle(-0.03, 0.035, 0.025).fill(Color(1, 1, 1, 0.85f));
}

// The hp bar: 4 × 0.6 figure units, pivot at the left end so the fill scales along x from there.
constexpr double kBarW = 4.0, kBarH = 0.6;

// Back and frame use the same rounded rectangle, and the fill sits 0.06 further in, so the three
// line up when stacked on one pivot. Change their insets together.
void hpBarBack(VectorArt& a) {
    a.roundedRect(0.04, -kBarH / 2 + 0.04, kBarW - 0.08, kBarH - 0.08, 0.26)
        .fill(Color::hex(0x2B3157, 0.9f))
        .outline(P::outline(), 0.08);
}

void hpBarFill(VectorArt& a) {
    // The fill is 0.4 high with a corner radius of 0.2, so its ends are full half circles.
    a.roundedRect(0.1, -kBarH / 2 + 0.1, kBarW - 0.2, kBarH - 0.2, 0.2)
        .fillVertical(Color::hex(0xFF7A5A), P::red(), kBarH / 2, -kBarH / 2);
    a.gloss(0.25, 0.02, kBarW - 0.5, 0.14, 0.07, 0.55f);
}

// Strokes without a fill, so the bar beneath shows through. The pale inner line follows the edge
// of the full bar.
void hpBarFrame(VectorArt& a) {
    a.roundedRect(0.04, -kBarH / 2 + 0.04, kBarW - 0.08, kBarH - 0.08, 0.26).outline(P::outline(), 0.1);
    a.roundedRect(0.1, -kBarH / 2 + 0.1, kBarW - 0.2, kBarH - 0.2, 0.2).outline(Color(1, 1, 1, 0.6f), 0.04);
}

void coin(VectorArt& a) {
    // World units, 0.3 across.
    a.circle(0, 0, 0.14).shaded(P::yellow(), 0.14, -0.14, 0.02);
    a.circle(0, 0, 0.098)
        .fill(VectorArt::shade(P::yellow(), -0.08f))
        .outline(VectorArt::shade(P::orange(), -0.1f), 0.014);
    star(a, {0, 0}, 0.065, 0.028, 5)
        .fill(Color::hex(0xFFF6C8))
        .outline(VectorArt::shade(P::orange(), -0.15f), 0.01);
    a.moveTo(-0.09, 0.07).curveTo(-0.05, 0.11, 0.02, 0.12, 0.06, 0.1).outline(Color(1, 1, 1, 0.7f), 0.018);
}

// Digits as stroked skeletons in a box of ±0.075 × ±0.12: a navy stroke under a white one makes a
// chunky outlined figure that the damage number tints.
using Skeleton = std::function<void(cairo_t*)>;

// Adds an arc as its own sub-path, so no line joins it to the previous point. The order of the
// angles picks the direction: with `to` below `from` it runs clockwise, where plain cairo_arc
// would add full turns to `to` and go the other way round.
void arc(cairo_t* cr, double cx, double cy, double r, double from, double to) {
    cairo_new_sub_path(cr);
    if (to >= from)
        cairo_arc(cr, cx, cy, r, from, to);
    else
        cairo_arc_negative(cr, cx, cy, r, from, to);
}
// Starts a new sub-path and leaves the current point at the second end, so a following
// cairo_line_to carries the stroke on from there.
void seg(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

// Strokes one skeleton twice straight through cairo. The skeletons build a path and do not stroke
// it, so the line widths are decided here for all the figures.
void digit(VectorArt& a, const Skeleton& path) {
    cairo_t* cr = a.cairo();
    constexpr double kInk = 0.05, kEdge = 0.026;
    cairo_new_path(cr);
    path(cr);
    Color o = P::outline();
    cairo_set_source_rgba(cr, o.r, o.g, o.b, 1);
    // The dark stroke is 0.102 wide and the white one 0.05, which leaves an edge of 0.026 on both
    // sides. The path is preserved because the second stroke needs it again.
    cairo_set_line_width(cr, kInk + 2 * kEdge);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0.14, 0, -0.14);
    cairo_pattern_add_color_stop_rgba(fill, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(fill, 1, 0.86, 0.86, 0.88, 1);
    cairo_set_source(cr, fill);
    cairo_set_line_width(cr, kInk);
    cairo_stroke(cr);
    // The context holds its own reference to the pattern, so this releases the one made above.
    cairo_pattern_destroy(fill);
    a.moveTo(0, 0);
}

constexpr double kPiD = 3.14159265358979;
// Indexed by digit value, with minus at 10 and plus at 11. painter() relies on this order.
const std::array<Skeleton, 12> kDigits = {
    [](cairo_t* cr) {  // 0
        cairo_new_sub_path(cr);
        // The scale turns a unit circle into an ellipse and is undone before the stroke. Stroking
        // while scaled would make the line uneven in width.
        cairo_save(cr);
        cairo_scale(cr, 0.07, 0.115);
        cairo_arc(cr, 0, 0, 1, 0, kTau);
        cairo_restore(cr);
        cairo_close_path(cr);
    },
    [](cairo_t* cr) {  // 1
        seg(cr, -0.045, 0.075, 0.01, 0.12);
        cairo_line_to(cr, 0.01, -0.12);
        seg(cr, -0.045, -0.12, 0.065, -0.12);
    },
    [](cairo_t* cr) {  // 2
        // Runs clockwise over the top from 180 to -36 degrees and ends near (0.053, 0.017), where
        // the diagonal to the foot takes over.
        arc(cr, 0, 0.055, 0.065, kPiD * 1.0, -kPiD * 0.2);
        cairo_line_to(cr, -0.07, -0.12);
        cairo_line_to(cr, 0.075, -0.12);
    },
    [](cairo_t* cr) {  // 3
        arc(cr, 0, 0.06, 0.058, kPiD * 0.85, -kPiD * 0.5);
        // The upper bowl ends at y 0.002 and this one starts at 0.006, so the two strokes overlap
        // at the waist.
        arc(cr, 0, -0.057, 0.063, kPiD * 0.5, -kPiD * 0.85);
    },
    [](cairo_t* cr) {  // 4
        seg(cr, 0.035, -0.12, 0.035, 0.12);
        cairo_line_to(cr, -0.075, -0.04);
        cairo_line_to(cr, 0.08, -0.04);
    },
    [](cairo_t* cr) {  // 5
        // The stem runs straight into the bowl, one stroke with no joint.
        seg(cr, 0.07, 0.12, -0.05, 0.12);
        cairo_line_to(cr, -0.058, 0.005);
        // The start angle is that of the stem's end as seen from the bowl's centre, and 0.0766 is
        // the distance between those points, so the arc begins exactly where the line stops.
        // Moving the stem or the centre means working out both again.
        cairo_arc_negative(cr, 0, -0.045, 0.0766, std::atan2(0.05, -0.058), -kPiD * 0.8);
    },
    [](cairo_t* cr) {  // 6
        cairo_move_to(cr, 0.045, 0.12);
        cairo_curve_to(cr, -0.02, 0.07, -0.068, 0.02, -0.068, -0.055);
        // The curve ends at the leftmost point of the bowl, which is where this full clockwise
        // turn begins.
        cairo_arc_negative(cr, 0, -0.055, 0.068, kPiD, -kPiD);
    },
    [](cairo_t* cr) {  // 7
        seg(cr, -0.07, 0.12, 0.075, 0.12);
        cairo_line_to(cr, -0.02, -0.12);
    },
    [](cairo_t* cr) {  // 8
        arc(cr, 0, 0.065, 0.052, 0, kTau);
        arc(cr, 0, -0.058, 0.064, 0, kTau);
    },
    [](cairo_t* cr) {  // 9
        arc(cr, 0, 0.055, 0.066, 0, kTau);
        seg(cr, 0.066, 0.05, -0.04, -0.12);
    },
    [](cairo_t* cr) {  // minus
        seg(cr, -0.06, 0, 0.06, 0);
    },
    [](cairo_t* cr) {  // plus
        seg(cr, -0.065, 0, 0.065, 0);
        seg(cr, 0, -0.065, 0, 0.065);
    },
};

void background(VectorArt& a) {
    // 8 × 14 world units behind everything: sky deepening upwards, a sun, two bands of far hills.
    a.rect(-4, -7, 8, 14).fillVertical(Color::hex(0x3E8EF0), Color::hex(0xBFEBFF), 7, -2);
    // Continues the gradient's lower colour from y -2 down to the bottom, so there is no seam at
    // the horizon.
    a.rect(-4, -7, 8, 5).fill(Color::hex(0xBFEBFF));
    glow(a, {2.2f, 4.6f}, 1.1, Color::hex(0xFFF6C8, 0.6f));
    a.circle(2.2, 4.6, 0.38).fill(Color::hex(0xFFF6C8));
    // Far hills: pale, thin outline; near hills: greener, bolder.
    a.moveTo(-4, -2.0);
    a.curveTo(-3.2, -0.6, -2.2, -0.4, -1.4, -1.3);
    a.curveTo(-0.6, -0.2, 0.9, 0.2, 1.8, -1.0);
    a.curveTo(2.6, -0.3, 3.5, -0.6, 4, -1.2);
    a.lineTo(4, -7).lineTo(-4, -7).close();
    a.fillVertical(Color::hex(0x9FD8E8), Color::hex(0x8CC8D8), 0, -3).outline(Color::hex(0x6FA8C0), 0.04);
    a.moveTo(-4, -3.2);
    a.curveTo(-3, -2.0, -1.6, -2.2, -0.6, -2.9);
    a.curveTo(0.4, -1.9, 2.2, -1.8, 4, -2.9);
    a.lineTo(4, -7).lineTo(-4, -7).close();
    a.fillVertical(Color::hex(0x7CCB8A), Color::hex(0x5AAE70), -1.8, -7).outline(Color::hex(0x3F8A5A), 0.05);
    // A nearer meadow with bushes and tufts, so the foot of the view is not bare.
    a.moveTo(-4, -4.6);
    a.curveTo(-2.6, -3.9, -1.2, -4.0, 0.2, -4.5);
    a.curveTo(1.4, -4.0, 2.8, -3.9, 4, -4.4);
    a.lineTo(4, -7).lineTo(-4, -7).close();
    a.fillVertical(Color::hex(0x66BC74), Color::hex(0x4A9A5E), -3.9, -7).outline(Color::hex(0x3F8A5A), 0.05);
    for (Vec2 b : {Vec2{-3.1f, -4.25f}, Vec2{-1.5f, -4.15f}, Vec2{1.7f, -4.2f}, Vec2{3.3f, -4.05f}}) {
        a.circle(b.x - 0.18, b.y, 0.22).fill(Color::hex(0x4FA862)).outline(Color::hex(0x2E6A46), 0.035);
        a.circle(b.x + 0.15, b.y + 0.05, 0.27)
            .fill(Color::hex(0x5AB46C))
            .outline(Color::hex(0x2E6A46), 0.035);
        a.circle(b.x + 0.05, b.y + 0.05, 0.06).fill(Color::hex(0xFF5FA2));
    }
    for (float x = -3.6f; x < 4.f; x += 0.9f) {
        // The sine moves the tufts between about -5.65 and -4.95, so they do not stand in a
        // straight row.
        float y = -5.3f - 0.35f * std::sin(x * 1.7f);
        const Vec2 tuft[] = {
            {x - 0.08f, y}, {x - 0.02f, y + 0.16f}, {x + 0.02f, y}, {x + 0.08f, y + 0.14f}, {x + 0.12f, y}};
        polyline(a, tuft).outline(Color::hex(0x3F8A5A), 0.035);
    }
    // A few pines on the near ridge.
    for (float x : {-2.9f, -2.6f, 2.4f, 2.8f, 3.2f}) {
        // The pines on the left stand a little lower than those on the right, to follow the ridge.
        float base = x < 0 ? -2.75f : -2.6f;
        polygon(a, {{x - 0.14f, base}, {x, base + 0.5f}, {x + 0.14f, base}})
            .fill(Color::hex(0x3F8A5A))
            .outline(Color::hex(0x2E6A46), 0.03);
    }
}

void cloud(VectorArt& a) {
    // 1.8 × 0.9 world units.
    Color white = Color(1, 1, 1, 0.96f), under = Color::hex(0xDDEBFA, 0.96f);
    a.moveTo(-0.78, -0.32);
    cairo_t* cr = a.cairo();
    // cairo joins an arc to the current point with a line, so the three puffs become one closed
    // outline. They run clockwise over their tops, from left to right.
    cairo_arc_negative(cr, -0.5, -0.05, 0.3, kPiD * 1.12, kPiD * 0.45);
    cairo_arc_negative(cr, -0.05, 0.08, 0.38, kPiD * 0.9, kPiD * 0.12);
    cairo_arc_negative(cr, 0.45, -0.04, 0.3, kPiD * 0.6, -kPiD * 0.1);
    cairo_line_to(cr, 0.76, -0.32);
    a.close().fillVertical(white, under, 0.45, -0.32).outline(Color::hex(0x9CB8DA), 0.03);
    a.moveTo(-0.5, 0.12).curveTo(-0.4, 0.24, -0.25, 0.28, -0.12, 0.28).outline(Color(1, 1, 1, 1), 0.04);
}

constexpr Vec2 kCentre{0.5f, 0.5f};
// Pivots are fractions of the size from the bottom left: the hp bar pieces use their left end, and
// the fire a point 0.2 units above its lower edge. The digits share one size, so they can be set
// side by side. Names must match the strings in painter().
const DuelSpriteInfo kInfos[] = {
    {"platform_block", {0.5f, 0.4f}, kCentre},   {"shield", {8.4f, 8.4f}, kCentre},
    {"eff_headshot", {1.1f, 1.1f}, kCentre},     {"eff_hit", {0.55f, 0.55f}, kCentre},
    {"eff_heal", {4.2f, 4.2f}, kCentre},         {"eff_light", {6.0f, 6.0f}, kCentre},
    {"eff_fire", {3.2f, 4.0f}, {0.5f, 0.05f}},   {"aim_dot", {0.11f, 0.11f}, kCentre},
    {"aim_dot_start", {0.3f, 0.3f}, kCentre},    {"aim_dot_end", {0.24f, 0.24f}, kCentre},
    {"hp_bar_back", {4.0f, 0.6f}, {0.f, 0.5f}},  {"hp_bar_fill", {4.0f, 0.6f}, {0.f, 0.5f}},
    {"hp_bar_frame", {4.0f, 0.6f}, {0.f, 0.5f}}, {"coin", {0.3f, 0.3f}, kCentre},
    {"digit_0", {0.27f, 0.37f}, kCentre},        {"digit_1", {0.27f, 0.37f}, kCentre},
    {"digit_2", {0.27f, 0.37f}, kCentre},        {"digit_3", {0.27f, 0.37f}, kCentre},
    {"digit_4", {0.27f, 0.37f}, kCentre},        {"digit_5", {0.27f, 0.37f}, kCentre},
    {"digit_6", {0.27f, 0.37f}, kCentre},        {"digit_7", {0.27f, 0.37f}, kCentre},
    {"digit_8", {0.27f, 0.37f}, kCentre},        {"digit_9", {0.27f, 0.37f}, kCentre},
    {"digit_minus", {0.27f, 0.37f}, kCentre},    {"digit_plus", {0.27f, 0.37f}, kCentre},
    {"background", {8.f, 14.f}, kCentre},        {"cloud", {1.8f, 0.9f}, kCentre},
};

// Maps a name to its drawing function. An unknown name gives an empty function, and so does
// platform_block, which registerDuelSprites handles before asking here.
std::function<void(VectorArt&)> painter(std::string_view name) {
    if (name == "shield") return shield;
    if (name == "eff_headshot") return effHeadshot;
    if (name == "eff_hit") return effHit;
    if (name == "eff_heal") return effHeal;
    if (name == "eff_light") return effLight;
    if (name == "eff_fire") return effFire;
    if (name == "aim_dot") return aimDot;
    if (name == "aim_dot_start") return aimDotStart;
    if (name == "aim_dot_end") return aimDotEnd;
    if (name == "hp_bar_back") return hpBarBack;
    if (name == "hp_bar_fill") return hpBarFill;
    if (name == "hp_bar_frame") return hpBarFrame;
    if (name == "coin") return coin;
    if (name == "background") return background;
    if (name == "cloud") return cloud;
    if (name == "digit_minus") return [](VectorArt& a) { digit(a, kDigits[10]); };
    if (name == "digit_plus") return [](VectorArt& a) { digit(a, kDigits[11]); };
    if (name.starts_with("digit_") && name.size() == 7) {
        // "digit_7" has seven characters and its last gives 7. The value is captured by copy,
        // since the picture is drawn after this call has returned.
        size_t d = static_cast<size_t>(name[6] - '0');
        return [d](VectorArt& a) { digit(a, kDigits[d]); };
    }
    return {};
}

}  // namespace

std::string duelSpritePath(std::string_view name) {
    return "Duel/Spr/" + std::string(name);
}

// The span views a static table, so it stays valid for the whole run.
std::span<const DuelSpriteInfo> duelSprites() {
    return kInfos;
}

void registerDuelSprites() {
    for (const DuelSpriteInfo& info : kInfos) {
        eng::SpritePtr sprite = std::string_view(info.name) == "platform_block"
                                    ? platformBlockSprite(info)
                                    : unitSprite(info.name, info.size, info.pivot, painter(info.name));
        eng::Resources::registerSprite(duelSpritePath(info.name), std::move(sprite));
    }
}

}  // namespace content
