/*
 * Draws the reward screens' pictures as vector paint functions and registers each one under a
 * common path. registerRewardArt must run before any screen asks rewardSprite for a picture. The
 * small helpers take a centre and a scale or radius, so the same coin, shield or wheel serves as
 * an icon, a button badge and a picture on the large wheel. Coordinates are design units with y
 * pointing down, and one unit is one canvas unit at native size. Later shapes cover earlier ones,
 * so the order of calls within a painter matters.
 */
#include "content/screens/meta/RewardArt.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/VectorArt.h"

namespace content {

using eng::Color;
using eng::VectorArt;
using P = eng::VectorArt::Palette;

namespace {

constexpr double kPi = std::numbers::pi;

// Registration, lookup and the check for earlier registration all go through this prefix, which
// keeps their names in step.
std::string path(std::string_view name) {
    return "Rewards/Spr/" + std::string(name);
}

// The size in design units is also the native canvas size, so panel_spin at 960 by 1500 becomes a
// sprite of 9.6 by 15 world units. The pivot is the centre. The paint function must draw for the
// same width and height that are given here.
void reg(std::string_view name, double w, double h, std::function<void(VectorArt&)> paint) {
    // One world unit is a hundred canvas units at the picture's native size.
    eng::Resources::registerSprite(
        path(name),
        VectorArt::makeSprite(std::string(name), {static_cast<float>(w / 100), static_cast<float>(h / 100)},
                              std::move(paint), {0.5f, 0.5f}, w, h));
}

// The inset of 8 leaves room for the outline inside the picture. The outline goes on the path that
// was just filled, so no new shape may come between the two calls.
void panel(VectorArt& a, double w, double h, Color top, Color bottom) {
    a.roundedRect(8, 8, w - 16, h - 16, 28).fillVertical(top, bottom, 8, h - 8);
    a.outline(P::outline(), 10);
}

// Two equal pills 10 units apart give the raised look: a dark one below and the bright face above.
// For a height of 140 both are 114 high, with the face running from 8 to 122 and the dark lip
// showing down to 132.
void raisedButton(VectorArt& a, double w, double h, Color c) {
    const double r = (h - 26) / 2;
    a.roundedRect(8, 18, w - 16, h - 26, r).fill(VectorArt::shade(c, -0.35f)).outline(P::outline(), 8);
    a.roundedRect(8, 8, w - 16, h - 26, r).shaded(c, 8, h - 18, 8);
    a.gloss(30, 16, w - 60, (h - 26) * 0.4, r * 0.5, 0.45f);
}

// The triangle reaches further right than left, which puts its centre of mass close to the middle
// of the disc, so that it looks centred.
void playBadge(VectorArt& a, double cx, double cy, double r) {
    a.circle(cx, cy, r).fill(P::white()).outline(P::outline(), 5);
    a.moveTo(cx - r * 0.32, cy - r * 0.45)
        .lineTo(cx + r * 0.5, cy)
        .lineTo(cx - r * 0.32, cy + r * 0.45)
        .close();
    a.fill(P::orange());
}

// Icons are drawn in a 100 × 100 box around (cx, cy) scaled by s.
void coin(VectorArt& a, double cx, double cy, double s) {
    // The darker disc sits 3 units lower and shows as the coin's edge.
    a.circle(cx, cy + 3 * s, 40 * s).fill(VectorArt::shade(P::orange(), -0.25f)).outline(P::outline(), 5 * s);
    a.circle(cx, cy, 40 * s).shaded(P::yellow(), cy - 40 * s, cy + 40 * s, 5 * s);
    a.circle(cx, cy, 27 * s).outline(VectorArt::shade(P::orange(), -0.05f), 5 * s);
    a.roundedRect(cx - 6 * s, cy - 17 * s, 12 * s, 34 * s, 5 * s).fill(VectorArt::shade(P::orange(), 0.1f));
    a.gloss(cx - 25 * s, cy - 34 * s, 50 * s, 18 * s, 9 * s, 0.5f);
}

// The outline runs clockwise from the top point, and the left half mirrors the right. It reaches
// 42 units above the centre and 44 below, before scaling.
void shield(VectorArt& a, double cx, double cy, double s) {
    a.moveTo(cx, cy - 42 * s)
        .curveTo(cx + 22 * s, cy - 30 * s, cx + 36 * s, cy - 32 * s, cx + 38 * s, cy - 30 * s)
        .curveTo(cx + 38 * s, cy + 6 * s, cx + 24 * s, cy + 30 * s, cx, cy + 44 * s)
        .curveTo(cx - 24 * s, cy + 30 * s, cx - 38 * s, cy + 6 * s, cx - 38 * s, cy - 30 * s)
        .curveTo(cx - 36 * s, cy - 32 * s, cx - 22 * s, cy - 30 * s, cx, cy - 42 * s)
        .close();
    a.shaded(P::blue(), cy - 42 * s, cy + 44 * s, 5 * s);
    a.moveTo(cx, cy - 28 * s).lineTo(cx, cy + 30 * s).outline(VectorArt::shade(P::blue(), 0.5f), 6 * s);
    a.moveTo(cx - 26 * s, cy - 10 * s)
        .lineTo(cx + 26 * s, cy - 10 * s)
        .outline(VectorArt::shade(P::blue(), 0.5f), 6 * s);
}

// The heart starts and ends at its bottom tip, with the notch 18 units above the centre. The
// control points at 40 above only pull the lobes upwards; the curve does not reach that height.
void healing(VectorArt& a, double cx, double cy, double s) {
    a.moveTo(cx, cy + 38 * s)
        .curveTo(cx - 50 * s, cy + 4 * s, cx - 40 * s, cy - 40 * s, cx, cy - 18 * s)
        .curveTo(cx + 40 * s, cy - 40 * s, cx + 50 * s, cy + 4 * s, cx, cy + 38 * s)
        .close();
    a.shaded(P::red(), cy - 40 * s, cy + 38 * s, 5 * s);
    a.rect(cx - 6 * s, cy - 18 * s, 12 * s, 36 * s).fill(P::white());
    a.rect(cx - 18 * s, cy - 6 * s, 36 * s, 12 * s).fill(P::white());
}

void miniWheel(VectorArt& a, double cx, double cy, double s) {
    const Color c[] = {P::red(), P::yellow(), P::blue(), P::green()};
    // Eight wedges of 45 degrees, the first starting at the top. With four colours, wedges i and i
    // + 4 match, so opposite wedges have the same colour.
    for (int i = 0; i < 8; ++i) {
        const double a0 = i * kPi / 4 - kPi / 2, a1 = a0 + kPi / 4;
        a.moveTo(cx, cy)
            .lineTo(cx + std::cos(a0) * 38 * s, cy + std::sin(a0) * 38 * s)
            .lineTo(cx + std::cos(a1) * 38 * s, cy + std::sin(a1) * 38 * s)
            .close();
        a.fill(c[i % 4]);
    }
    a.circle(cx, cy, 38 * s).outline(P::outline(), 5 * s);
    a.circle(cx, cy, 9 * s).fill(P::white()).outline(P::outline(), 4 * s);
    // The small pointer reaches from 50 above the centre to 32, so its tip overlaps the rim at 38.
    a.moveTo(cx - 9 * s, cy - 50 * s).lineTo(cx + 9 * s, cy - 50 * s).lineTo(cx, cy - 32 * s).close();
    a.fill(P::white()).outline(P::outline(), 4 * s);
}

// Changes only the opacity, to 0.9; the colour itself is not shaded.
Color withAlphaShade(Color c) {
    c.a = 0.9f;
    return c;
}

// The arrow points to the upper right. The flame is painted after the head and is slightly
// see-through, so the metal still shows under it; the feathers at the lower left come last.
void fireArrow(VectorArt& a, double cx, double cy, double s) {
    a.moveTo(cx - 34 * s, cy + 34 * s).lineTo(cx + 22 * s, cy - 22 * s).outline(P::wood(), 8 * s);
    a.moveTo(cx + 34 * s, cy - 34 * s)
        .lineTo(cx + 12 * s, cy - 24 * s)
        .lineTo(cx + 24 * s, cy - 12 * s)
        .close();
    a.fill(Color::hex(0xC9CEDB)).outline(P::outline(), 4 * s);
    a.moveTo(cx + 30 * s, cy - 44 * s)
        .curveTo(cx + 50 * s, cy - 20 * s, cx + 36 * s, cy - 4 * s, cx + 18 * s, cy - 8 * s)
        .curveTo(cx + 26 * s, cy - 20 * s, cx + 22 * s, cy - 30 * s, cx + 30 * s, cy - 44 * s)
        .close();
    a.fill(withAlphaShade(P::orange()));
    a.moveTo(cx - 36 * s, cy + 22 * s)
        .lineTo(cx - 22 * s, cy + 36 * s)
        .lineTo(cx - 40 * s, cy + 44 * s)
        .close();
    a.fill(P::red()).outline(P::outline(), 3 * s);
}

// Three level arrows, 22 units apart and centred on cy, as i runs over -1, 0 and 1.
void tripleShot(VectorArt& a, double cx, double cy, double s) {
    for (int i = -1; i <= 1; ++i) {
        const double dy = i * 22 * s;
        a.moveTo(cx - 38 * s, cy + dy).lineTo(cx + 26 * s, cy + dy).outline(P::wood(), 6 * s);
        a.moveTo(cx + 40 * s, cy + dy)
            .lineTo(cx + 24 * s, cy + dy - 9 * s)
            .lineTo(cx + 24 * s, cy + dy + 9 * s)
            .close();
        a.fill(Color::hex(0xC9CEDB)).outline(P::outline(), 3 * s);
    }
}

void check(VectorArt& a, double cx, double cy, double r) {
    a.circle(cx, cy, r).shaded(P::green(), cy - r, cy + r, r * 0.1);
    a.moveTo(cx - r * 0.45, cy).lineTo(cx - r * 0.1, cy + r * 0.35).lineTo(cx + r * 0.5, cy - r * 0.35);
    a.outline(P::white(), r * 0.2);
}

// Chunky numbers drawn as rounded strokes (a segment display): digits and "x" only, which is all the
// wheel prints, so no font is needed to bake it.
void strokeGlyph(cairo_t* cr, char ch, double x, double y, double w, double h) {
    // Left, right, top, middle and bottom of the glyph's cell; all segments run between these
    // lines.
    const double l = x, r = x + w, t = y, m = y + h / 2, b = y + h;
    auto seg = [&](double x0, double y0, double x1, double y1) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
    };
    // The "x" is a lower-case letter: its strokes begin at 0.4 of the height from the top and end
    // on the baseline.
    if (ch == 'x') {
        seg(l, m - h * 0.1, r, b);
        seg(r, m - h * 0.1, l, b);
        return;
    }
    // Other characters add no strokes, yet text() still gives them a cell, so a space prints as a
    // gap.
    if (ch < '0' || ch > '9') return;
    // Segments a b c d e f g of each digit.
    static constexpr const char* kSegments[10] = {"abcdef", "bc",     "abged", "abgcd",   "fgbc",
                                                  "afgcd",  "afgedc", "abc",   "abcdefg", "abcdfg"};
    // Each letter adds one separate line to the current path, and nothing is painted here. For '2'
    // the string "abged" gives the top, upper right, middle, lower left and bottom strokes.
    for (const char* sgm = kSegments[ch - '0']; *sgm; ++sgm) switch (*sgm) {
            case 'a':
                seg(l, t, r, t);
                break;
            case 'b':
                seg(r, t, r, m);
                break;
            case 'c':
                seg(r, m, r, b);
                break;
            case 'd':
                seg(l, b, r, b);
                break;
            case 'e':
                seg(l, m, l, b);
                break;
            case 'f':
                seg(l, t, l, m);
                break;
            case 'g':
                seg(l, m, r, m);
                break;
        }
}

// Centres the string on (cx, cy) from fixed cell widths. For "500" at size 56 the height is 40.3,
// the width 20.2 and the gap 12.9, so the total is 86.3 and the first glyph starts 43.1 to the
// left of cx.
void text(VectorArt& a, double cx, double cy, double size, const char* s, Color c) {
    cairo_t* cr = a.cairo();
    const double h = size * 0.72, w = h * 0.5, gap = h * 0.32;
    int n = 0;
    for (const char* p = s; *p; ++p) ++n;
    const double total = n * w + (n - 1) * gap;
    double x = cx - total / 2;
    // Drops any path left by an earlier shape, which would otherwise be stroked together with the
    // digits.
    cairo_new_path(cr);
    // All glyphs go into one path before any stroke, so the dark border of one glyph cannot cover
    // the coloured line of its neighbour.
    for (const char* p = s; *p; ++p, x += w + gap) strokeGlyph(cr, *p, x, cy - h / 2, w, h);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, P::outline().r, P::outline().g, P::outline().b, 1);
    cairo_set_line_width(cr, h * 0.36);
    // The path must survive this stroke, because the second one follows the same lines at half the
    // width. At a height of 40.3 the strokes are 14.5 and 7.3 wide, which leaves a border of about
    // 3.6 on each side.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_set_line_width(cr, h * 0.18);
    cairo_stroke(cr);
}

