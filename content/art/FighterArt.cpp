/*
 * Draws the fighters part by part and registers the pictures under "Fighters/<look>/<part>".
 * registerFighterArt makes one FighterStyle for each hero and enemy, and registerLook pairs the
 * rows of figure::kParts with a painter; heroes also get a hair and an armour picture for each
 * level. The registered closures share ownership of the style, so painting can happen long after
 * registration. A painter works in its part's own Box, with the origin at the pivot, y up and the
 * figure facing +x. Pieces that must meet across parts, such as quiver, hair and armour, are
 * placed by shifting into another part's space.
 */
#include "content/art/FighterArt.h"

#include <cairo.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

#include "content/art/ArtShapes.h"
#include "content/fighters/FigureGeometry.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/data/EnemyRoster.h"

namespace content {

using namespace art;
using figure::FigurePart;

namespace {

constexpr double kLine = 0.09;  // outline width in figure units

// All that distinguishes one look from another; the painters read it and never change it. `hat`
// and `mark` are keywords compared as text, and a word no painter knows simply adds nothing.
// `heroIndex` picks the blue or red trim on hair and armour.
struct FighterStyle {
    bool hero = false;
    int heroIndex = 0;  // 0 talvek, 1 morrik
    Color skin, tunic, trousers, boots, weapon, hair;
    std::string hat, mark;
    bool boss = false;
};
using StylePtr = std::shared_ptr<const FighterStyle>;

// The sprite box of a part in its own units (origin at the pivot, y up).
struct Box {
    // Left, right, bottom and top edges relative to the pivot. A part 1 wide with pivotX 0.25 runs
    // from -0.25 to 0.75.
    double l, r, b, t;
    explicit Box(const FigurePart& p)
        : l(-p.pivotX * p.width),
          r((1 - p.pivotX) * p.width),
          b(-p.pivotY * p.height),
          t((1 - p.pivotY) * p.height) {}
    double w() const { return r - l; }
    double h() const { return t - b; }
};

// Clips later drawing to the current path until it ends.
struct Clip {
    // Build the path before making a Clip: cairo_clip uses up the current path. The save before it
    // is what lets the destructor lift the clip again, so the object's scope is the clipped
    // stretch.
    explicit Clip(VectorArt& a) : cr(a.cairo()) {
        cairo_save(cr);
        cairo_clip(cr);
    }
    ~Clip() { cairo_restore(cr); }
    // A copy would restore the context a second time and unbalance the save stack.
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;
    cairo_t* cr;
};

// `t` is given as a positive amount here and negated for shade(), where negative values darken.
Color dark(Color c, float t = 0.3f) {
    return VectorArt::shade(c, -t);
}
Color light(Color c, float t = 0.3f) {
    return VectorArt::shade(c, t);
}

// ---- torso --------------------------------------------------------------------------------------

// The quiver on the back (-x), leaning back, in body space. The case is drawn with the body; the
// arrows sticking out of it with the head, so they show behind the head and over the shoulder. What
// the arrows look like tells the variant.
constexpr Vec2 kQuiverAt{-0.52f, 0.95f};
// In degrees. A positive turn moves the top of the quiver towards -x. The case and the arrows both
// use this lean and kQuiverAt, which keeps them in line although they are painted into different
// sprites.
constexpr double kQuiverLean = 25;

bool firesFlames(const FighterStyle& s) {
    return s.mark == "fire";
}
// "triple_shield" carries both traits, so it is tested here and again where paintBody decides on
// the back shield.
bool shootsThree(const FighterStyle& s) {
    return s.mark == "triple" || s.mark == "triple_shield";
}

// Expects the canvas to be in body space; paintHead shifts to it before calling.
void quiverArrows(VectorArt& a, const FighterStyle& s) {
    Turn lean(a, kQuiverAt, kQuiverLean);
    int shafts = shootsThree(s) ? 3 : 1;
    for (int i = 0; i < shafts; ++i) {
        // Three shafts stand at -0.17, 0 and 0.17, with the middle one 0.08 higher. A single shaft
        // stands in the centre.
        double x = shafts == 1 ? 0 : (i - 1) * 0.17;
        double up = shafts == 3 && i == 1 ? 0.08 : 0;
        Color f = shootsThree(s) ? P::yellow() : (firesFlames(s) ? P::orange() : Color::hex(0xF2F2F2));
        // The shaft starts at 0.3, below the case's rim at 0.42, so no gap opens between the two
        // sprites.
        a.roundedRect(x - 0.03, 0.3, 0.06, 0.5 + up, 0.02)
            .fill(Color::hex(0xC9823B))
            .outline(P::outline(), 0.03);
        // The fletching: its upper edge dips to 0.9 between tips at 1.0, which gives the notched
        // end.
        polygon(a, {{static_cast<float>(x), static_cast<float>(0.64 + up)},
                    {static_cast<float>(x - 0.14), static_cast<float>(1.0 + up)},
                    {static_cast<float>(x), static_cast<float>(0.9 + up)},
                    {static_cast<float>(x + 0.14), static_cast<float>(1.0 + up)}})
            .fill(f)
            .outline(P::outline(), 0.04);
    }
    if (firesFlames(s))
        for (double x : {-0.12, 0.12}) {
            // The x position also serves as the lean, so the left flame tips left and the right
            // one tips right.
            flame(a, {static_cast<float>(x), 0.4f}, 0.24, 0.55, x)
                .fill(P::orange())
                .outline(Color::hex(0x8A1E1E), 0.035);
            flame(a, {static_cast<float>(x), 0.44f}, 0.12, 0.3, x * 0.5).fill(P::yellow());
        }
}

// Painted in the quiver's own tilted space, where the case reaches from -0.5 to 0.42. Fire archers
// get a red case whatever their weapon colour, and triple shooters three yellow dots down its
// front.
void quiverCase(VectorArt& a, const FighterStyle& s) {
    Turn lean(a, kQuiverAt, kQuiverLean);
    Color q = firesFlames(s) ? Color::hex(0xD8401E) : s.weapon;
    a.roundedRect(-0.17, -0.5, 0.34, 0.92, 0.1).shaded(q, 0.42, -0.5, kLine * 0.7);
    a.rect(-0.17, 0.2, 0.34, 0.08).fill(dark(q, 0.35f));
    if (shootsThree(s))
        for (int i = 0; i < 3; ++i)
            a.circle(0, -0.3 + i * 0.16, 0.05).fill(P::yellow()).outline(P::outline(), 0.025);
}

void backShield(VectorArt& a, const Box& bx) {
    // A round shield slung on the back: gold rim, blue face, a bright boss.
    // Drawn over the torso's back half, as a 3/4 view shows it.
    Vec2 c{static_cast<float>(bx.l + 0.46), static_cast<float>(bx.b + bx.h() * 0.45)};
    double r = 0.42;
    a.circle(c.x, c.y, r)
        .fillRadial(Color::hex(0xFFF2B0), Color::hex(0xF0A81F), c.x - 0.1, c.y + 0.12, r)
        .outline(P::outline(), kLine);
    a.circle(c.x, c.y, r * 0.74)
        .fillRadial(Color::hex(0x8FC0FF), P::blue(), c.x - 0.08, c.y + 0.1, r * 0.74)
        .outline(P::outline(), 0.05);
    // The centre knob sits off towards the back, as if the shield were turned partly away.
    a.circle(c.x - r * 0.45, c.y, 0.1).fill(Color(1, 1, 1, 1)).outline(P::outline(), 0.04);
}

// Hangs from just in front of the middle down to the back lower corner. It has to be painted
// before the tunic, which covers its front edge.
void cape(VectorArt& a, const FighterStyle& s, const Box& bx) {
    Color c = s.boss ? Color::hex(0x8E1B2B) : dark(s.tunic);
    double top = bx.t - bx.h() * 0.1;
    a.moveTo(0.1, top)
        .curveTo(-0.5, top + 0.05, -0.85, top - 0.6, bx.l + 0.02, bx.b + 0.05)
        .lineTo(-0.2, bx.b + 0.2)
        .close()
        .fillVertical(c, dark(c, 0.35f), top, bx.b)
        .outline(P::outline(), kLine * 0.8);
}

void paintBody(VectorArt& a, const FighterStyle& s, const Box& bx) {
    // The tunic fills the box less 16% at each side, 10% at the bottom and 7% at the top. The
    // margin leaves room for the outline and for the cape and shoulder spikes. paintArmour works
    // out its chest piece from the same fractions, so change them in both places.
    double tl = bx.l + bx.w() * 0.16, tr = bx.r - bx.w() * 0.16;
    double tb = bx.b + bx.h() * 0.1, tt = bx.t - bx.h() * 0.07;
    if (s.boss) cape(a, s, bx);
    // Tunic: a rounded block, slightly wider at the shoulders.
    a.moveTo(tl + 0.1, tb)
        .lineTo(tr - 0.1, tb)
        .curveTo(tr + 0.02, tb, tr + 0.04, tb + 0.2, tr + 0.02, tb + 0.5)
        .lineTo(tr + 0.05, tt - 0.3)
        .curveTo(tr + 0.05, tt, tr - 0.2, tt, tr - 0.35, tt)
        .lineTo(tl + 0.35, tt)
        .curveTo(tl + 0.2, tt, tl - 0.05, tt, tl - 0.05, tt - 0.3)
        .lineTo(tl - 0.02, tb + 0.5)
        .curveTo(tl - 0.04, tb + 0.2, tl - 0.02, tb, tl + 0.1, tb)
        .close()
        .shaded(s.tunic, tt, tb, kLine);
    // After the tunic, so it lies on the back, and before the quiver, which hangs over it.
    if (s.mark == "shield" || s.mark == "triple_shield") backShield(a, bx);
    quiverCase(a, s);
    // Collar and the front opening, on the +x side the figure faces.
    a.moveTo(tr - 0.45, tt - 0.02)
        .lineTo(tr - 0.15, tt - 0.42)
        .lineTo(tr - 0.02, tt - 0.12)
        .outline(dark(s.tunic, 0.35f), 0.06);
    // Quiver strap across the chest.
    a.moveTo(tl + 0.05, tt - 0.1).lineTo(tr - 0.1, tb + 0.45).outline(P::outline(), 0.2);
    // The same line again, narrower, so the dark stroke beneath shows as a 0.035 edge on each
    // side.
    a.moveTo(tl + 0.05, tt - 0.1).lineTo(tr - 0.1, tb + 0.45).outline(Color::hex(0x7A4A22), 0.13);
    // Belt and buckle.
    a.rect(tl - 0.02, tb + 0.12, tr - tl + 0.04, 0.22).fill(Color::hex(0x4A2E1A)).outline(P::outline(), 0.05);
    // The buckle stands 0.04 above and below the belt and sits near the front edge.
    a.roundedRect(tr - 0.42, tb + 0.08, 0.24, 0.3, 0.05)
        .fill(s.boss ? P::yellow() : light(s.weapon, 0.2f))
        .outline(P::outline(), 0.05);
    if (s.mark == "fire") {
        // A flame badge on the chest.
        flame(a, {static_cast<float>(tr - 0.4), static_cast<float>(tb + 0.65)}, 0.3, 0.45, 0.04)
            .fill(P::orange())
            .outline(P::outline(), 0.04);
        flame(a, {static_cast<float>(tr - 0.4), static_cast<float>(tb + 0.68)}, 0.14, 0.24, 0.02)
            .fill(P::yellow());
    }
    if (s.boss) {
        // Spiked shoulder plates.
        for (double x : {tl + 0.35, tr - 0.3}) {
            // Five points make two spikes with a dip between them. The tips rise 0.17 above the
            // tunic's top, into the margin kept free there.
            polygon(a, {{static_cast<float>(x - 0.32), static_cast<float>(tt - 0.15)},
                        {static_cast<float>(x - 0.12), static_cast<float>(tt + 0.17)},
                        {static_cast<float>(x), static_cast<float>(tt - 0.02)},
                        {static_cast<float>(x + 0.12), static_cast<float>(tt + 0.17)},
                        {static_cast<float>(x + 0.32), static_cast<float>(tt - 0.15)}})
                .fillVertical(Color::hex(0x8C96A8), Color::hex(0x3A3F55), tt + 0.17, tt - 0.15)
                .outline(P::outline(), 0.05);
        }
    }
    a.gloss(tl + 0.1, tt - 0.3, tr - tl - 0.2, 0.2, 0.1, 0.3f);
}

// ---- head and hats ------------------------------------------------------------------------------

struct HeadGeo {
    // Centre and radius of a head. The face, hair and hats are measured as multiples of the
    // radius, so they follow any change to the head row.
    Vec2 c;
    double r;
};
// Places the head low in its box, leaving the spare height to hats. A box 2 wide and 3 high gives
// a radius of 0.88 and a centre 1.06 above the bottom, so the head ends at 1.94. paintHair calls
// this too, and that is how hair fits the skull.
HeadGeo headGeo(const Box& bx) {
    double r = std::min(bx.w(), bx.h()) * 0.44;
    return {{static_cast<float>((bx.l + bx.r) / 2), static_cast<float>(bx.b + r + bx.h() * 0.06)}, r};
}

// Draws the features only, not the skin, so the caller has to paint the head first. Passing a
// shifted or smaller geometry moves and scales the whole face, which the hood makes use of.
void face(VectorArt& a, const FighterStyle& s, const HeadGeo& g, bool ear = true) {
    double r = g.r;
    Vec2 c = g.c;
    // Ear on the far side, eye and mouth towards +x.
    if (ear) {
        // A small ear, low and to the back, with a curl rather than a ring so it never reads as an eye.
        Vec2 e{c.x - static_cast<float>(r * 0.3), c.y - static_cast<float>(r * 0.15)};
        a.ellipse(e.x, e.y, r * 0.13, r * 0.19).fill(dark(s.skin, 0.04f)).outline(P::outline(), kLine * 0.6);
        a.moveTo(e.x + r * 0.04, e.y + r * 0.09)
            .curveTo(e.x - r * 0.06, e.y + r * 0.06, e.x - r * 0.06, e.y - r * 0.06, e.x + r * 0.03,
                     e.y - r * 0.09)
            .outline(dark(s.skin, 0.3f), kLine * 0.45);
    }
    // Eye and mouth sit about half a radius towards +x, which turns the face into a three-quarter
    // view.
    Vec2 eye{c.x + static_cast<float>(r * 0.5), c.y + static_cast<float>(r * 0.08)};
    a.ellipse(eye.x, eye.y, r * 0.2, r * 0.26).fill(Color(1, 1, 1, 1)).outline(P::outline(), kLine * 0.6);
    Color pupil = s.boss ? Color::hex(0xE0202A) : P::outline();
    a.circle(eye.x + r * 0.07, eye.y - r * 0.02, r * 0.12).fill(pupil);
    a.circle(eye.x + r * 0.1, eye.y + r * 0.05, r * 0.045).fill(Color(1, 1, 1, 1));
    // Brows: determined on the heroes, scowling on enemies.
    double tilt = s.hero ? 0.04 : -0.14;
    a.moveTo(eye.x - r * 0.24, eye.y + r * 0.36 - tilt * r)
        .lineTo(eye.x + r * 0.22, eye.y + r * 0.36 + tilt * r)
        .outline(s.hero ? dark(s.hair, 0.1f) : P::outline(), r * 0.1);
    Vec2 m{c.x + static_cast<float>(r * 0.6), c.y - static_cast<float>(r * 0.45)};
    if (s.hero) {
        // The control points lie below both ends, so the mouth curves into a smile. Enemies get a
        // short, almost straight line.
        a.moveTo(m.x - r * 0.18, m.y + r * 0.04)
            .curveTo(m.x - r * 0.08, m.y - r * 0.08, m.x + r * 0.08, m.y - r * 0.08, m.x + r * 0.16,
                     m.y + r * 0.05);
        a.outline(P::outline(), kLine * 0.6);
        a.ellipse(c.x + r * 0.3, c.y - r * 0.3, r * 0.14, r * 0.08).fill(Color::hex(0xFF7A8A, 0.45f));
    } else {
        a.moveTo(m.x - r * 0.16, m.y - r * 0.02)
            .lineTo(m.x + r * 0.16, m.y + r * 0.04)
            .outline(P::outline(), kLine * 0.6);
    }
}

void skull(VectorArt& a, const FighterStyle& s, const HeadGeo& g) {
    a.circle(g.c.x, g.c.y, g.r).shaded(s.skin, g.c.y + g.r, g.c.y - g.r, kLine);
}

// Short spiky hair for hats that leave the crown showing.
void tuft(VectorArt& a, Color hair, const HeadGeo& g, double fromY) {
    // `fromY` is an absolute height, not an offset from the head's centre. The hair closes along
    // that height, so the hat or brow line can start there.
    Vec2 c = g.c;
    double r = g.r;
    std::vector<Vec2> pts;
    pts.push_back({c.x - static_cast<float>(r * 0.95), static_cast<float>(fromY)});
    // Seven points from 171 down to about 41 degrees. Even ones reach 1.18 radii and odd ones
    // 1.02, which makes four spikes with dips between them.
    for (int i = 0; i <= 6; ++i) {
        double t = 3.14159 * (0.95 - i * 0.12);
        double rr = r * (i % 2 ? 1.02 : 1.18);
        pts.push_back(
            {c.x + static_cast<float>(std::cos(t) * rr), c.y + static_cast<float>(std::sin(t) * rr)});
    }
    pts.push_back({c.x + static_cast<float>(r * 0.5), static_cast<float>(fromY)});
    polygon(a, pts).shaded(hair, c.y + r * 1.2, fromY, kLine * 0.8);
}

// `grow` enlarges the radius beyond the skull, so a helmet stands proud of the head and hides its
// outline.
void dome(VectorArt& a, const HeadGeo& g, double down, double grow, Color c) {
    // The top of the head covered down to `down` (a height above the centre).
    Vec2 cc = g.c;
    double r = g.r + grow;
    // The angle from the vertical to where the circle meets the cut. With `down` at 0.3 of the
    // radius it is about 72.5 degrees, so the arc runs from 17.5 to 162.5. The clamp keeps acos
    // defined if the cut lies beyond the circle.
    double half = std::acos(std::clamp(down / r, -1.0, 1.0));
    // Starts at the right end of the cut, exactly where the arc begins, and close() then draws the
    // flat lower edge.
    a.moveTo(cc.x + std::sin(half) * r, cc.y + down);
    cairo_arc(a.cairo(), cc.x, cc.y, r, 1.5708 - half, 1.5708 + half);
    a.close().shaded(c, cc.y + r, cc.y + down, kLine);
}

// One branch for each hat keyword, painted over the finished head. "none", which heroes use,
// matches no branch, and "hood" never gets here because paintHead returns first. Parts that rise
// from under a hat are painted before it so that it hides their roots.
void hat(VectorArt& a, const FighterStyle& s, const HeadGeo& g, const Box& bx) {
    Vec2 c = g.c;
    double r = g.r;
    Color cloth = dark(s.tunic, 0.15f);
    Color steel = Color::hex(0xA8B0C2), darkSteel = Color::hex(0x4A4E5E);
    const std::string& h = s.hat;
    if (h == "cap") {
        dome(a, g, r * 0.3, 0.04, cloth);
        // The peak reaches from just past the middle to 1.15 radii at the front, beyond the face.
        a.roundedRect(c.x + r * 0.1, c.y + r * 0.22, r * 1.05, r * 0.16, r * 0.08)
            .fill(dark(cloth, 0.2f))
            .outline(P::outline(), kLine * 0.8);
        a.circle(c.x - r * 0.05, c.y + r * 1.05, r * 0.1).fill(s.weapon).outline(P::outline(), kLine * 0.6);
    } else if (h == "helmet") {
        dome(a, g, r * 0.28, 0.06, steel);
        a.rect(c.x - r * 1.02, c.y + r * 0.2, r * 2.04, r * 0.18)
            .fill(s.weapon)
            .outline(P::outline(), kLine * 0.8);
        a.moveTo(c.x, c.y + r * 1.06).lineTo(c.x, c.y + r * 0.4).outline(darkSteel, r * 0.08);
    } else if (h == "bandana") {
        tuft(a, s.hair, g, c.y + r * 0.3);
        // Sets the head's circle as the path for the Clip below, so the band ends exactly at the
        // edge of the skull.
        a.circle(c.x, c.y, r);
        {
            Clip clip(a);
            a.rect(c.x - r * 1.1, c.y + r * 0.3, r * 2.2, r * 0.32).fill(s.weapon);
            a.moveTo(c.x - r * 1.1, c.y + r * 0.46)
                .lineTo(c.x + r * 1.1, c.y + r * 0.46)
                .outline(light(s.weapon, 0.3f), r * 0.05);
        }
        // Two leaf shapes behind the head are the loose ends of the knot. They come after the clip
        // has ended, since they lie outside the skull.
        leaf(a, {c.x - static_cast<float>(r * 0.9), c.y + static_cast<float>(r * 0.45)},
             {c.x - static_cast<float>(r * 1.28), c.y + static_cast<float>(r * 0.05)}, r * 0.28)
            .fill(s.weapon)
            .outline(P::outline(), kLine * 0.7);
        leaf(a, {c.x - static_cast<float>(r * 0.9), c.y + static_cast<float>(r * 0.5)},
             {c.x - static_cast<float>(r * 1.3), c.y + static_cast<float>(r * 0.45)}, r * 0.24)
            .fill(s.weapon)
            .outline(P::outline(), kLine * 0.7);
    } else if (h == "feather") {
        // The feather comes first so that the hat covers its root. Its tip is tied to the box's
        // top edge, which keeps it inside the sprite.
        leaf(a, {c.x - static_cast<float>(r * 0.3), c.y + static_cast<float>(r * 0.8)},
             {c.x - static_cast<float>(r * 1.25), static_cast<float>(bx.t - 0.05)}, r * 0.4)
            .fillVertical(Color::hex(0xFFFFFF), P::red(), bx.t, c.y + r * 0.8)
            .outline(P::outline(), kLine * 0.7);
        // A pointed hunter's hat, peak towards the back.
        a.moveTo(c.x + r * 0.95, c.y + r * 0.32)
            .curveTo(c.x + r * 0.6, c.y + r * 1.15, c.x - r * 0.4, c.y + r * 1.25, c.x - r * 1.15,
                     c.y + r * 0.95)
            .lineTo(c.x - r * 0.95, c.y + r * 0.32)
            .close()
            .shaded(cloth, c.y + r * 1.2, c.y + r * 0.32, kLine);
        a.rect(c.x - r * 0.95, c.y + r * 0.32, r * 1.9, r * 0.14).fill(dark(cloth, 0.3f));
    } else if (h == "spiked") {
        // The spike's base at 0.95 radii lies under the dome painted next, which reaches just past
        // the full radius.
        polygon(a, {{c.x - static_cast<float>(r * 0.12), c.y + static_cast<float>(r * 0.95)},
                    {c.x - static_cast<float>(r * 0.3), static_cast<float>(bx.t - 0.02)},
                    {c.x + static_cast<float>(r * 0.18), c.y + static_cast<float>(r * 0.95)}})
            .fill(steel)
            .outline(P::outline(), kLine * 0.8);
        dome(a, g, r * 0.3, 0.06, darkSteel);
        // Five rivets, from -0.8 to 0.8 radii, along the rim.
        for (int i = -2; i <= 2; ++i)
            a.circle(c.x + i * r * 0.4, c.y + r * 0.4, r * 0.07)
                .fill(steel)
                .outline(P::outline(), kLine * 0.4);
    } else if (h == "horned") {
        Color ivory = Color::hex(0xF4EEDC);
        // The sign mirrors one horn to the other side. The dome that follows covers both roots.
        for (double side : {-1.0, 1.0}) {
            a.moveTo(c.x + side * r * 0.55, c.y + r * 0.7)
                .curveTo(c.x + side * r * 1.1, c.y + r * 0.8, c.x + side * r * 1.25, c.y + r * 1.05,
                         c.x + side * r * 1.25, bx.t - 0.03)
                .curveTo(c.x + side * r * 1.0, c.y + r * 1.05, c.x + side * r * 0.8, c.y + r * 1.0,
                         c.x + side * r * 0.4, c.y + r * 0.95)
                .close()
                .fillVertical(ivory, Color::hex(0xC8B890), bx.t, c.y + r * 0.7)
                .outline(P::outline(), kLine * 0.8);
        }
        dome(a, g, r * 0.26, 0.07, darkSteel);
        a.rect(c.x - r * 1.04, c.y + r * 0.18, r * 2.08, r * 0.18)
            .fill(s.weapon)
            .outline(P::outline(), kLine * 0.8);
    } else if (h == "crown") {
        // The crown stretches from 0.72 radii above the centre to just under the top of the box,
        // so a taller head row gives taller points. The dips between them lie at 55% of that
        // height.
        double y0 = c.y + r * 0.72, y1 = bx.t - 0.03;
        polygon(a, {{c.x - static_cast<float>(r * 0.75), static_cast<float>(y0)},
                    {c.x + static_cast<float>(r * 0.75), static_cast<float>(y0)},
                    {c.x + static_cast<float>(r * 0.85), static_cast<float>(y1)},
                    {c.x + static_cast<float>(r * 0.42), static_cast<float>(y0 + (y1 - y0) * 0.55)},
                    {c.x, static_cast<float>(y1)},
                    {c.x - static_cast<float>(r * 0.42), static_cast<float>(y0 + (y1 - y0) * 0.55)},
                    {c.x - static_cast<float>(r * 0.85), static_cast<float>(y1)}})
            .fillVertical(Color::hex(0xFFF2B0), Color::hex(0xF0A81F), y1, y0)
            .outline(P::outline(), kLine * 0.8);
        a.circle(c.x, y0 + 0.14, r * 0.1).fill(P::red()).outline(P::outline(), kLine * 0.4);
        a.circle(c.x + r * 0.5, y0 + 0.12, r * 0.07).fill(P::blue()).outline(P::outline(), kLine * 0.4);
    } else if (h == "turban") {
        // A wide, flat ellipse in a lightened weapon colour; the two curves across it suggest
        // wrapped folds.
        a.ellipse(c.x - r * 0.05, c.y + r * 0.72, r * 1.08, r * 0.55)
            .shaded(light(s.weapon, 0.5f), c.y + r * 1.3, c.y + r * 0.2, kLine);
        for (double k : {0.55, 0.8})
            a.moveTo(c.x - r * 0.95, c.y + r * (k - 0.15))
                .curveTo(c.x - r * 0.3, c.y + r * (k + 0.35), c.x + r * 0.4, c.y + r * (k + 0.3),
                         c.x + r * 0.95, c.y + r * (k + 0.05))
                .outline(dark(light(s.weapon, 0.5f), 0.3f), kLine * 0.6);
        a.circle(c.x + r * 0.75, c.y + r * 0.72, r * 0.12).fill(P::teal()).outline(P::outline(), kLine * 0.5);
    } else if (h == "bare") {
        tuft(a, s.hair, g, c.y + r * 0.35);
    }
}

// Painted from back to front: the quiver's arrows, the skull, the face and then the hat. The hood
// takes a path of its own.
void paintHead(VectorArt& a, const FighterStyle& s, const Box& bx) {
    HeadGeo g = headGeo(bx);
    {
        // Into body space for the quiver's arrows.
        const FigurePart& row = *figure::findPart("head");
        // Moves the origin back by the head row's offset, so the arrows use the coordinates of the
        // case in the body sprite. The scope ends the shift before the head is drawn. There must
        // be a part row named "head".
        Turn toBody(a, {-row.x, -row.y}, 0);
        quiverArrows(a, s);
    }
    if (s.hat == "hood") {
        // The hood frames the face: a cloth ball with a tip falling back, the face in its opening.
        Color cloth = dark(s.tunic, 0.12f);
        // The falling tip is painted before the ball of cloth, which hides its front edge.
        polygon(a, {{g.c.x - static_cast<float>(g.r * 0.6), g.c.y + static_cast<float>(g.r * 0.75)},
                    {static_cast<float>(bx.l + 0.03), g.c.y + static_cast<float>(g.r * 0.2)},
                    {g.c.x - static_cast<float>(g.r * 0.9), g.c.y - static_cast<float>(g.r * 0.1)}})
            .fill(cloth)
            .outline(P::outline(), kLine);
        a.circle(g.c.x - g.r * 0.04, g.c.y + g.r * 0.04, g.r * 1.1)
            .shaded(cloth, g.c.y + g.r * 1.1, g.c.y - g.r, kLine);
        // The opening is a skin disc of 0.8 radii, moved forward and slightly down, so more cloth
        // shows at the back than at the front.
        HeadGeo faceGeo{{g.c.x + static_cast<float>(g.r * 0.2), g.c.y - static_cast<float>(g.r * 0.08)},
                        g.r * 0.8};
        a.circle(faceGeo.c.x, faceGeo.c.y, faceGeo.r)
            .shaded(s.skin, faceGeo.c.y + faceGeo.r, faceGeo.c.y - faceGeo.r, kLine * 0.8);
        // The features use a geometry of their own, larger than the opening and further back, so
        // that eye and mouth keep nearly their usual size within the smaller disc.
        HeadGeo eyes{{g.c.x + static_cast<float>(g.r * 0.05), g.c.y - static_cast<float>(g.r * 0.05)},
                     g.r * 0.95};
        // No ear, since the cloth covers it. Returning here skips the skull and hat, which would
        // otherwise be painted over the hood.
        face(a, s, eyes, false);
        return;
    }
    skull(a, s, g);
    face(a, s, g);
    hat(a, s, g, bx);
}

// ---- limbs --------------------------------------------------------------------------------------

void paintLeg(VectorArt& a, const FighterStyle& s, const Box& bx, bool back) {
    // The far leg is darkened, which sets it behind the near one when the two cross.
    Color trousers = back ? dark(s.trousers, 0.18f) : s.trousers;
    Color boots = back ? dark(s.boots, 0.18f) : s.boots;
    double w = bx.w() * 0.68;
    // Knee and ankle are shares of the box height, 55% and 20% from the bottom, so they move with
    // a longer leg.
    double top = bx.t - 0.02, knee = bx.b + bx.h() * 0.55, ankle = bx.b + bx.h() * 0.2;
    a.roundedRect(-w / 2, ankle - 0.05, w, top - ankle + 0.05, w * 0.45).shaded(trousers, top, ankle, kLine);
    a.moveTo(-w / 2 + 0.06, knee).lineTo(w / 2 - 0.06, knee + 0.05).outline(dark(trousers, 0.3f), 0.05);
    // Boot: a shaft and a toe pointing where the figure faces.
    double sole = bx.b + 0.06;
    // The boot's shaft starts 0.3 above the ankle while the trouser leg ends 0.05 below it, so the
    // overlap hides the trouser's rounded end. The toe reaches almost to the box's right edge.
    a.moveTo(-w / 2 - 0.04, ankle + 0.3)
        .lineTo(w / 2 + 0.02, ankle + 0.3)
        .lineTo(w / 2 + 0.04, sole + 0.3)
        .curveTo(bx.r - 0.02, sole + 0.28, bx.r - 0.02, sole, bx.r - 0.1, sole)
        .lineTo(-w / 2 - 0.06, sole)
        .close()
        .shaded(boots, ankle + 0.3, sole, kLine);
    a.rect(-w / 2 - 0.04, ankle + 0.18, w + 0.06, 0.1).fill(light(boots, 0.25f));
}

// A bar with fully round ends, since the corner radius is half its width. It is centred on x 0, so
// the limb's pivot must lie on its axis; top and bottom are absolute heights.
void capsule(VectorArt& a, double w, double top, double bottom, Color c) {
    a.roundedRect(-w / 2, bottom, w, top - bottom, w / 2).shaded(c, top, bottom, kLine);
}

void fist(VectorArt& a, const FighterStyle& s, Vec2 c, double r) {
    a.circle(c.x, c.y, r).shaded(s.skin, c.y + r, c.y - r, kLine * 0.8);
    // Three short creases on the +x half divide the fist into fingers.
    for (int i = -1; i <= 1; ++i)
        a.moveTo(c.x + r * 0.15, c.y + i * r * 0.38)
            .lineTo(c.x + r * 0.72, c.y + i * r * 0.38)
            .outline(dark(s.skin, 0.3f), r * 0.12);
}

// A plain sleeve, a little darker than the tunic so the arm stands out against the body.
void paintArmUpper(VectorArt& a, const FighterStyle& s, const Box& bx) {
    capsule(a, bx.w() * 0.84, bx.t - 0.02, bx.b + 0.05, dark(s.tunic, 0.12f));
}

void paintArmLower(VectorArt& a, const FighterStyle& s, const Box& bx) {
    double w = bx.w() * 0.76;
    // The forearm stops 0.25 above the bottom of the box, where the fist is centred. Bracer and
    // fist come afterwards and cover its lower end.
    capsule(a, w, bx.t - 0.02, bx.b + 0.25, dark(s.skin, 0.08f));
    a.roundedRect(-w / 2 - 0.02, bx.b + 0.35, w + 0.04, 0.45, 0.06)
        .shaded(dark(s.weapon, 0.1f), bx.b + 0.8, bx.b + 0.35, kLine * 0.8);
    fist(a, s, {0, static_cast<float>(bx.b + 0.25)}, w * 0.5);
}

// A whole arm in one sprite, without a bend. The forearm is painted first and runs 0.1 up past the
// elbow, so the sleeve painted last overlaps it and leaves no gap. It draws no fist.
void paintArmBow(VectorArt& a, const FighterStyle& s, const Box& bx) {
    double w = bx.w() * 0.84;
    double elbow = bx.t - bx.h() * 0.47;
    capsule(a, w * 0.92, elbow + 0.1, bx.b + 0.1, s.skin);
    a.roundedRect(-w / 2, bx.b + 0.3, w, 0.6, 0.08).shaded(s.weapon, bx.b + 0.9, bx.b + 0.3, kLine * 0.8);
    a.moveTo(-w / 2 + 0.05, bx.b + 0.6)
        .lineTo(w / 2 - 0.05, bx.b + 0.6)
        .outline(light(s.weapon, 0.35f), 0.05);
    capsule(a, w, bx.t - 0.02, elbow, s.tunic);
}

// Centres the fist in the box rather than on the pivot. The radius of 40% of the shorter side
// leaves room for the outline.
void paintHand(VectorArt& a, const FighterStyle& s, const Box& bx) {
    fist(a, s, {static_cast<float>((bx.l + bx.r) / 2), static_cast<float>((bx.b + bx.t) / 2)},
         std::min(bx.w(), bx.h()) * 0.4);
}

// ---- hero levels --------------------------------------------------------------------------------

// Hair over the head, level 0 a short crop, level 9 a glowing golden mane with a crown circlet.
void paintHair(VectorArt& a, const FighterStyle& s, int level, const Box& bx) {
    // bx is the hair's own box, to keep long hair inside it.
    const FigurePart& headRow = *figure::findPart("head");
    // The head's geometry comes from the head row, not from the hair's box, so the hair keeps to
    // the skull even if its own sprite is resized.
    HeadGeo g = headGeo(Box(headRow));
    // Into hair space: the hair row sits on the head at (kHair.x, kHair.y).
    g.c = g.c - Vec2{figure::kHair.x, figure::kHair.y};
    Vec2 c = g.c;
    double r = g.r;
    Color hair = s.hair;
    // Level 8 mixes 45% gold into the hero's own hair colour and level 9 80%, so a hint of the
    // original shade remains.
    if (level >= 8) hair = mix(hair, Color::hex(0xFFD23F), level == 8 ? 0.45f : 0.8f);
    if (level >= 8)
        glow(a, {c.x, c.y + static_cast<float>(r * 0.7)}, r * 1.25,
             withAlpha(Color::hex(0xFFE066), level == 9 ? 0.6f : 0.35f));
    // Longer hair falls behind the neck from level 5.
    if (level >= 5) {
        // The fall reaches 0.45 radii below the head's centre at level 5 and 0.93 at level 9. The
        // std::max below stops its tip just above the bottom of the hair's box.
        double len = 0.45 + (level - 5) * 0.12;
        leaf(a, {c.x - static_cast<float>(r * 0.7), c.y + static_cast<float>(r * 0.5)},
             {c.x - static_cast<float>(r * 1.25),
              std::max(static_cast<float>(bx.b + 0.05), c.y - static_cast<float>(r * len))},
             r * 0.55)
            .shaded(dark(hair, 0.1f), c.y + r * 0.5, c.y - r * len, kLine * 0.8);
    }
    // The cap of hair, with more and taller spikes as the level rises.
    int spikes = level < 2 ? 0 : std::min(3 + (level - 2), 7);
    // Levels 0 and 1 have no spikes. Level 2 has three and each level adds one up to seven at
    // level 6, while the length keeps growing, from 0.23 radii at level 2 to 0.475 at level 9.
    double spikeLen = level < 2 ? 0 : 0.16 + 0.035 * level;
    std::vector<Vec2> pts;
    double front = c.y + r * (level == 1 ? 0.3 : 0.4);
    pts.push_back({c.x + static_cast<float>(r * 0.8), static_cast<float>(front)});
    // Two steps for each spike, so the odd points are the tips: three spikes give points 0 to 6,
    // with tips at 1, 3 and 5. The minimum of six keeps the smooth crop round.
    int n = std::max(spikes * 2, 6);
    for (int i = 0; i <= n; ++i) {
        // Sweeps from 36 degrees at the brow, over the crown, to 189 degrees at the nape. The 1.06
        // below keeps the hair just outside the skull.
        double t = 3.14159 * (0.2 + 0.85 * i / n);
        bool tip = spikes > 0 && i % 2 == 1;
        double rr = r * (1.06 + (tip ? spikeLen : 0.02));
        pts.push_back(
            {c.x + static_cast<float>(std::cos(t) * rr), c.y + static_cast<float>(std::sin(t) * rr)});
    }
    // The last three points lead back from the nape across the side of the head to the brow. They
    // lie inside the skull's circle and form the hairline that leaves the face open.
    pts.push_back({c.x - static_cast<float>(r * 0.95), c.y - static_cast<float>(r * 0.1)});
    pts.push_back({c.x - static_cast<float>(r * 0.55), c.y + static_cast<float>(r * 0.2)});
    pts.push_back({c.x + static_cast<float>(r * 0.1), c.y + static_cast<float>(r * 0.55)});
    polygon(a, pts).shaded(hair, c.y + r * 1.4, c.y, kLine);
    if (level == 1 || level >= 3) {
        // A fringe tuft falling forward over the brow.
        leaf(a, {c.x + static_cast<float>(r * 0.25), c.y + static_cast<float>(r * 0.85)},
             {c.x + static_cast<float>(r * 0.95), c.y + static_cast<float>(r * 0.35)}, r * 0.35)
            .shaded(hair, c.y + r * 0.85, c.y + r * 0.35, kLine * 0.8);
    }
    a.moveTo(c.x - r * 0.3, c.y + r * 0.95)
        .curveTo(c.x, c.y + r * 1.1, c.x + r * 0.3, c.y + r * 1.05, c.x + r * 0.5, c.y + r * 0.9)
        .outline(Color(1, 1, 1, 0.35f), r * 0.08);
    // Headband from level 4, a metal circlet from 6, a gem from 7, a crown's points at 9.
    if (level >= 4) {
        // Cloth in the weapon colour at levels 4 and 5, silver at 6 and 7, gold from 8.
        Color band = level >= 6 ? (level >= 8 ? Color::hex(0xFFD23F) : Color::hex(0xC8D0E0)) : s.weapon;
        // Path for the Clip, which cuts the band to the skull's width. The two edge lines are
        // stroked after the clip ends, so they keep their full thickness.
        a.circle(c.x, c.y, r * 1.0);
        {
            Clip clip(a);
            a.rect(c.x - r * 1.1, c.y + r * 0.42, r * 2.2, r * 0.2).fill(band);
        }
        a.moveTo(c.x - r * 0.93, c.y + r * 0.42)
            .lineTo(c.x + r * 0.93, c.y + r * 0.42)
            .outline(P::outline(), kLine * 0.5);
        a.moveTo(c.x - r * 0.8, c.y + r * 0.62)
            .lineTo(c.x + r * 0.8, c.y + r * 0.62)
            .outline(P::outline(), kLine * 0.5);
        if (level < 6)
            leaf(a, {c.x - static_cast<float>(r * 0.95), c.y + static_cast<float>(r * 0.52)},
                 {c.x - static_cast<float>(r * 1.35), c.y + static_cast<float>(r * 0.15)}, r * 0.22)
                .fill(band)
                .outline(P::outline(), kLine * 0.6);
    }
    if (level >= 7) {
        // The gem matches the colour paintArmour uses for the same hero's trim.
        Color gem = s.heroIndex == 0 ? P::blue() : P::red();
        a.circle(c.x + r * 0.62, c.y + r * 0.55, r * 0.12)
            .fillRadial(light(gem, 0.6f), gem, c.x + r * 0.6, c.y + r * 0.58, r * 0.12);
        a.outline(P::outline(), kLine * 0.5);
    }
    if (level == 9) {
        for (double k : {-0.45, 0.0, 0.45}) {
            // Three points rise from the upper edge of the circlet at 0.62 radii, the middle one
            // at the centre of the head.
            double x = c.x + k * r, y = c.y + r * 0.62;
            polygon(a, {{static_cast<float>(x - r * 0.13), static_cast<float>(y)},
                        {static_cast<float>(x), static_cast<float>(y + r * 0.38)},
                        {static_cast<float>(x + r * 0.13), static_cast<float>(y)}})
                .fill(Color::hex(0xFFE066))
                .outline(P::outline(), kLine * 0.5);
        }
        sparkle(a, {c.x + static_cast<float>(r * 0.9), c.y + static_cast<float>(r * 1.15)}, r * 0.22);
    }
}

// Armour over the tunic: level 0 a leather harness, then vest, studs, mail, plate and gold.
void paintArmour(VectorArt& a, const FighterStyle& s, int level) {
    // Drawn in body space, whatever offset the armour row gives.
    Turn toBody(a, {-figure::kArmour.x, -figure::kArmour.y}, 0);
    // The suit is measured from the body row, not from the armour's own, so it fits the tunic.
    // Both lookups in this file expect their row to exist.
    const FigurePart& bodyRow = *figure::findPart("body");
    Box body(bodyRow);
    // The tunic's edges from paintBody, widened by 0.02 at each side so the cloth does not show
    // past the armour. The lower limit starts 0.35 above the hem, just over the belt.
    double tl = body.l + body.w() * 0.16 - 0.02, tr = body.r - body.w() * 0.16 + 0.02;
    double tb = body.b + body.h() * 0.1 + 0.35, tt = body.t - body.h() * 0.07 - 0.05;
    Color leather = Color::hex(0x8B5A2B), mail = Color::hex(0xB8C0D0), steel = Color::hex(0xD0D8E6);
    Color gold = Color::hex(0xFFC83A), trim = s.heroIndex == 0 ? P::blue() : P::red();
    if (level >= 8)
        glow(a, {0.f, static_cast<float>((tb + tt) / 2)}, 1.0,
             withAlpha(Color::hex(0xFFE066), level == 9 ? 0.55f : 0.3f));
    // Leather up to level 3, mail at 4 and 5, steel at 6 and 7, gold from 8. The shoulder guards
    // below repeat these steps, so change both together.
    Color plate = level <= 3 ? leather : level <= 5 ? mail : level <= 7 ? steel : gold;
    if (level == 0) {
        // A harness: a second strap and a pouch.
        a.moveTo(tr - 0.1, tt - 0.05).lineTo(tl + 0.2, tb).outline(P::outline(), 0.18);
        a.moveTo(tr - 0.1, tt - 0.05).lineTo(tl + 0.2, tb).outline(leather, 0.11);
        a.roundedRect(tr - 0.45, tb - 0.1, 0.32, 0.28, 0.06)
            .shaded(leather, tb + 0.18, tb - 0.1, kLine * 0.7);
        // The harness is complete here, and the chest piece below would cover it.
        return;
    }
    // The chest piece grows with the level: a vest first, a full cuirass from level 4.
    double inset = level <= 2 ? 0.18 : 0.06;
    double bottom = level <= 2 ? tb + 0.05 : tb - 0.12;
    a.roundedRect(tl + inset, bottom, tr - tl - 2 * inset, tt - bottom, 0.28)
        .shaded(plate, tt, bottom, kLine);
    if (level <= 3) {
        a.moveTo(tr - 0.25, tt).lineTo(tr - 0.25, bottom).outline(dark(leather, 0.35f), 0.05);
        if (level == 3)
            for (int i = 0; i < 3; ++i)
                for (double x : {tl + 0.35, tl + 0.7})
                    a.circle(x, bottom + 0.25 + i * 0.35, 0.05)
                        .fill(Color::hex(0xE0E4EE))
                        .outline(P::outline(), 0.03);
    } else if (level <= 5) {
        // Mail rings.
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 4; ++col) {
                // Odd rows shift by 0.13, half the 0.26 column step, so the rings interlock like
                // brickwork.
                double x = tl + 0.28 + col * 0.26 + (row % 2) * 0.13, y = bottom + 0.2 + row * 0.26;
                // Leaves out rings that would run over the front edge, which the shifted rows
                // reach first.
                if (x > tr - 0.15) continue;
                a.circle(x, y, 0.09).outline(dark(mail, 0.35f), 0.035);
            }
    } else {
        // Plate: a centre ridge and a gloss.
        a.moveTo(0.05, tt - 0.1).lineTo(0.05, bottom + 0.1).outline(dark(plate, 0.25f), 0.06);
        a.gloss(tl + 0.2, tt - 0.45, tr - tl - 0.4, 0.3, 0.12, 0.55f);
        if (level >= 7)
            a.roundedRect(tl + 0.06, bottom, tr - tl - 0.12, 0.16, 0.06)
                .fill(trim)
                .outline(P::outline(), kLine * 0.6);
    }
    if (level >= 2) {
        // Shoulder guards, larger with rank.
        double pr = 0.22 + 0.03 * level;
        // One guard on each shoulder. The radius grows from 0.28 at level 2 to 0.49 at level 9,
        // and the height is 70% of the width.
        for (double x : {tl + 0.22, tr - 0.22}) {
            a.ellipse(x, tt - 0.05, pr, pr * 0.7)
                .shaded(level >= 8   ? gold
                        : level >= 6 ? steel
                        : level >= 4 ? mail
                                     : leather,
                        tt + pr, tt - pr, kLine);
            // From steel upwards a line in the hero's colour crosses the guard.
            if (level >= 6)
                a.moveTo(x - pr * 0.7, tt - 0.05).lineTo(x + pr * 0.7, tt - 0.05).outline(trim, 0.06);
        }
    }
    if (level >= 8) {
        // An emblem: a star on the breast, a gem at its heart on the strongest suit.
        Vec2 e{static_cast<float>(tr - 0.5), static_cast<float>((tb + tt) / 2 + 0.1)};
        // The star takes the trim colour at level 8 and turns white at level 9, where the coloured
        // gem at its centre needs the contrast.
        star(a, e, 0.28, 0.12, 5)
            .fill(level == 9 ? Color::hex(0xFFFFFF) : trim)
            .outline(P::outline(), kLine * 0.6);
        if (level == 9) {
            a.circle(e.x, e.y, 0.09)
                .fillRadial(light(trim, 0.6f), trim, e.x - 0.02, e.y + 0.02, 0.09)
                .outline(P::outline(), 0.03);
            sparkle(a, {e.x + 0.3f, e.y + 0.3f}, 0.14);
        }
    }
}

// ---- styles -------------------------------------------------------------------------------------

Color parseColour(const std::string& text, Color fallback, std::string_view who) {
    // Accepts exactly '#' and six hex digits, so "#3A86FF" gives 0x3A86FF. Other text is logged
    // under the enemy's name and the fallback is used, so a bad entry costs a colour and not the
    // fighter.
    unsigned v = 0;
    if (text.size() == 7 && text[0] == '#') {
        auto [end, ec] = std::from_chars(text.data() + 1, text.data() + 7, v, 16);
        // from_chars stops at the first character it cannot read and still reports success, so the
        // end has to be checked too: "#12zz34" would otherwise pass as 0x12.
        if (ec == std::errc() && end == text.data() + 7) return Color::hex(v);
    }
    QC_LOG_WARN("enemy '{}' has a malformed look colour '{}'; drawn in a default colour", who, text);
    return fallback;
}

// Index 0 gives the first hero and other values the second. `mark` stays empty and `boss` false,
// so heroes carry a single pale-feathered arrow and no back shield.
FighterStyle heroStyle(int index) {
    FighterStyle s;
    s.hero = true;
    s.heroIndex = index;
    if (index == 0) {  // talvek: blues
        s.skin = P::skin();
        s.tunic = Color::hex(0x3A86FF);
        s.trousers = Color::hex(0x2B3A8C);
        s.boots = Color::hex(0x6B3F1F);
        s.weapon = Color::hex(0x2EC4B6);
        s.hair = Color::hex(0x7A4A22);
    } else {  // morrik: reds and earth
        s.skin = Color::hex(0xE8AE7E);
        s.tunic = Color::hex(0xE8452C);
        s.trousers = Color::hex(0x5A3A22);
        s.boots = Color::hex(0x3A2A20);
        s.weapon = Color::hex(0xFFB627);
        s.hair = Color::hex(0x2A1E1E);
    }
    // Heroes wear no painted hat, because their hair is a separate sprite for each level.
    s.hat = "none";
    return s;
}

FighterStyle enemyStyle(const EnemyStats& e) {
    // completeLook works on a copy, so the roster entry stays as it was passed in.
    EnemyStats filled = e;
    EnemyRoster::completeLook(filled);
    const EnemyLook& look = filled.look;
    FighterStyle s;
    s.tunic = parseColour(look.body, Color::hex(0x8C96A8), e.name);
    s.weapon = parseColour(look.weapon, P::wood(), e.name);
    s.hat = look.hat;
    s.mark = look.mark;
    s.boss = look.boss;
    // Derived from the tunic, darkened and pulled a quarter of the way towards the outline colour,
    // so the trousers match without an entry of their own.
    s.trousers = mix(dark(s.tunic, 0.45f), P::outline(), 0.25f);
    s.boots = s.boss ? Color::hex(0x2A2A35) : Color::hex(0x5A3A22);
    static constexpr unsigned kSkins[] = {0xFFCC9E, 0xE0A878, 0xC08050, 0xF2C7A0};
    // Skin and hair come from a hash of the name, so an enemy looks the same on each run without
    // storing either. The unsigned sum wraps on overflow, and the cast gives the same value
    // whether char is signed or not.
    uint32_t h = 0;
    for (char c : e.name) h = h * 31 + static_cast<uint8_t>(c);
    s.skin = Color::hex(kSkins[h % 4]);
    static constexpr unsigned kHair[] = {0x2A1E1E, 0x5A3A22, 0x8A5A2A, 0x3A3F55};
    // Uses the two bits above those that chose the skin, so the two choices can differ. The name
    // "ab" hashes to 3105, which gives skin 1 and hair 0.
    s.hair = Color::hex(kHair[(h / 4) % 4]);
    return s;
}

using Painter = void (*)(VectorArt&, const FighterStyle&, const Box&);

// Returns plain function pointers. The leg lambdas capture nothing, so they convert to one, and
// they fix the `back` flag. A name without a branch is drawn as a hand, so a new row in
// figure::kParts needs a line here.
Painter painterFor(std::string_view part) {
    if (part == "body") return paintBody;
    if (part == "head") return paintHead;
    if (part == "leg_back")
        return [](VectorArt& a, const FighterStyle& s, const Box& b) { paintLeg(a, s, b, true); };
    if (part == "leg_front")
        return [](VectorArt& a, const FighterStyle& s, const Box& b) { paintLeg(a, s, b, false); };
    if (part == "arm_upper") return paintArmUpper;
    if (part == "arm_lower") return paintArmLower;
    if (part == "arm_bow") return paintArmBow;
    return paintHand;  // hand, hand_draw
}

// Takes size and pivot from the same row that Box is built from, so the painter's coordinates
// match the sprite's area.
eng::SpritePtr partSprite(std::string name, const FigurePart& row, std::function<void(VectorArt&)> paint) {
    return unitSprite(std::move(name), {row.width, row.height}, {row.pivotX, row.pivotY}, std::move(paint));
}

void registerLook(std::string_view look, const StylePtr& style) {
    for (const FigurePart& row : figure::kParts) {
        Painter paint = painterFor(row.name);
        Box box(row);
        // The closure copies the style pointer, the painter and the box, so it depends on neither
        // this loop nor the roster. All parts of a look share the one style.
        eng::Resources::registerSprite(
            fighterArtPath(look, row.name),
            partSprite(std::string(row.name), row,
                       [style, paint, box](VectorArt& a) { paint(a, *style, box); }));
    }
}

}  // namespace

