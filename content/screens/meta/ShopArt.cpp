/*
 * Paints the pictures of the hero screen and the bow shop as vector shapes and registers them as
 * named sprites. Small painters take a canvas, and often a size and a colour, so one painter can
 * serve several names; registerShopUiArt ties names, sizes and colours together and reg hands each
 * painter to the sprite store. Registration and lookup build their paths with the same helper,
 * which keeps the two sides matched. Coordinates are canvas units with y growing downwards, and
 * later shapes cover earlier ones, so the order of the drawing calls matters.
 */
#include "content/screens/meta/ShopArt.h"

#include <cmath>
#include <functional>

#include "engine/core/Resources.h"
#include "engine/render/VectorArt.h"

namespace content {

using eng::Color;
using eng::Vec2;
using eng::VectorArt;
using P = eng::VectorArt::Palette;

// Both registering and loading go through this prefix, so changing it here moves the two together.
// The view is copied into a string, so it need not end in a null character.
std::string shopUiSpritePath(std::string_view name) {
    return "MetaUi/Spr/" + std::string(name);
}

eng::SpritePtr shopUiSprite(std::string_view name) {
    return eng::Resources::loadSprite(shopUiSpritePath(name));
}

namespace {

// The 8 unit inset leaves room for the outline at the canvas edge. The gradient runs over the same
// span as the shape, from 8 to h - 8.
void panel(VectorArt& a, double w, double h, Color top, Color bottom) {
    a.roundedRect(8, 8, w - 16, h - 16, 28).fillVertical(top, bottom, 8, h - 8);
    a.outline(P::outline(), 10);
}

// Two slabs of equal size lie 10 units apart, and the darker one shows as a lip under the face.
// With h = 150 the face covers 8 to 132 and the lip ends at 142. The face's middle is therefore 5
// units above the canvas middle, which is why the shop places captions and icons on such buttons
// at y 5.
void raisedButton(VectorArt& a, double w, double h, Color c) {
    // The radius may not exceed half the slab's height. That limit takes over from 26 only below h
    // = 78, so a 90 high button still gets 26.
    const double r = std::min(26.0, (h - 26) / 2);
    a.roundedRect(8, 18, w - 16, h - 26, r).fill(VectorArt::shade(c, -0.35f)).outline(P::outline(), 8);
    a.roundedRect(8, 8, w - 16, h - 26, r).shaded(c, 8, h - 18, 8);
    a.gloss(24, 14, w - 48, (h - 26) * 0.4, r * 0.5, 0.45f);
}

// Everything scales with r, but the strokes have a floor so that small coins keep a visible rim:
// the outer one stops thinning below r = 25, the inner one below r = 20.
void coinIcon(VectorArt& a, double cx, double cy, double r) {
    a.circle(cx, cy, r).shaded(P::yellow(), cy - r, cy + r, std::max(3.0, r * 0.12));
    a.circle(cx, cy, r * 0.62).outline(VectorArt::shade(P::yellow(), -0.3f), std::max(2.0, r * 0.1));
    a.gloss(cx - r * 0.55, cy - r * 0.75, r * 1.1, r * 0.5, r * 0.25, 0.5f);
}

void playBadge(VectorArt& a, double cx, double cy, double r) {
    a.circle(cx, cy, r).fill(P::white()).outline(P::outline(), std::max(3.0, r * 0.14));
    // The triangle reaches 0.5 r to the right but only 0.32 r to the left. Its centroid is then at
    // (0.5 - 0.32 - 0.32) / 3, about -0.05 r, so it looks centred in the disc.
    a.moveTo(cx - r * 0.32, cy - r * 0.45)
        .lineTo(cx + r * 0.5, cy)
        .lineTo(cx - r * 0.32, cy + r * 0.45)
        .close();
    a.fill(P::orange());
}

void lockBadge(VectorArt& a) {
    // A padlock: shackle above a rounded body with a keyhole.
    a.moveTo(30, 52).lineTo(30, 36).curveTo(30, 10, 70, 10, 70, 36).lineTo(70, 52).outline(P::outline(), 14);
    // The same path again, 7 wide over 14, leaves a dark rim of 3.5 on both sides. The two paths
    // must stay identical.
    a.moveTo(30, 52)
        .lineTo(30, 36)
        .curveTo(30, 10, 70, 10, 70, 36)
        .lineTo(70, 52)
        .outline(Color::hex(0xB8C0D8), 7);
    // Drawn after the shackle to hide its open ends: the legs run down to 52 and the body starts
    // at 46.
    a.roundedRect(16, 46, 68, 48, 10).shaded(P::yellow(), 46, 94, 7);
    a.circle(50, 64, 7).fill(P::outline());
    a.rect(47, 66, 6, 14).fill(P::outline());
}

void equippedBadge(VectorArt& a) {
    a.circle(50, 50, 42).shaded(P::green(), 8, 92, 7);
    a.moveTo(28, 52).lineTo(44, 68).lineTo(73, 35).outline(P::white(), 12);
}

void arrowButton(VectorArt& a, bool left) {
    a.circle(60, 60, 52).shaded(P::blue(), 8, 112, 8);
    a.gloss(26, 16, 68, 30, 15, 0.4f);
    // The sign mirrors the arrow around x = 60. The right arrow has its tip at 80 and its base at
    // 46, the left one its tip at 40 and its base at 74.
    const double s = left ? -1 : 1;
    a.moveTo(60 - s * 14, 32).lineTo(60 + s * 20, 60).lineTo(60 - s * 14, 88).close();
    a.fill(P::white()).outline(P::outline(), 5);
}

void barBack(VectorArt& a, double w, double h) {
    a.roundedRect(4, 4, w - 8, h - 8, (h - 8) / 2).fill(Color::hex(0x2B3158)).outline(P::outline(), 6);
}

// The inset is 8 where barBack uses 4, so a 4 unit rim of the track stays visible around the fill.
// The bar is painted at full length; the shop screen shows a value by changing the image's fill
// amount.
void barFill(VectorArt& a, double w, double h, Color c) {
    a.roundedRect(8, 8, w - 16, h - 16, (h - 16) / 2).shaded(c, 8, h - 8, 0.1);
    a.gloss(16, 10, w - 32, (h - 16) * 0.35, (h - 16) * 0.2, 0.45f);
}

void tab(VectorArt& a, double w, double h, bool selected) {
    const Color c = selected ? P::orange() : Color::hex(0x8C93B8);
    // The height is h - 8 from a start of 8, so the tab runs to the bottom edge of its canvas
    // without a margin there, unlike the panels.
    a.roundedRect(8, 8, w - 16, h - 8, 26).shaded(c, 8, h, 8);
    if (selected) a.gloss(24, 14, w - 48, h * 0.3, 12, 0.45f);
}

void cellBack(VectorArt& a, double w, double h) {
    a.roundedRect(6, 6, w - 12, h - 12, 22)
        .fillVertical(Color::hex(0xFFFFFF), Color::hex(0xE4EBFA), 6, h - 6);
    a.outline(P::outline(), 7);
    a.roundedRect(24, 20, w - 48, h * 0.5, 16).fillVertical(Color::hex(0xBDEBFF), P::sky(), 20, 20 + h * 0.5);
}

// The dark lower ellipse shows as the side of the disc. With h = 140 it reaches down to 126 while
// the top face ends at about 104, leaving some 22 units of side.
void pedestal(VectorArt& a, double w, double h) {
    a.ellipse(w / 2, h * 0.55, w / 2 - 8, h * 0.35)
        .fill(VectorArt::shade(P::purple(), -0.35f))
        .outline(P::outline(), 8);
    // The shading limits are the ellipse's own top and bottom: 0.42 - 0.32 = 0.1 and 0.42 + 0.32 =
    // 0.74 of h.
    a.ellipse(w / 2, h * 0.42, w / 2 - 8, h * 0.32).shaded(P::purple(), h * 0.1, h * 0.74, 8);
    a.ellipse(w / 2, h * 0.4, w * 0.3, h * 0.14).fill(eng::Color{1, 1, 1, 0.25f});
}

// Twelve rays of 12 degrees start every 30 degrees, which leaves gaps of 18 degrees. The alpha of
// the given colour is ignored: the rays use 0.45 and the white core 0.6.
void burst(VectorArt& a, double w, double h, Color c) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 4;
    for (int i = 0; i < 12; ++i) {
        const double t0 = (i * 30.0 - 6) * M_PI / 180, t1 = (i * 30.0 + 6) * M_PI / 180;
        a.moveTo(cx, cy)
            .lineTo(cx + r * std::cos(t0), cy + r * std::sin(t0))
            .lineTo(cx + r * std::cos(t1), cy + r * std::sin(t1))
            .close();
        a.fill(eng::Color{c.r, c.g, c.b, 0.45f});
    }
    a.circle(cx, cy, r * 0.35).fill(eng::Color{1, 1, 1, 0.6f});
}

// One hundred canvas units make one sprite unit, so a 1000 by 1500 panel becomes 10 by 15. The
// painter is moved into the sprite and may run after the caller has returned, so it must own what
// it captures.
void reg(std::string_view name, Vec2 canvasSize, std::function<void(VectorArt&)> paint) {
    eng::Resources::registerSprite(
        shopUiSpritePath(name),
        VectorArt::makeSprite(std::string(name), {canvasSize.x / 100, canvasSize.y / 100}, std::move(paint),
                              {0.5f, 0.5f}, canvasSize.x, canvasSize.y));
}

}  // namespace