// The wheel: slot i is drawn clockwise i × 45° from the top, so turning the wheel by slot i's angle
// (counter-clockwise) brings it under the pointer.
void wheel(VectorArt& a) {
    // The centre is half of the 820-unit picture, and the rim disc of 402 leaves 8 units at the
    // edge.
    const double cx = 410, cy = 410, r = 380;
    a.circle(cx, cy, r + 22).shaded(P::purple(), cy - r, cy + r, 10);
    const std::array<Color, 2> slice = {Color::hex(0xFFF3C4), Color::hex(0xFFB84D)};
    // Entry i belongs with case i of the icon switch below, so a slot's text and icon have to
    // change together. strokeGlyph can draw only digits and "x".
    const char* texts[8] = {"500", "x1", "25", "x3", "75", "x1", "x1", "50"};
    for (int i = 0; i < 8; ++i) {
        // Slot i's centre, measured clockwise from the top (y down in design units).
        const double mid = -kPi / 2 + i * kPi / 4;
        // The wedge covers 22.5 degrees either side of its middle; slot 2 has angle 0 and so
        // points right, a quarter turn clockwise from the top. The outer edge is a straight line
        // whose middle lies only about 351 from the centre, so the purple disc shows between it
        // and the rim.
        a.moveTo(cx, cy)
            .lineTo(cx + std::cos(mid - kPi / 8) * r, cy + std::sin(mid - kPi / 8) * r)
            .lineTo(cx + std::cos(mid + kPi / 8) * r, cy + std::sin(mid + kPi / 8) * r)
            .close();
        a.fill(slice[i % 2]).outline(P::outline(), 6);
        cairo_t* cr = a.cairo();
        // From here the slot is drawn as if it were at the top, with the origin at the wheel's
        // centre and the whole frame turned by i times 45 degrees. The wedge above is drawn before
        // the turn because its points already include the angle.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * kPi / 4);
        // Distances from the centre along the slot's middle: the icon sits at about 258 and the
        // text nearer the hub at about 137.
        const double iy = -r * 0.68, ty = -r * 0.36;
        switch (i) {
            case 0:
            case 2:
            case 4:
            case 7:
                coin(a, 0, iy, 0.9);
                break;
            case 1:
                shield(a, 0, iy, 0.85);
                break;
            case 3:
                healing(a, 0, iy, 0.85);
                break;
            case 5:
                miniWheel(a, 0, iy, 0.85);
                break;
            case 6:
                fireArrow(a, 0, iy, 0.85);
                break;
        }
        text(a, 0, ty, 56, texts[i], P::white());
        // Without this the next slot's move and turn would add to this one's.
        cairo_restore(cr);
    }
    // Studs around the rim.
    for (int i = 0; i < 16; ++i) {
        // Studs come every 22.5 degrees at a distance of 391, the middle of the band between 380
        // and 402, and their two colours alternate.
        const double t = i * kPi / 8;
        a.circle(cx + std::cos(t) * (r + 11), cy + std::sin(t) * (r + 11), 8)
            .fill(i % 2 ? P::white() : P::yellow());
    }
    // Drawn last, so that the ring covers the outer corners of the wedges and their outlines.
    a.circle(cx, cy, r).outline(P::outline(), 10);
}

