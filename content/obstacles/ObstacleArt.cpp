/*
 * Draws the obstacle and gift pictures as vector shapes and registers them as sprites. infos()
 * lists one row per picture with its name, size, pivot and painter, and registerObstacleArt turns
 * the rows into sprites. Painters work in the same units as the row's size, with (0, 0) at its
 * pivot and y pointing up, so a drawing that outgrows its box needs a larger row. Within a painter
 * later shapes cover earlier ones, so the order of the calls is the order of the layers.
 */
#include "content/obstacles/ObstacleArt.h"

#include <array>
#include <cmath>
#include <functional>

#include "content/art/ArtShapes.h"
#include "engine/core/Resources.h"

namespace content {

using namespace art;

namespace {

constexpr double kTau = 6.283185307179586;
constexpr Vec2 kCentre{0.5f, 0.5f};

// Plank: 1.6 × 0.24, centred on its hinge.
constexpr double kPlankW = 1.6, kPlankH = 0.24;

void plank(VectorArt& a) {
    const Color w = P::wood();
    a.roundedRect(-kPlankW / 2, -kPlankH / 2, kPlankW, kPlankH, 0.06)
        .shaded(w, kPlankH / 2, -kPlankH / 2, 0.03);
    // Grain: long soft lines and a knot.
    const Color grain = VectorArt::shade(w, -0.25f);
    a.moveTo(-0.7, 0.03).curveTo(-0.3, 0.06, 0.1, 0.0, 0.68, 0.04).outline(withAlpha(grain, 0.7f), 0.012);
    a.moveTo(-0.72, -0.05).curveTo(-0.2, -0.02, 0.3, -0.07, 0.7, -0.04).outline(withAlpha(grain, 0.6f), 0.01);
    a.ellipse(0.34, -0.005, 0.05, 0.028).outline(withAlpha(grain, 0.8f), 0.012);
    a.gloss(-0.72, 0.04, 1.44, 0.05, 0.025, 0.35f);
    // Nails at both ends and the hinge pin in the middle.
    for (double x : {-0.66, 0.66})
        a.circle(x, 0, 0.028).fill(Color::hex(0xB8C0CC)).outline(P::outline(), 0.012);
    a.circle(0, 0, 0.05).fill(Color::hex(0x8A94A6)).outline(P::outline(), 0.016);
    a.circle(-0.012, 0.014, 0.016).fill(Color(1, 1, 1, 0.8f));
}

// Rope: hangs 2.6 down from its hook at (0, 0), a sandbag weight at the bottom (0.7 × 3.0 box).
constexpr double kRopeLength = 2.45;

void rope(VectorArt& a) {
    const Color fibre = Color::hex(0xE2B66E), dark = VectorArt::shade(fibre, -0.3f);
    // The hook.
    a.circle(0, -0.02, 0.07).outline(P::outline(), 0.05);
    a.circle(0, -0.02, 0.07).outline(Color::hex(0xB8C0CC), 0.025);
    // The twisted rope: a thick outlined band with diagonal twists.
    a.roundedRect(-0.045, -kRopeLength, 0.09, kRopeLength - 0.07, 0.04)
        .fill(fibre)
        .outline(P::outline(), 0.022);
    // The twists run from y -0.14 down to about -2.39, 26 strokes 0.09 apart. Ending at 0.04 on
    // either side, they stay within the rope's half-width of 0.045.
    for (double y = -0.14; y > -kRopeLength + 0.05; y -= 0.09)
        a.moveTo(-0.04, y).lineTo(0.04, y + 0.05).outline(dark, 0.014);
    // The sandbag: a rounded sack tied at its neck.
    const double top = -kRopeLength + 0.02;
    const Color sack = Color::hex(0xB07A45);
    // The outline starts at the neck, at y -2.43, and is mirrored about x = 0. The curves do not
    // reach their control points at ±0.3: the sides bulge to about 0.25.
    a.moveTo(-0.06, top)
        .curveTo(-0.3, top - 0.1, -0.3, top - 0.48, -0.16, top - 0.52)
        .lineTo(0.16, top - 0.52)
        .curveTo(0.3, top - 0.48, 0.3, top - 0.1, 0.06, top)
        .close()
        .shaded(sack, top, top - 0.52, 0.026);
    a.moveTo(-0.12, top - 0.18)
        .curveTo(-0.05, top - 0.22, 0.05, top - 0.22, 0.12, top - 0.18)
        .outline(withAlpha(VectorArt::shade(sack, -0.3f), 0.8f), 0.014);
    // Painted after the rope and the sack so that the band, from -2.47 to -2.41, hides both the
    // rope's end at -2.45 and the sack's neck at -2.43.
    a.roundedRect(-0.08, top - 0.04, 0.16, 0.06, 0.02).fill(dark).outline(P::outline(), 0.014);
    a.gloss(-0.18, top - 0.12, 0.12, 0.14, 0.05, 0.35f);
}

// The beam stub the rope hangs from: 0.56 × 0.18, its hook point at (0, 0) on its underside.
void ropeAnchor(VectorArt& a) {
    // The beam's underside lies on y = 0, so an anchor and a rope placed at the same point meet at
    // the hook.
    a.roundedRect(-0.26, 0.0, 0.52, 0.16, 0.04).shaded(P::wood(), 0.16, 0.0, 0.024);
    a.gloss(-0.22, 0.1, 0.44, 0.035, 0.015, 0.35f);
    for (double x : {-0.17, 0.17})
        a.circle(x, 0.08, 0.022).fill(Color::hex(0xB8C0CC)).outline(P::outline(), 0.01);
}

// Saw blade: radius 0.42, teeth round the rim; variants differ in steel and hub.
void saw(VectorArt& a, Color steel, Color hub) {
    constexpr int kTeeth = 14;
    constexpr double r = 0.42, tooth = 0.1;
    // The path starts on the rim at angle 0, and each pass adds one tooth: out to radius 0.52 at
    // 60% of its sector, then back to the rim where the next begins. With 14 teeth a sector is
    // about 25.7°, so the first tip is at 15.4° and the teeth lean. The last tooth ends where the
    // path started.
    a.moveTo(r, 0);
    for (int i = 0; i < kTeeth; ++i) {
        const double t0 = kTau * i / kTeeth, t1 = kTau * (i + 0.6) / kTeeth, t2 = kTau * (i + 1) / kTeeth;
        a.lineTo(std::cos(t1) * (r + tooth), std::sin(t1) * (r + tooth));
        a.lineTo(std::cos(t2) * r, std::sin(t2) * r);
        (void)t0;
    }
    a.close()
        .fillRadial(VectorArt::shade(steel, 0.45f), steel, -0.1, 0.12, r + tooth)
        .outline(P::outline(), 0.028);
    a.circle(0, 0, r - 0.08).outline(withAlpha(VectorArt::shade(steel, -0.25f), 0.8f), 0.016);
    // Cut-outs that show the turn.
    for (int i = 0; i < 3; ++i) {
        const double t = kTau * i / 3 + 0.4;
        a.circle(std::cos(t) * 0.2, std::sin(t) * 0.2, 0.055)
            .fill(Color::hex(0x5B6578))
            .outline(P::outline(), 0.014);
    }
    a.circle(0, 0, 0.1).shaded(hub, 0.1, -0.1, 0.02);
    a.circle(0, 0, 0.035).fill(P::outline());
    a.moveTo(-0.3, 0.18).curveTo(-0.2, 0.3, -0.05, 0.34, 0.1, 0.33).outline(Color(1, 1, 1, 0.65f), 0.03);
}

// Break-up bursts, 1.6 × 1.0: wood splinters, rope fibres, saw sparks.
void splinters(VectorArt& a, Color c, int pieces, double len, double width) {
    glow(a, {0, 0}, 0.45, withAlpha(VectorArt::shade(c, 0.5f), 0.45f));
    for (int i = 0; i < pieces; ++i) {
        // The scatter is computed from i, not drawn at random, so the picture comes out the same
        // on each run. For i = 3 of 10 pieces with len 0.5, there is no angle offset, r0 is 0.17
        // and the length factor is 0.7 + 0.3 × 1/4 = 0.775, so the piece runs from 0.17 to about
        // 0.56.
        const double t = kTau * i / pieces + 0.25 * (i % 3);
        const double r0 = 0.12 + 0.05 * (i % 2), r1 = r0 + len * (0.7 + 0.3 * ((i * 7) % 5) / 4.0);
        // Flattening the sines to 0.6 fits the burst into its wide box: at len 0.55, the longest
        // used, a piece reaches at most 0.72 sideways and about 0.43 up.
        const double c0 = std::cos(t), s0 = std::sin(t) * 0.6;
        a.moveTo(c0 * r0, s0 * r0).lineTo(c0 * r1, s0 * r1).outline(P::outline(), width + 0.024);
        a.moveTo(c0 * r0, s0 * r0).lineTo(c0 * r1, s0 * r1).outline(c, width);
    }
}

void impackWood(VectorArt& a) {
    splinters(a, P::wood(), 10, 0.5, 0.05);
}
void impackRope(VectorArt& a) {
    splinters(a, Color::hex(0xE2B66E), 12, 0.4, 0.03);
    for (int i = 0; i < 5; ++i) {
        const double t = kTau * i / 5 + 0.5;
        a.circle(std::cos(t) * 0.42, std::sin(t) * 0.28, 0.07).fill(Color::hex(0xF5E6C8, 0.8f));
    }
}
void impackSaw(VectorArt& a) {
    splinters(a, P::yellow(), 12, 0.55, 0.035);
    star(a, {0, 0}, 0.3, 0.12, 8, 90).fill(Color(1, 1, 1, 0.9f));
}

// Gift boxes, 0.62 × 0.62: a wrapped box in the power-up's colour with its sign on a white badge.
void giftBox(VectorArt& a, Color box, const std::function<void(VectorArt&)>& sign) {
    const Color ribbon = P::yellow();
    a.roundedRect(-0.24, -0.27, 0.48, 0.36, 0.05).shaded(box, 0.09, -0.27, 0.024);
    a.roundedRect(-0.27, 0.06, 0.54, 0.12, 0.04).shaded(VectorArt::shade(box, 0.15f), 0.18, 0.06, 0.024);
    // The ribbon crosses both box and lid, so it is painted after them, and it stops 0.01 short of
    // their outer edges.
    a.rect(-0.04, -0.26, 0.08, 0.43).fill(ribbon);
    a.rect(-0.04, -0.26, 0.08, 0.43).outline(withAlpha(P::outline(), 0.5f), 0.01);
    // The bow on top.
    a.ellipse(-0.09, 0.23, 0.09, 0.055).shaded(ribbon, 0.28, 0.17, 0.02);
    a.ellipse(0.09, 0.23, 0.09, 0.055).shaded(ribbon, 0.28, 0.17, 0.02);
    a.circle(0, 0.2, 0.035).fill(VectorArt::shade(ribbon, -0.15f)).outline(P::outline(), 0.016);
    a.gloss(-0.21, 0.1, 0.14, 0.05, 0.02, 0.45f);
    // The badge.
    a.circle(0.13, -0.12, 0.13).fill(Color::hex(0xFFFFFF)).outline(P::outline(), 0.02);
    // A named local, so that it stays in force until giftBox returns: sign then draws with (0, 0)
    // at the badge's centre and has to keep within the badge's radius of 0.13.
    Turn at(a, {0.13f, -0.12f}, 0);
    sign(a);
}

void heart(VectorArt& a) {
    a.moveTo(0, -0.075)
        .curveTo(-0.11, 0.0, -0.09, 0.09, -0.04, 0.08)
        .curveTo(-0.015, 0.075, 0, 0.05, 0, 0.04)
        .curveTo(0, 0.05, 0.015, 0.075, 0.04, 0.08)
        .curveTo(0.09, 0.09, 0.11, 0.0, 0, -0.075)
        .close()
        .shaded(P::red(), 0.08, -0.075, 0.012);
}
void fireSign(VectorArt& a) {
    flame(a, {0, -0.08f}, 0.13, 0.17).shaded(P::orange(), 0.09, -0.08, 0.012);
    flame(a, {0, -0.07f}, 0.06, 0.09).fill(P::yellow());
}
void shieldSign(VectorArt& a) {
    a.moveTo(0, 0.085)
        .lineTo(0.075, 0.06)
        .curveTo(0.075, -0.02, 0.04, -0.06, 0, -0.085)
        .curveTo(-0.04, -0.06, -0.075, -0.02, -0.075, 0.06)
        .close()
        .shaded(P::blue(), 0.085, -0.085, 0.012);
    a.moveTo(0, 0.06).lineTo(0, -0.055).outline(Color(1, 1, 1, 0.8f), 0.012);
}
void tripleSign(VectorArt& a) {
    for (int i = -1; i <= 1; ++i) {
        // Three arrows fan out at -28, 0 and 28 degrees around a shared point 0.07 below the
        // badge's centre. Each Turn ends with its pass of the loop, so the angles do not add up.
        Turn t(a, {0, -0.07f}, i * 28.0);
        a.moveTo(0, -0.0).lineTo(0, 0.13).outline(P::outline(), 0.022);
        polygon(a, {{-0.03f, 0.1f}, {0.f, 0.155f}, {0.03f, 0.1f}})
            .fill(P::purple())
            .outline(P::outline(), 0.008);
    }
}

void giftGlow(VectorArt& a) {
    // Soft rays behind the gift (0.5 radius), turned slowly by the scene.
    glow(a, {0, 0}, 0.5, Color::hex(0xFFF3B0, 0.6f));
    star(a, {0, 0}, 0.5, 0.12, 10, 90).fill(Color::hex(0xFFFFFF, 0.35f));
}

struct Info {
    std::string name;
    Vec2 size, pivot;
    std::function<void(VectorArt&)> paint;
};

std::vector<Info> infos() {
    std::vector<Info> list{
        {"plank", {1.7f, 0.34f}, kCentre, plank},
        {"rope", {0.7f, 3.1f}, {0.5f, 0.97f}, rope},
        {"rope_anchor", {0.6f, 0.22f}, {0.5f, 0.1f}, ropeAnchor},
        {"impack_wood", {1.6f, 1.0f}, kCentre, impackWood},
        {"impack_rope", {1.6f, 1.0f}, kCentre, impackRope},
        {"impack_saw", {1.6f, 1.0f}, kCentre, impackSaw},
        {"gift_glow", {1.05f, 1.05f}, kCentre, giftGlow},
    };
    const std::array<std::pair<Color, Color>, kSawPictures> saws{{
        {Color::hex(0xC9D2DE), P::red()},
        {Color::hex(0xB9C6D8), P::blue()},
        {Color::hex(0xE6D59A), P::orange()},
    }};
    for (int i = 0; i < kSawPictures; ++i) {
        // Copied out of the table and captured by value, because the painters run after infos()
        // has returned and its local tables are gone.
        const Color steel = saws[static_cast<size_t>(i)].first, hub = saws[static_cast<size_t>(i)].second;
        list.push_back(
            {sawSpriteName(i), {1.1f, 1.1f}, kCentre, [steel, hub](VectorArt& a) { saw(a, steel, hub); }});
    }
    // The row number is the gift's id, with gift_0 the green box with the heart; reordering the
    // rows changes which box an id shows.
    const std::array<std::pair<Color, std::function<void(VectorArt&)>>, 4> gifts{{
        {P::green(), heart},
        {P::red(), fireSign},
        {P::teal(), shieldSign},
        {P::purple(), tripleSign},
    }};
    for (int id = 0; id < 4; ++id) {
        const Color box = gifts[static_cast<size_t>(id)].first;
        std::function<void(VectorArt&)> sign = gifts[static_cast<size_t>(id)].second;
        list.push_back({giftSpriteName(id), {0.62f, 0.62f}, kCentre, [box, sign](VectorArt& a) {
                            giftBox(a, box, sign);
                        }});
    }
    return list;
}

}  // namespace

// Lookups have to build their path here too, with the names from sawSpriteName and giftSpriteName,
// to match what registerObstacleArt stored.
std::string obstacleSpritePath(std::string_view name) {
    return "Obstacles/Spr/" + std::string(name);
}

std::string sawSpriteName(int i) {
    return "saw_" + std::to_string(i);
}

std::string giftSpriteName(int id) {
    return "gift_" + std::to_string(id);
}

void registerObstacleArt() {
    // The list returned by infos() lives until the loop ends, so its painters can be moved out
    // rather than copied.
    for (Info& info : infos())
        eng::Resources::registerSprite(obstacleSpritePath(info.name),
                                       unitSprite(info.name, info.size, info.pivot, std::move(info.paint)));
}

}  // namespace content