std::string fighterArtPath(std::string_view look, std::string_view part) {
    std::string path = "Fighters/";
    path += look;
    path += '/';
    path += part;
    return path;
}

// The prefix keeps an enemy who shares a hero's name from taking over that hero's pictures.
std::string enemyLookName(std::string_view enemyName) {
    return "enemy_" + std::string(enemyName);
}

// Builds the styles at the time of the call, so a later change to the roster shows once this has
// run again.
void registerFighterArt(const EnemyRoster& roster) {
    // The index selects both the style and the entry in kHeroLooks, so the two orders must agree.
    for (int i = 0; i < 2; ++i) {
        auto style = std::make_shared<const FighterStyle>(heroStyle(i));
        std::string_view look = kHeroLooks[i];
        registerLook(look, style);
        for (int level = 0; level < figure::kHeroLevels; ++level) {
            // Hair is given its box to keep long hair inside the sprite. Armour needs none, as
            // paintArmour measures itself from the body row.
            Box hairBox(figure::kHair);
            eng::Resources::registerSprite(
                fighterArtPath(look, "hair_" + std::to_string(level)),
                partSprite("hair_" + std::to_string(level), figure::kHair,
                           [style, level, hairBox](VectorArt& a) { paintHair(a, *style, level, hairBox); }));
            eng::Resources::registerSprite(
                fighterArtPath(look, "armour_" + std::to_string(level)),
                partSprite("armour_" + std::to_string(level), figure::kArmour,
                           [style, level](VectorArt& a) { paintArmour(a, *style, level); }));
        }
    }
    for (const EnemyStats& e : roster.enemies)
        registerLook(enemyLookName(e.name), std::make_shared<const FighterStyle>(enemyStyle(e)));
}

}  // namespace content