void pointer(VectorArt& a) {
    a.moveTo(20, 20).lineTo(120, 20).lineTo(70, 150).close();
    a.shaded(P::red(), 20, 150, 8);
    a.circle(70, 50, 16).fill(P::white()).outline(P::outline(), 5);
}

void hub(VectorArt& a) {
    a.circle(90, 90, 80).shaded(P::red(), 10, 170, 9);
    a.gloss(40, 26, 100, 40, 20, 0.5f);
}

// The two forked tails come first because the band, which starts at x 45, has to cover their inner
// ends at 70. The right tail is the left one mirrored, with w - x in place of x. The tails hang 10
// units lower than the band.
void ribbon(VectorArt& a, double w, double h) {
    a.moveTo(10, 30)
        .lineTo(70, 30)
        .lineTo(50, h / 2 + 10)
        .lineTo(70, h - 10)
        .lineTo(10, h - 10)
        .lineTo(30, h / 2 + 10)
        .close();
    a.fill(VectorArt::shade(P::red(), -0.3f)).outline(P::outline(), 7);
    a.moveTo(w - 10, 30)
        .lineTo(w - 70, 30)
        .lineTo(w - 50, h / 2 + 10)
        .lineTo(w - 70, h - 10)
        .lineTo(w - 10, h - 10)
        .lineTo(w - 30, h / 2 + 10)
        .close();
    a.fill(VectorArt::shade(P::red(), -0.3f)).outline(P::outline(), 7);
    a.roundedRect(45, 10, w - 90, h - 30, 22).shaded(P::red(), 10, h - 20, 8);
    a.gloss(70, 18, w - 140, (h - 30) * 0.35, 12, 0.4f);
}

