/*
 * Builds the sprites of the bows, their arrows and the burning-arrow overlay from a table of
 * styles, one row per bow id. Registration walks the ids and hands each row to two painters, which
 * map bow units onto the sprite's design box and then draw from back to front. What lies on the
 * stave is placed by one parameter s along a shared curve, so ornaments follow the stave's bend
 * and taper. Limb ornaments are written for the upper half only and drawn a second time with y
 * flipped. The table is built on first use and stays constant afterwards, so colour lookups work
 * before the sprites are registered.
 */
#include "content/art/BowArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/art/ArtShapes.h"
#include "engine/core/Resources.h"

namespace content {

using namespace art;

namespace {

// Each value needs a case in drawTipHalf, whose switch has no default: a value without one would
// leave the stave bare at both ends. Wing is drawn in two parts, feathers behind the stave and a
// knob on top of it.
enum class Tip { Knob, Cap, Curl, Blade, Crystal, Flame, Wing, Horn, Orb, Spike };
enum class Deco { None, Bands, Nodes, Rivets, Scales, Stars, Leaves, Zigzag, Knuckles, Runes };
// drawHead's cases only lay down a path, and one shared fill and outline follows the switch, so a
// new shape needs its own case there.
enum class Head { Leaf, Bodkin, Broad, Barbed, Crystal, Flame };

// Stands for "no such part": the drawing code tests the alpha of `gem` and `glow` instead of
// keeping separate flags.
constexpr Color kNone = Color::clear();

// One row per bow, cheapest first: each tier adds material, ornament and finally light.
struct BowStyle {
    // The first six fields, from `stave` to `deco`, are filled by position in the table's rows, so
    // changing their order here silently changes what each row means.
    Color stave, grip, accent;
    float thick;  // stave width at the grip
    Tip tip;
    Deco deco;
    // Also colours the Orb tip, which falls back to `accent` without a gem, and the rubies on the
    // limbs of a crowned bow.
    Color gem = kNone;   // a stone set in the grip
    Color glow = kNone;  // an aura round the stave
    bool moon = false;   // a crescent on the grip
    // Adds the crown and the limb rubies, and enlarges the grip stone. The rubies are filled with
    // `gem`, so a crowned row has to set that too.
    bool crown = false;
    // The matching arrow.
    Color shaft = P::wood();
    Color head = Color::hex(0xC0C8D8);
    Head headShape = Head::Leaf;
    Color fletch = P::red();
};

Color hx(unsigned rgb, float a = 1) {
    return Color::hex(rgb, a);
}

// A static local filled by a lambda that runs once, on the first call. The index is the bow id
// used in sprite paths, so moving a row changes the look of an existing id. The array's size comes
// from kBowCount: raising that without adding a row leaves a value-initialised style with zero
// thickness.
const std::array<BowStyle, kBowCount>& bowStyles() {
    static const std::array<BowStyle, kBowCount> styles = [] {
        std::array<BowStyle, kBowCount> s{};
        // Plain wood, hunting, bamboo, short and long bows.
        s[0] = {hx(0xC9823B), hx(0x6B3F1F), hx(0xE8C07A), 0.25f, Tip::Knob, Deco::None};
        s[0].fletch = hx(0xF2F2F2);
        s[1] = {hx(0x8B5A2B), hx(0x3E6B3A), hx(0x5FA052), 0.25f, Tip::Cap, Deco::Bands};
        s[1].fletch = hx(0x5FA052);
        s[2] = {hx(0xC4CF5A), hx(0x6F7D2A), hx(0x55701A), 0.23f, Tip::Knob, Deco::Nodes};
        s[2].shaft = hx(0xC4CF5A);
        s[2].fletch = hx(0xFFD23F);
        s[3] = {hx(0xA0452C), hx(0x2F2A4A), hx(0xF2C14E), 0.25f, Tip::Curl, Deco::Bands};
        s[3].fletch = hx(0xF2C14E);
        s[4] = {hx(0x6E4424), hx(0xEDE6D6), hx(0xF2434B), 0.30f, Tip::Cap, Deco::Bands};
        s[4].shaft = hx(0x8E5A2E);
        s[4].headShape = Head::Bodkin;
        s[4].fletch = hx(0xF2434B);
        // Metal and bone.
        s[5] = {hx(0x8C96A8), hx(0x3A3F55), hx(0xD7DDEA), 0.26f, Tip::Blade, Deco::Rivets};
        s[5].shaft = hx(0x6C7488);
        s[5].headShape = Head::Broad;
        s[5].fletch = hx(0x3A3F55);
        s[6] = {hx(0xC0803A), hx(0x2E7D6E), hx(0x4FC3A1), 0.26f, Tip::Curl, Deco::Rivets};
        s[6].shaft = hx(0x9A6A36);
        s[6].head = hx(0xD89A4A);
        s[6].fletch = hx(0x4FC3A1);
        s[7] = {hx(0xEDE3C8), hx(0x7A2E2E), hx(0xC24040), 0.26f, Tip::Spike, Deco::Knuckles};
        s[7].shaft = hx(0xE6D9B8);
        s[7].head = hx(0xF4EEDC);
        s[7].headShape = Head::Barbed;
        s[7].fletch = hx(0x7A2E2E);
        // Elements: wind, frost, flame, thunder.
        s[8] = {hx(0x5FD3B8), hx(0x1E6F8C), hx(0xE6FFF8), 0.25f, Tip::Wing, Deco::Leaves};
        s[8].glow = hx(0x9FF5E0, 0.35f);
        s[8].shaft = hx(0x3FA890);
        s[8].fletch = hx(0xE6FFF8);
        s[9] = {hx(0x9FE3FF), hx(0x2D5FA8), hx(0xFFFFFF), 0.26f, Tip::Crystal, Deco::Stars};
        s[9].glow = hx(0xBFEFFF, 0.4f);
        s[9].shaft = hx(0x7CC8F0);
        s[9].head = hx(0xDFF7FF);
        s[9].headShape = Head::Crystal;
        s[9].fletch = hx(0xFFFFFF);
        s[10] = {hx(0xE8452C), hx(0x5A1E1E), hx(0xFFB627), 0.28f, Tip::Flame, Deco::Runes};
        s[10].glow = hx(0xFF8A1F, 0.4f);
        s[10].shaft = hx(0x8A2A1A);
        s[10].head = hx(0xFFB627);
        s[10].headShape = Head::Flame;
        s[10].fletch = hx(0xFFB627);
        s[11] = {hx(0x7A4FE0), hx(0x2B2060), hx(0xFFE14D), 0.28f, Tip::Blade, Deco::Zigzag};
        s[11].glow = hx(0xB58CFF, 0.4f);
        s[11].shaft = hx(0x4A3090);
        s[11].head = hx(0xFFE14D);
        s[11].headShape = Head::Bodkin;
        s[11].fletch = hx(0xFFE14D);
        // Precious: silver moon, golden wing, jade, shadow.
        s[12] = {hx(0xD8DEEA), hx(0x3A4A7A), hx(0x9FB8FF), 0.26f, Tip::Curl, Deco::Stars};
        s[12].moon = true;
        s[12].glow = hx(0xCFDBFF, 0.35f);
        s[12].shaft = hx(0xAAB4C8);
        s[12].head = hx(0xEEF2FF);
        s[12].fletch = hx(0x9FB8FF);
        s[13] = {hx(0xF5C542), hx(0x8A5A1A), hx(0xFFF2B0), 0.28f, Tip::Wing, Deco::Bands};
        s[13].gem = hx(0xF2434B);
        s[13].glow = hx(0xFFE58A, 0.35f);
        s[13].shaft = hx(0xD9A531);
        s[13].head = hx(0xFFE58A);
        s[13].headShape = Head::Broad;
        s[13].fletch = hx(0xFFF6D0);
        s[14] = {hx(0x3CC48A), hx(0x1F5E44), hx(0xB8F5D8), 0.28f, Tip::Orb, Deco::Runes};
        s[14].gem = hx(0x2EE59D);
        s[14].glow = hx(0x7CF5C0, 0.35f);
        s[14].shaft = hx(0x2A9A6A);
        s[14].head = hx(0xB8F5D8);
        s[14].headShape = Head::Crystal;
        s[14].fletch = hx(0x1F5E44);
        s[15] = {hx(0x4B3470), hx(0x1A1230), hx(0xC070FF), 0.29f, Tip::Spike, Deco::Runes};
        s[15].gem = hx(0xC070FF);
        s[15].glow = hx(0x9040E0, 0.45f);
        s[15].shaft = hx(0x2E2048);
        s[15].head = hx(0xC070FF);
        s[15].headShape = Head::Barbed;
        s[15].fletch = hx(0x6A3AA8);
        // Legendary beasts and skies.
        s[16] = {hx(0xFF6A2C), hx(0x8A1E1E), hx(0xFFD23F), 0.29f, Tip::Wing, Deco::Runes};
        s[16].gem = hx(0xFFB627);
        s[16].glow = hx(0xFF8A1F, 0.5f);
        s[16].shaft = hx(0xC8401E);
        s[16].head = hx(0xFFD23F);
        s[16].headShape = Head::Flame;
        s[16].fletch = hx(0xFFD23F);
        s[17] = {hx(0x2E8B57), hx(0x5A2020), hx(0xE23A3A), 0.30f, Tip::Horn, Deco::Scales};
        s[17].gem = hx(0xE23A3A);
        s[17].glow = hx(0x6AE08A, 0.3f);
        s[17].shaft = hx(0x1F6A40);
        s[17].head = hx(0xEDE3C8);
        s[17].headShape = Head::Barbed;
        s[17].fletch = hx(0xE23A3A);
        s[18] = {hx(0x2B3A8C), hx(0x141B4A), hx(0xFFE680), 0.29f, Tip::Orb, Deco::Stars};
        s[18].gem = hx(0x6FA8FF);
        s[18].glow = hx(0x6F8CFF, 0.5f);
        s[18].shaft = hx(0x1E2A6A);
        s[18].head = hx(0xFFE680);
        s[18].headShape = Head::Crystal;
        s[18].fletch = hx(0xFFE680);
        s[19] = {hx(0x9E1B32), hx(0x2A0A12), hx(0xFF4D6A), 0.29f, Tip::Blade, Deco::Runes};
        s[19].moon = true;
        s[19].glow = hx(0xFF3050, 0.45f);
        s[19].shaft = hx(0x5A0E1C);
        s[19].head = hx(0xFF4D6A);
        s[19].headShape = Head::Barbed;
        s[19].fletch = hx(0x2A0A12);
        s[20] = {hx(0xB07A34), hx(0x4A7A2A), hx(0x9CFF7A), 0.30f, Tip::Curl, Deco::Leaves};
        s[20].gem = hx(0x9CFF7A);
        s[20].glow = hx(0xB8FF8A, 0.5f);
        s[20].shaft = hx(0x8A5A26);
        s[20].head = hx(0xC8FFB0);
        s[20].headShape = Head::Leaf;
        s[20].fletch = hx(0x5FD35F);
        s[21] = {hx(0x5AB4FF), hx(0xF4F8FF), hx(0xFFFFFF), 0.30f, Tip::Wing, Deco::Stars};
        s[21].gem = hx(0x7FE0FF);
        s[21].glow = hx(0xA8DCFF, 0.55f);
        s[21].shaft = hx(0x3A8AE0);
        s[21].head = hx(0xF4F8FF);
        s[21].headShape = Head::Crystal;
        s[21].fletch = hx(0xFFFFFF);
        s[22] = {hx(0xFFF4D6), hx(0xC9971C), hx(0xFFC21F), 0.32f, Tip::Blade, Deco::Zigzag};
        s[22].gem = hx(0xFFD23F);
        s[22].glow = hx(0xFFE066, 0.6f);
        s[22].shaft = hx(0xE8D6A0);
        s[22].head = hx(0xFFD23F);
        s[22].headShape = Head::Bodkin;
        s[22].fletch = hx(0xFFC21F);
        s[23] = {hx(0xFFC83A), hx(0x8E1B2B), hx(0xFF3B5C), 0.33f, Tip::Wing, Deco::Bands};
        s[23].gem = hx(0xFF3B5C);
        s[23].glow = hx(0xFFD86A, 0.65f);
        s[23].crown = true;
        s[23].shaft = hx(0xE0A82A);
        s[23].head = hx(0xFFF2B0);
        s[23].headShape = Head::Broad;
        s[23].fletch = hx(0xFF3B5C);
        return s;
    }();
    return styles;
}

// Clamps while the id is still signed, because a negative id cast to size_t would become a huge
// index. So -1 gives row 0 and 99 gives row 23.
const BowStyle& styleOf(int id) {
    return bowStyles()[static_cast<size_t>(std::clamp(id, 0, kBowCount - 1))];
}

// The ends of the string, which are also the ends of the stave. The 0.35 in staveAt and the 0.7 in
// staveNormal go with kStringX: changing it alone would shift the grip away from x = 0. The design
// box ends at y = ±1.5, so tip ornaments have only 0.15 above kTipY.
constexpr double kStringX = -0.35, kTipY = 1.35;
constexpr double kLine = 0.05;  // outline width in bow units

// The stave's centre line and its width, s running from the lower tip (-1) to the upper (+1).
Vec2 staveAt(double s) {
    // A parabola, x = -0.35 s²: s = 0 gives the grip at (0, 0), s = 0.5 gives (-0.0875, 0.675) and
    // s = 1 gives the nock at (-0.35, 1.35).
    return {static_cast<float>(kStringX + 0.35 * (1 - s * s)), static_cast<float>(kTipY * s)};
}
Vec2 staveNormal(double s) {
    // The derivative of staveAt by s, turned a quarter clockwise on the next line. Its y part is a
    // constant 1.35, so the vector is never zero and the normal's x stays positive all along the
    // stave: (1, 0) at the grip, about (0.89, 0.46) at the upper tip.
    Vec2 t{static_cast<float>(-0.7 * s), static_cast<float>(kTipY)};
    return Vec2{t.y, -t.x}.normalized();  // points to +x, the belly
}
double staveHalf(const BowStyle& b, double s) {
    // Half the width, tapering to half its grip value at both tips. With `thick` 0.30 it is 0.15
    // at s = 0, 0.131 at s = 0.5 and 0.075 at s = 1.
    return b.thick / 2 * (1 - 0.5 * s * s);
}

// A short band across the stave at s.
void across(VectorArt& a, const BowStyle& b, double s, double extra, Color c, double width) {
    // `extra` makes the band overhang both edges of the stave, while `width` is measured along it.
    // The dark stroke goes first and is 0.04 wider, so a 0.06 band keeps a 0.02 rim on each long
    // side.
    Vec2 p = staveAt(s), n = staveNormal(s) * static_cast<float>(staveHalf(b, s) + extra);
    a.moveTo(p.x - n.x, p.y - n.y).lineTo(p.x + n.x, p.y + n.y).outline(P::outline(), width + 0.04);
    a.moveTo(p.x - n.x, p.y - n.y).lineTo(p.x + n.x, p.y + n.y).outline(c, width);
}

// Builds the outline as one closed loop: up the belly side from the lower tip to the upper, then
// back down the other side. The second loop must run backwards, or the edges would cross and the
// shape would fold over itself. Both loops include their end points, giving 49 points a side and
// the 98 reserved.
void drawStave(VectorArt& a, const BowStyle& b) {
    constexpr int kSteps = 48;
    std::vector<Vec2> pts;
    pts.reserve(kSteps * 2 + 2);
    for (int i = 0; i <= kSteps; ++i) {
        double s = -1 + 2.0 * i / kSteps;
        pts.push_back(staveAt(s) + staveNormal(s) * static_cast<float>(staveHalf(b, s)));
    }
    for (int i = kSteps; i >= 0; --i) {
        double s = -1 + 2.0 * i / kSteps;
        pts.push_back(staveAt(s) - staveNormal(s) * static_cast<float>(staveHalf(b, s)));
    }
    polygon(a, pts).shaded(b.stave, kTipY, -kTipY, kLine);
    // A highlight running down the belly.
    std::vector<Vec2> shine;
    // Skipping four steps at each end keeps the highlight between s = -0.83 and 0.83, clear of the
    // narrow tips. It lies 45% of the way from the centre line to the belly edge.
    for (int i = 4; i <= kSteps - 4; ++i) {
        double s = -1 + 2.0 * i / kSteps;
        shine.push_back(staveAt(s) + staveNormal(s) * static_cast<float>(staveHalf(b, s) * 0.45));
    }
    polyline(a, shine).outline(Color(1, 1, 1, 0.4f), b.thick * 0.18);
}

void drawGlow(VectorArt& a, const BowStyle& b) {
    // Bows without an aura have zero alpha here and skip the strokes.
    if (b.glow.a <= 0) return;
    std::vector<Vec2> line;
    for (int i = 0; i <= 32; ++i) line.push_back(staveAt(-1 + 2.0 * i / 32));
    // Three strokes over the same line, widest first, so the aura is faint at its rim and builds
    // up where they overlap. A glow alpha of 0.4 gives each stroke 0.18, which blends to about
    // 0.45 where all three lie on top of each other.
    for (double w : {0.5, 0.36, 0.24}) polyline(a, line).outline(withAlpha(b.glow, b.glow.a * 0.45f), w);
}

// Decorations of the upper half; drawn twice, mirrored for the lower half.
void drawDecoHalf(VectorArt& a, const BowStyle& b) {
    // Works with positive s only; paintBow supplies the lower half by flipping y. Positions start
    // at 0.18 or further out, and the grip, drawn later, covers the stave's middle up to y = 0.23,
    // which is s of about 0.17.
    Color dark = VectorArt::shade(b.stave, -0.4f);
    switch (b.deco) {
        case Deco::None:
            break;
        case Deco::Bands:
            for (double s : {0.38, 0.72}) across(a, b, s, 0.015, b.accent, 0.06);
            break;
        case Deco::Nodes:
            for (double s : {0.3, 0.58, 0.84}) across(a, b, s, 0.012, dark, 0.03);
            break;
        case Deco::Rivets:
            for (double s : {0.34, 0.56, 0.78}) {
                Vec2 p = staveAt(s);
                a.circle(p.x, p.y, 0.035).fill(b.accent).outline(P::outline(), 0.02);
            }
            break;
        case Deco::Scales:
            // Gives six scales, at s = 0.28, 0.40 and so on to 0.88. Each is an open arc across
            // the stave, 80% of its width, sagging towards the grip, so on the mirrored limb the
            // arcs sag upwards.
            for (double s = 0.28; s < 0.92; s += 0.12) {
                Vec2 p = staveAt(s), n = staveNormal(s) * static_cast<float>(staveHalf(b, s) * 0.8);
                a.moveTo(p.x - n.x, p.y - n.y)
                    .curveTo(p.x - n.x, p.y - n.y - 0.09, p.x + n.x, p.y + n.y - 0.09, p.x + n.x, p.y + n.y)
                    .outline(VectorArt::shade(b.stave, -0.35f), 0.022);
            }
            break;
        case Deco::Stars:
            for (double s : {0.42, 0.76}) {
                Vec2 p = staveAt(s);
                star(a, p, 0.07, 0.03, 5).fill(b.accent).outline(P::outline(), 0.018);
            }
            break;
        case Deco::Leaves:
            for (double s : {0.46, 0.76}) {
                Vec2 p = staveAt(s), n = staveNormal(s);
                // The leaf starts inside the stave, halfway to the belly edge, and the added 0.1
                // in y tilts it towards the tip, so it seems to sprout from the wood.
                Vec2 to = p + n * 0.2f + Vec2{0, 0.1f};
                leaf(a, p + n * static_cast<float>(staveHalf(b, s) * 0.5), to, 0.09)
                    .fill(b.accent)
                    .outline(P::outline(), 0.02);
            }
            break;
        case Deco::Zigzag: {
            std::vector<Vec2> z;
            int i = 0;
            for (double s = 0.18; s <= 0.9; s += 0.09, ++i) {
                // Points alternate between the belly side and the string side at 55% of the half
                // width, so the zigzag narrows with the stave and stays within its edges.
                double side = (i % 2 == 0 ? 0.55 : -0.55) * staveHalf(b, s);
                z.push_back(staveAt(s) + staveNormal(s) * static_cast<float>(side));
            }
            polyline(a, z).outline(P::outline(), 0.05);
            polyline(a, z).outline(b.accent, 0.028);
            break;
        }
        case Deco::Knuckles:
            for (double s : {0.3, 0.55, 0.8}) {
                Vec2 p = staveAt(s);
                double w = staveHalf(b, s) * 1.25;
                // The ellipse is not turned along the normal, so it stays level while the stave
                // leans. Sizing it from staveHalf lets the knuckles shrink towards the tip.
                a.ellipse(p.x, p.y, w, 0.035)
                    .fill(VectorArt::shade(b.stave, 0.2f))
                    .outline(P::outline(), 0.02);
            }
            break;
        case Deco::Runes:
            for (double s : {0.36, 0.6, 0.84}) {
                Vec2 p = staveAt(s);
                glow(a, p, 0.07, withAlpha(b.accent, 0.7f));
                polygon(a, {{p.x, p.y + 0.04f}, {p.x + 0.025f, p.y}, {p.x, p.y - 0.04f}, {p.x - 0.025f, p.y}})
                    .fill(b.accent);
            }
            break;
    }
}

// Wings sit behind the stave; the other tips cap it.
void drawWingHalf(VectorArt& a, const BowStyle& b) {
    // Three feathers fan out from one root near the tip, shorter as they get steeper because the
    // box ends at y = 1.5. From the root at (-0.235, 1.107), the 18 degree feather ends at about
    // (0.32, 1.29) and the 66 degree one at about (-0.07, 1.47). Later feathers overlap earlier
    // ones.
    Vec2 root = staveAt(0.82);
    Color light = VectorArt::shade(b.accent, 0.2f);
    double lens[] = {0.58, 0.5, 0.4};
    double angs[] = {18, 42, 66};
    for (int i = 0; i < 3; ++i) {
        double t = angs[i] * 3.14159265358979 / 180;
        Vec2 to =
            root + Vec2{static_cast<float>(std::cos(t) * lens[i]), static_cast<float>(std::sin(t) * lens[i])};
        leaf(a, root, to, 0.17).fillVertical(light, VectorArt::shade(b.stave, 0.1f), to.y, root.y);
        a.outline(P::outline(), 0.025);
    }
}

void drawTipHalf(VectorArt& a, const BowStyle& b) {
    // The upper nock, (-0.35, 1.35); the lower tip comes from paintBow's mirrored pass. Shapes
    // have to stay under y = 1.5: the crystal's point, at 1.49, leaves just 0.01.
    Vec2 tip = staveAt(1);
    Color capColor = VectorArt::shade(b.stave, -0.3f);
    switch (b.tip) {
        // Wing shares the knob because its feathers are already down, painted by drawWingHalf
        // before the stave.
        case Tip::Knob:
        case Tip::Wing:
            a.circle(tip.x, tip.y, 0.045).fill(capColor).outline(P::outline(), 0.025);
            break;
        case Tip::Cap:
            a.roundedRect(tip.x - 0.05, tip.y - 0.08, 0.1, 0.12, 0.04)
                .fill(b.accent)
                .outline(P::outline(), 0.025);
            break;
        case Tip::Curl:
            // The same curve is stroked twice, dark at 0.1 and then stave-coloured at 0.05, which
            // leaves a 0.025 rim on each side. The accent bead then covers the curve's free end.
            a.moveTo(tip.x, tip.y - 0.06)
                .curveTo(tip.x - 0.02, tip.y + 0.06, tip.x + 0.08, tip.y + 0.12, tip.x + 0.16, tip.y + 0.09)
                .outline(P::outline(), 0.1);
            a.moveTo(tip.x, tip.y - 0.06)
                .curveTo(tip.x - 0.02, tip.y + 0.06, tip.x + 0.08, tip.y + 0.12, tip.x + 0.16, tip.y + 0.09)
                .outline(b.stave, 0.05);
            a.circle(tip.x + 0.16, tip.y + 0.09, 0.035).fill(b.accent).outline(P::outline(), 0.02);
            break;
        case Tip::Blade:
            polygon(
                a,
                {{tip.x - 0.05f, tip.y - 0.1f}, {tip.x + 0.28f, tip.y + 0.1f}, {tip.x - 0.02f, tip.y + 0.1f}})
                .fillVertical(VectorArt::shade(b.accent, 0.3f), b.accent, tip.y + 0.1, tip.y - 0.1)
                .outline(P::outline(), 0.025);
            break;
        case Tip::Crystal:
            polygon(a, {{tip.x, tip.y + 0.14f},
                        {tip.x + 0.06f, tip.y},
                        {tip.x, tip.y - 0.12f},
                        {tip.x - 0.06f, tip.y}})
                .fillVertical(Color(1, 1, 1, 1), b.stave, tip.y + 0.14, tip.y - 0.12)
                .outline(P::outline(), 0.022);
            polygon(a, {{tip.x + 0.1f, tip.y + 0.08f},
                        {tip.x + 0.14f, tip.y},
                        {tip.x + 0.1f, tip.y - 0.08f},
                        {tip.x + 0.06f, tip.y}})
                .fill(VectorArt::shade(b.stave, 0.4f))
                .outline(P::outline(), 0.018);
            break;
        case Tip::Flame:
            flame(a, {tip.x, tip.y - 0.06f}, 0.16, 0.2, 0.05).fill(P::orange()).outline(hx(0x8A1E1E), 0.022);
            flame(a, {tip.x, tip.y - 0.03f}, 0.08, 0.12, 0.03).fill(P::yellow());
            break;
        case Tip::Horn:
            a.moveTo(tip.x - 0.04, tip.y - 0.04)
                .curveTo(tip.x - 0.02, tip.y + 0.12, tip.x + 0.2, tip.y + 0.14, tip.x + 0.3, tip.y + 0.05)
                .curveTo(tip.x + 0.16, tip.y + 0.06, tip.x + 0.06, tip.y + 0.02, tip.x + 0.04, tip.y - 0.06)
                .close()
                .fillVertical(hx(0xFFF6E0), hx(0xD8C8A0), tip.y + 0.14, tip.y - 0.06)
                .outline(P::outline(), 0.022);
            break;
        case Tip::Orb:
            glow(a, tip, 0.13, withAlpha(b.accent, 0.6f));
            a.circle(tip.x, tip.y, 0.06)
                .fillRadial(Color(1, 1, 1, 1), b.gem.a > 0 ? b.gem : b.accent, tip.x - 0.02, tip.y + 0.02,
                            0.07)
                .outline(P::outline(), 0.022);
            break;
        case Tip::Spike:
            polygon(a, {{tip.x - 0.05f, tip.y - 0.04f},
                        {tip.x + 0.02f, tip.y + 0.14f},
                        {tip.x + 0.06f, tip.y - 0.02f}})
                .fill(VectorArt::shade(b.accent, -0.1f))
                .outline(P::outline(), 0.022);
            polygon(a, {{tip.x + 0.02f, tip.y - 0.12f},
                        {tip.x + 0.16f, tip.y - 0.06f},
                        {tip.x + 0.04f, tip.y - 0.02f}})
                .fill(VectorArt::shade(b.accent, -0.1f))
                .outline(P::outline(), 0.022);
            break;
    }
}

void drawGrip(VectorArt& a, const BowStyle& b) {
    // Wider than the stave's middle, so the grip hides it: a `thick` of 0.25 gives a grip 0.325
    // wide. Everything here is drawn once, not mirrored, and so must place anything for the lower
    // limb itself.
    double w = b.thick * 1.3;
    a.roundedRect(-w / 2, -0.23, w, 0.46, 0.07).shaded(b.grip, 0.23, -0.23, kLine);
    for (double y : {-0.12, 0.0, 0.12})
        a.moveTo(-w / 2 + 0.02, y - 0.03)
            .lineTo(w / 2 - 0.02, y + 0.03)
            .outline(VectorArt::shade(b.grip, -0.35f), 0.02);
    if (b.moon) {
        // Centred just past the grip's belly edge, so its place follows the stave's thickness:
        // 0.26 puts it at x = 0.189.
        crescent(a, {static_cast<float>(w / 2 + 0.02), 0}, 0.17, 0.05)
            .fillVertical(VectorArt::shade(b.accent, 0.4f), b.accent, 0.17, -0.17)
            .outline(P::outline(), 0.022);
    }
    if (b.gem.a > 0) {
        double r = b.crown ? 0.085 : 0.075;
        a.circle(0, 0, r)
            .fillRadial(VectorArt::shade(b.gem, 0.7f), b.gem, -0.02, 0.03, r)
            .outline(P::outline(), 0.025);
        sparkle(a, {-0.02f, 0.03f}, r * 0.5);
    }
    if (b.crown) {
        // A small crown over the grip, and rubies set down both limbs.
        polygon(a, {{-0.1f, 0.26f},
                    {0.1f, 0.26f},
                    {0.12f, 0.42f},
                    {0.05f, 0.34f},
                    {0.0f, 0.45f},
                    {-0.05f, 0.34f},
                    {-0.12f, 0.42f}})
            .fillVertical(hx(0xFFF2B0), hx(0xF5B81F), 0.45, 0.26)
            .outline(P::outline(), 0.022);
        // Both signs of s are listed because this pass isn't mirrored. At 0.55 a ruby sits midway
        // between the accent bands that Deco::Bands puts at 0.38 and 0.72.
        for (double s : {-0.55, 0.55}) {
            Vec2 p = staveAt(s);
            a.circle(p.x, p.y, 0.04)
                .fillRadial(Color(1, 0.8f, 0.85f, 1), b.gem, p.x - 0.01, p.y + 0.01, 0.04);
            a.outline(P::outline(), 0.018);
        }
    }
}

void paintBow(VectorArt& a, const BowStyle& b) {
    // Design box 120 × 300, a hundred design units per bow unit, the grip at its centre.
    ArtSpace space(a, 60, 150, 100);
    drawGlow(a, b);
    if (b.tip == Tip::Wing)
        for (double m : {1.0, -1.0}) {
            // A scale of 1 leaves the upper half as it is and -1 flips it below the grip. The
            // object must live inside the loop body: its destructor ends the flip before the next
            // pass, so the two don't combine.
            Turn mirror(a, {0, 0}, 0, 1, m);
            drawWingHalf(a, b);
        }
    drawStave(a, b);
    for (double m : {1.0, -1.0}) {
        Turn mirror(a, {0, 0}, 0, 1, m);
        drawDecoHalf(a, b);
        drawTipHalf(a, b);
    }
    drawGrip(a, b);
}

void drawHead(VectorArt& a, const BowStyle& b) {
    Color c = b.head;
    Color top = VectorArt::shade(c, 0.35f), bottom = VectorArt::shade(c, -0.2f);
    constexpr double kL = 0.022;
    // The shapes reach back to x = 2.1 or less on the axis, over the end of the shaft at 2.13, and
    // their points stop at 2.47 to 2.49, inside the 2.5 long box.
    switch (b.headShape) {
        case Head::Leaf:
            polygon(a, {{2.04f, 0.1f}, {2.48f, 0.f}, {2.04f, -0.1f}, {2.1f, 0.f}});
            break;
        case Head::Bodkin:
            polygon(a, {{2.06f, 0.07f}, {2.22f, 0.07f}, {2.49f, 0.f}, {2.22f, -0.07f}, {2.06f, -0.07f}});
            break;
        case Head::Broad:
            polygon(a, {{2.0f, 0.15f}, {2.47f, 0.f}, {2.0f, -0.15f}, {2.1f, 0.f}});
            break;
        case Head::Barbed:
            polygon(
                a,
                {{1.98f, 0.14f}, {2.1f, 0.05f}, {2.48f, 0.f}, {2.1f, -0.05f}, {1.98f, -0.14f}, {2.08f, 0.f}});
            break;
        case Head::Crystal:
            polygon(a, {{2.0f, 0.f}, {2.2f, 0.11f}, {2.49f, 0.f}, {2.2f, -0.11f}});
            break;
        case Head::Flame:
            a.moveTo(2.02, 0.12)
                .curveTo(2.2, 0.12, 2.38, 0.08, 2.49, 0)
                .curveTo(2.38, -0.08, 2.2, -0.12, 2.02, -0.12)
                .curveTo(2.1, -0.04, 2.1, 0.04, 2.02, 0.12)
                .close();
            break;
    }
    // One gradient range serves all head shapes. It spans ±0.15, the half height of the broad
    // head, which is the tallest, so slimmer heads use just the middle of the gradient.
    a.fillVertical(top, bottom, 0.15, -0.15).outline(P::outline(), kL);
}

void paintArrow(VectorArt& a, const BowStyle& b) {
    // Design box 250 × 40, a hundred design units per bow unit, the nock at the left middle.
    ArtSpace space(a, 0, 20, 100);
    constexpr double kL = 0.022;
    // The aura goes down first, at half the style's alpha, and runs from x = 0.3 to 2.2 behind the
    // feathers, shaft and head.
    if (b.glow.a > 0) a.roundedRect(0.3, -0.09, 1.9, 0.18, 0.09).fill(withAlpha(b.glow, b.glow.a * 0.5f));
    Color feather = b.fletch, featherDark = VectorArt::shade(b.fletch, -0.25f);
    // The two feathers are mirrored by hand so that the upper can be lit and the lower darkened.
    // Their roots at y = ±0.03 lie under the shaft, which reaches ±0.035 and therefore has to be
    // drawn after them.
    polygon(a, {{0.05f, 0.03f}, {0.13f, 0.17f}, {0.5f, 0.14f}, {0.56f, 0.03f}})
        .fillVertical(VectorArt::shade(feather, 0.25f), feather, 0.17, 0.03)
        .outline(P::outline(), kL);
    polygon(a, {{0.05f, -0.03f}, {0.13f, -0.17f}, {0.5f, -0.14f}, {0.56f, -0.03f}})
        .fillVertical(feather, featherDark, -0.03, -0.17)
        .outline(P::outline(), kL);
    // Shaft, nock and head follow in this order because the nock covers the shaft's start and the
    // head covers its end.
    a.roundedRect(0.03, -0.035, 2.1, 0.07, 0.035).shaded(b.shaft, 0.035, -0.035, kL);
    a.roundedRect(0.0, -0.05, 0.08, 0.1, 0.03).fill(b.grip).outline(P::outline(), kL);
    drawHead(a, b);
}

void paintArrowFire(VectorArt& a) {
    // Same nock and length as the arrows, twice as tall: flames streaming back from the head.
    ArtSpace space(a, 0, 40, 100);
    glow(a, {2.2f, 0}, 0.4, Color::hex(0xFF8A1F, 0.55f));
    struct Lick {
        float x, y, w, h;
    };
    // Listed back to front: the big flame first, the two side flames over it, the short one last.
    // Each starts at (x, y) and, after the turn, reaches `h` towards the nock, so the first runs
    // from x = 2.46 back to about 1.21.
    const Lick licks[] = {{2.46f, 0.f, 0.5f, 1.25f},
                          {2.34f, 0.12f, 0.32f, 0.9f},
                          {2.34f, -0.12f, 0.32f, 0.9f},
                          {2.12f, 0.f, 0.28f, 0.65f}};
    for (const Lick& l : licks) {
        // Flames point up in their own frame; a quarter turn streams them back along -x.
        Turn turn(a, {l.x, l.y}, 90);
        flame(a, {0, 0}, l.w, l.h, 0.04).fill(Color::hex(0xF2434B, 0.9f)).outline(Color::hex(0x8A1E1E), 0.02);
        flame(a, {0, 0.02f}, l.w * 0.7, l.h * 0.72, 0.03).fill(P::orange());
        flame(a, {0, 0.03f}, l.w * 0.4, l.h * 0.45, 0.02).fill(P::yellow());
    }
}

}  // namespace

// Ids aren't clamped here, unlike in bowAccent. registerBowArt registers the paths for 0 to
// kBowCount - 1, such as "Archery/Spr/archery_5".
std::string bowSpritePath(int id) {
    return "Archery/Spr/archery_" + std::to_string(id);
}

std::string arrowSpritePath(int id) {
    return "Arrow/Spr/arrow_" + std::to_string(id);
}

eng::Color bowAccent(int id) {
    const BowStyle& b = styleOf(id);
    // Early bows have earthy accents; their trails take the fletching's brighter colour instead.
    return b.glow.a > 0 ? withAlpha(b.glow, 1) : b.fletch;
}

void registerBowArt() {
    for (int id = 0; id < kBowCount; ++id) {
        // Must stay a reference into the static table. The painters below capture it by reference,
        // and because the row outlives the loop they stay valid however late they run; a local
        // copy would not.
        const BowStyle& style = bowStyles()[static_cast<size_t>(id)];
        eng::Resources::registerSprite(
            bowSpritePath(id), VectorArt::makeSprite(
                                   "archery_" + std::to_string(id), kBowSize,
                                   [&style](VectorArt& a) { paintBow(a, style); }, kBowPivot, 120, 300));
        // The 250 × 40 box matches both kArrowSize at 100 units per bow unit and the origin
        // paintArrow sets, so these numbers have to change together.
        eng::Resources::registerSprite(
            arrowSpritePath(id), VectorArt::makeSprite(
                                     "arrow_" + std::to_string(id), kArrowSize,
                                     [&style](VectorArt& a) { paintArrow(a, style); }, kArrowPivot, 250, 40));
    }
    // One overlay serves all the arrows. It shares their pivot, length and scale, so it lines up
    // when placed at the same nock; its box is 80 high instead of 40 to make room for the flames.
    eng::Resources::registerSprite(
        kArrowFirePath,
        VectorArt::makeSprite("arrow_fire", kArrowFireSize, paintArrowFire, kArrowPivot, 250, 80));
}

}  // namespace content