// A size stands twice in most rows, once for the canvas and once for the painter. Change both
// together, or the picture no longer fits its canvas.
void registerShopUiArt() {
    // The two panel painters capture these by value, because the locals are gone once this
    // function returns.
    const Color cream = Color::hex(0xFFF7E6), creamDark = Color::hex(0xF6DFB4);
    reg("panel_hero", {1000, 1500}, [=](VectorArt& a) { panel(a, 1000, 1500, cream, creamDark); });
    reg("panel_shop", {1000, 1700}, [=](VectorArt& a) { panel(a, 1000, 1700, cream, creamDark); });
    reg("panel_info", {920, 420}, [](VectorArt& a) { panel(a, 920, 420, P::white(), Color::hex(0xE8EEFA)); });
    reg("panel_notify", {800, 520},
        [](VectorArt& a) { panel(a, 800, 520, P::white(), Color::hex(0xEEF2FA)); });
    reg("title", {620, 130}, [](VectorArt& a) { raisedButton(a, 620, 130, P::red()); });
    reg("cell", {280, 400}, [](VectorArt& a) { cellBack(a, 280, 400); });
    reg("btn_green", {420, 150}, [](VectorArt& a) { raisedButton(a, 420, 150, P::green()); });
    reg("btn_green_small", {240, 90}, [](VectorArt& a) { raisedButton(a, 240, 90, P::green()); });
    reg("btn_yellow_small", {240, 90}, [](VectorArt& a) { raisedButton(a, 240, 90, P::yellow()); });
    reg("btn_orange_small", {240, 90}, [](VectorArt& a) {
        raisedButton(a, 240, 90, P::orange());
        // The badge covers x 16 to 60 on the left of the face, so a caption on this button has to
        // move right, as the shop cell's does.
        playBadge(a, 38, 42, 22);
    });
    reg("btn_blue_small", {240, 90}, [](VectorArt& a) { raisedButton(a, 240, 90, P::blue()); });
    reg("btn_grey", {240, 90}, [](VectorArt& a) { raisedButton(a, 240, 90, Color::hex(0x8C93B8)); });
    reg("btn_upgrade", {520, 150}, [](VectorArt& a) { raisedButton(a, 520, 150, P::green()); });
    reg("tab_normal", {300, 110}, [](VectorArt& a) { tab(a, 300, 110, false); });
    reg("tab_select", {300, 110}, [](VectorArt& a) { tab(a, 300, 110, true); });
    reg("bar_back", {440, 50}, [](VectorArt& a) { barBack(a, 440, 50); });
    reg("bar_red", {440, 50}, [](VectorArt& a) { barFill(a, 440, 50, P::red()); });
    reg("bar_blue", {440, 50}, [](VectorArt& a) { barFill(a, 440, 50, P::blue()); });
    reg("bar_green", {440, 50}, [](VectorArt& a) { barFill(a, 440, 50, P::green()); });
    reg("coin", {100, 100}, [](VectorArt& a) { coinIcon(a, 50, 50, 42); });
    reg("video", {100, 100}, [](VectorArt& a) { playBadge(a, 50, 50, 42); });
    reg("lock", {100, 100}, [](VectorArt& a) { lockBadge(a); });
    reg("equipped", {100, 100}, [](VectorArt& a) { equippedBadge(a); });
    reg("arrow_left", {120, 120}, [](VectorArt& a) { arrowButton(a, true); });
    reg("arrow_right", {120, 120}, [](VectorArt& a) { arrowButton(a, false); });
    reg("pedestal", {360, 140}, [](VectorArt& a) { pedestal(a, 360, 140); });
    reg("burst_gold", {600, 600}, [](VectorArt& a) { burst(a, 600, 600, P::yellow()); });
    reg("burst_green", {600, 600}, [](VectorArt& a) { burst(a, 600, 600, P::green()); });
    reg("dim", {100, 100}, [](VectorArt& a) {
        a.rect(0, 0, 100, 100).fill(eng::Color{0.06f, 0.07f, 0.16f, 0.72f});
    });
    // The string of a carousel figure's bow, in bow units: nock to nock, as the duel draws it at rest.
    eng::Resources::registerSprite(
        shopUiSpritePath("bow_string"),
        VectorArt::makeSprite(
            "bow_string", {0.1f, 2.7f},
            [](VectorArt& a) {
                // Outlined, so it reads on the light panel too.
                a.rect(3, 1, 4, 268).fill(Color::hex(0xF4EFE1)).outline(P::outline(), 2);
            },
            {0.5f, 0.5f}, 10, 270));
    // The coming-soon figure: a hooded silhouette with a question mark, in figure units (7 tall).
    eng::Resources::registerSprite(
        shopUiSpritePath("mystery"),
        VectorArt::makeSprite(
            "mystery", {5.f, 7.f},
            [](VectorArt& a) {
                // The canvas is 500 by 700 for a figure of 5 by 7 units, the same 100 to 1 scale
                // that reg uses.
                const Color shadow = Color::hex(0x3A3F66);
                a.roundedRect(140, 330, 220, 300, 60).fill(shadow).outline(P::outline(), 10);
                // The head comes second and overlaps the body: it reaches down to 380 while the
                // body starts at 330.
                a.circle(250, 230, 150).fill(shadow).outline(P::outline(), 10);
                // The hook of the question mark is an open path, stroked and not filled. It ends
                // at y 290 and the dot's top is at 325, which keeps the two apart.
                a.moveTo(200, 200)
                    .curveTo(200, 120, 310, 120, 305, 195)
                    .curveTo(300, 240, 250, 240, 250, 290);
                a.outline(P::yellow(), 34);
                a.circle(250, 345, 20).fill(P::yellow());
            },
            {0.5f, 0.5f}, 500, 700));
    reg("icon_attack", {80, 80}, [](VectorArt& a) {
        a.moveTo(14, 66).lineTo(60, 20).outline(P::outline(), 14);
        a.moveTo(14, 66).lineTo(60, 20).outline(Color::hex(0xD8DEEA), 8);
        // The shaft ends at 60, 20, the exact middle of the head's back edge from 52, 12 to 68,
        // 28. Move the three points together with the shaft.
        a.moveTo(52, 12).lineTo(70, 10).lineTo(68, 28).close();
        a.fill(P::red()).outline(P::outline(), 4);
    });
    reg("icon_defense", {80, 80}, [](VectorArt& a) {
        // The two sides mirror around x = 40, for example 70 with 10 and 66 with 14, so an edit on
        // one side needs its twin on the other.
        a.moveTo(40, 8)
            .lineTo(70, 18)
            .lineTo(66, 48)
            .curveTo(60, 62, 48, 70, 40, 74)
            .curveTo(32, 70, 20, 62, 14, 48);
        a.lineTo(10, 18).close();
        a.shaded(P::blue(), 8, 74, 5);
    });
    reg("icon_hp", {80, 80}, [](VectorArt& a) {
        // The heart is two curves, from the bottom point up to the notch at 40, 24 and back. Their
        // control points mirror around x = 40: 4 with 76 and 8 with 72.
        a.moveTo(40, 70).curveTo(4, 44, 8, 10, 40, 24).curveTo(72, 10, 76, 44, 40, 70).close();
        a.shaded(P::green(), 14, 70, 5);
    });
}

}  // namespace content