void closeButton(VectorArt& a) {
    a.circle(55, 55, 46).shaded(P::red(), 9, 101, 8);
    a.moveTo(37, 37).lineTo(73, 73).outline(P::white(), 12);
    a.moveTo(73, 37).lineTo(37, 73).outline(P::white(), 12);
}

}  // namespace

// Gives the picture registered under this name, so registerRewardArt has to come first.
eng::SpritePtr rewardSprite(std::string_view name) {
    return eng::Resources::loadSprite(path(name));
}

void registerRewardArt() {
    // The wheel stands for the whole set: once it is registered all the others are taken to be
    // there as well. Screens can therefore each call this, and a picture added to the set belongs
    // below this check.
    if (eng::Resources::hasSprite(path("wheel"))) return;
    const Color paper = Color::hex(0xFFFFFF), paper2 = Color::hex(0xEAF0FB);
    // The size appears twice, once for the sprite and once for the painter, and the two must be
    // changed together. The colours are captured by value because the painter is stored and must
    // not depend on this function's locals.
    reg("panel_spin", 960, 1500, [=](VectorArt& a) { panel(a, 960, 1500, paper, paper2); });
    reg("panel_daily", 1000, 1400, [=](VectorArt& a) { panel(a, 1000, 1400, paper, paper2); });
    reg("panel_achieve", 1000, 1240, [=](VectorArt& a) { panel(a, 1000, 1240, paper, paper2); });
    reg("panel_video", 980, 1100, [=](VectorArt& a) { panel(a, 980, 1100, paper, paper2); });
    reg("panel_result", 640, 560,
        [=](VectorArt& a) { panel(a, 640, 560, Color::hex(0xFFF7D6), Color::hex(0xFFE08A)); });
    reg("panel_notice", 640, 260, [=](VectorArt& a) { panel(a, 640, 260, paper, paper2); });
    reg("ribbon", 720, 150, [](VectorArt& a) { ribbon(a, 720, 150); });
    reg("close", 110, 110, [](VectorArt& a) { closeButton(a); });
    reg("btn_green", 400, 140, [](VectorArt& a) { raisedButton(a, 400, 140, P::green()); });
    reg("btn_grey", 400, 140, [](VectorArt& a) { raisedButton(a, 400, 140, Color::hex(0xB7BCCB)); });
    reg("btn_yellow", 400, 140, [](VectorArt& a) {
        raisedButton(a, 400, 140, P::yellow());
        // The coin is centred at 66 and not at 70, because the button's face spans 8 to 122 and
        // the lip lies below it.
        coin(a, 72, 66, 0.62);
    });
    reg("btn_video", 400, 140, [](VectorArt& a) {
        raisedButton(a, 400, 140, P::orange());
        playBadge(a, 72, 66, 38);
    });
    reg("btn_small_green", 220, 110, [](VectorArt& a) { raisedButton(a, 220, 110, P::green()); });
    reg("btn_small_grey", 220, 110, [](VectorArt& a) { raisedButton(a, 220, 110, Color::hex(0xB7BCCB)); });
    reg("btn_small_video", 220, 110, [](VectorArt& a) {
        raisedButton(a, 220, 110, P::orange());
        // On the 110-unit button the face runs from 8 to 92, so the badge at 51 sits in the middle
        // of it.
        playBadge(a, 48, 51, 28);
    });
    reg("wheel", 820, 820, [](VectorArt& a) { wheel(a); });
    reg("pointer", 140, 170, [](VectorArt& a) { pointer(a); });
    reg("hub", 180, 180, [](VectorArt& a) { hub(a); });
    reg("coin", 100, 100, [](VectorArt& a) { coin(a, 50, 50, 1); });
    // Set at 52 the shield covers 10 to 96 of the box.
    reg("protect", 100, 100, [](VectorArt& a) { shield(a, 50, 52, 1); });
    reg("healing", 100, 100, [](VectorArt& a) { healing(a, 50, 52, 1); });
    // Lowered and slightly shrunk to make room for the pointer on top, which starts 47.5 above the
    // centre and so at 8.5.
    reg("spin", 100, 100, [](VectorArt& a) { miniWheel(a, 50, 56, 0.95); });
    reg("arrowFire", 100, 100, [](VectorArt& a) { fireArrow(a, 50, 50, 1); });
    reg("x3", 100, 100, [](VectorArt& a) { tripleShot(a, 50, 50, 1); });
    reg("check", 100, 100, [](VectorArt& a) { check(a, 50, 50, 44); });
    reg("red_dot", 50, 50, [](VectorArt& a) { a.circle(25, 25, 20).shaded(P::red(), 5, 45, 4); });
    // The title strip is painted over the top of the card's first outline, so the whole outline is
    // drawn a second time after it.
    reg("day_card", 280, 330, [](VectorArt& a) {
        a.roundedRect(8, 8, 264, 314, 24).fillVertical(Color::hex(0xDDF3FF), Color::hex(0xA9DCF7), 8, 322);
        a.outline(P::outline(), 7);
        a.roundedRect(8, 8, 264, 64, 24).fill(P::blue());
        a.roundedRect(8, 8, 264, 314, 24).outline(P::outline(), 7);
    });
    reg("day_card_sunday", 580, 330, [](VectorArt& a) {
        a.roundedRect(8, 8, 564, 314, 24).fillVertical(Color::hex(0xFFE9C2), Color::hex(0xFFC46B), 8, 322);
        a.outline(P::outline(), 7);
        a.roundedRect(8, 8, 564, 64, 24).fill(P::orange());
        a.roundedRect(8, 8, 564, 314, 24).outline(P::outline(), 7);
    });
    // The glow is 20 units larger than the card both ways. When the two are centred, the card's
    // painted edge begins 18 units in, so the ring lies around it.
    reg("day_glow", 300, 350,
        [](VectorArt& a) { a.roundedRect(6, 6, 288, 338, 30).outline(P::yellow(), 12); });
    reg("day_glow_sunday", 600, 350,
        [](VectorArt& a) { a.roundedRect(6, 6, 588, 338, 30).outline(P::yellow(), 12); });
    reg("row", 920, 250, [](VectorArt& a) {
        a.roundedRect(6, 6, 908, 238, 24).fillVertical(Color::hex(0xF6F9FF), Color::hex(0xDDE7F7), 6, 244);
        a.outline(P::outline(), 6);
    });
    reg("bar_back", 450, 40, [](VectorArt& a) {
        a.roundedRect(4, 4, 442, 32, 14).fill(Color::hex(0x3A3F63)).outline(P::outline(), 5);
    });
    // The shape touches both ends of the picture and has no outline, so a fill fraction matches
    // the visible length: 0.5 shows 217 of the 434 units.
    reg("bar_fill", 434, 28,
        [](VectorArt& a) { a.roundedRect(0, 0, 434, 28, 12).shaded(P::green(), 0, 28, 0); });
    reg("marker", 24, 48, [](VectorArt& a) {
        a.moveTo(12, 4).lineTo(20, 24).lineTo(12, 44).lineTo(4, 24).close();
        a.fill(P::yellow()).outline(P::outline(), 3);
    });
    reg("tab", 150, 150, [](VectorArt& a) {
        a.circle(75, 75, 64).shaded(P::teal(), 11, 139, 7);
        a.gloss(35, 20, 80, 34, 16, 0.4f);
    });
    reg("gift_box", 160, 160, [](VectorArt& a) {
        a.roundedRect(20, 60, 120, 84, 10).shaded(P::pink(), 60, 144, 6);
        a.roundedRect(12, 40, 136, 30, 8).shaded(P::red(), 40, 70, 6);
        a.rect(70, 40, 20, 104).fill(P::yellow());
        a.ellipse(60, 32, 22, 14).fill(P::yellow()).outline(P::outline(), 4);
        a.ellipse(100, 32, 22, 14).fill(P::yellow()).outline(P::outline(), 4);
    });
    reg("needle", 80, 100, [](VectorArt& a) {
        a.moveTo(10, 10).lineTo(70, 10).lineTo(40, 90).close();
        a.shaded(P::red(), 10, 90, 6);
    });
    reg("star_glow", 170, 120, [](VectorArt& a) {
        a.roundedRect(6, 6, 158, 108, 20).fill(Color(1, 1, 0.6f, 0.55f)).outline(P::yellow(), 8);
    });
    // Four blocks of 168 with a step of 176, which leaves 8 units between neighbours.
    reg("segments", 720, 130, [](VectorArt& a) {
        const Color c[] = {P::teal(), P::blue(), P::purple(), P::orange()};
        for (int i = 0; i < 4; ++i) {
            a.roundedRect(8 + i * 176, 8, 168, 114, 18).shaded(c[i], 8, 122, 6);
        }
    });
    // Twelve rays, one every 30 degrees. Each is about 12.9 degrees wide, so the gaps are somewhat
    // wider than the rays, and the low opacity lets the background show through.
    reg("shine", 600, 600, [](VectorArt& a) {
        for (int i = 0; i < 12; ++i) {
            const double t0 = i * kPi / 6, t1 = t0 + kPi / 14;
            a.moveTo(300, 300)
                .lineTo(300 + std::cos(t0) * 300, 300 + std::sin(t0) * 300)
                .lineTo(300 + std::cos(t1) * 300, 300 + std::sin(t1) * 300)
                .close();
            a.fill(Color(1, 0.95f, 0.6f, 0.45f));
        }
    });
}

}  // namespace content
