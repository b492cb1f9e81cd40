/*
 * Paints the start-up picture as vector shapes on a 1080 by 1920 canvas and turns it into one
 * sprite. The painter works from back to front, and a later shape covers an earlier one, so the
 * order of the statements is the order of depth. The banner is painted without words; the start-up
 * scene lays its title over it.
 */
#include "content/services/StartupArt.h"

#include "engine/render/VectorArt.h"

namespace content {

namespace {

using eng::VectorArt;
using P = VectorArt::Palette;

constexpr double kW = 1080, kH = 1920;

void paintSplash(VectorArt& a) {
    a.rect(0, 0, kW, kH).fillVertical(VectorArt::shade(P::sky(), 0.35f), P::sky(), 0, kH * 0.7);
    a.circle(860, 300, 110).fill(VectorArt::shade(P::yellow(), 0.3f)).outline(P::outline(), 8);
    // Two rows of hills, the nearer one darker.
    a.moveTo(0, 1380).curveTo(260, 1180, 520, 1220, 700, 1330).curveTo(860, 1240, 980, 1230, kW, 1290);
    a.lineTo(kW, kH).lineTo(0, kH).close().shaded(VectorArt::shade(P::green(), 0.2f), 1180, kH, 8);
    a.moveTo(0, 1560).curveTo(300, 1440, 640, 1470, kW, 1560).lineTo(kW, kH).lineTo(0, kH).close();
    a.shaded(VectorArt::shade(P::green(), -0.2f), 1440, kH, 8);
    // The target on its stand.
    a.roundedRect(520, 1140, 40, 300, 12).shaded(P::wood(), 1140, 1440, 8);
    const double cx = 540, cy = 1020;
    const eng::Color rings[] = {P::white(), P::red(), P::white(), P::red(), P::yellow()};
    double r = 230;
    // Largest ring first, so that the smaller ones stay visible on top: the radii run 230, 186,
    // 142, 98, 54.
    for (const eng::Color& c : rings) {
        a.circle(cx, cy, r).fill(c).outline(P::outline(), 8);
        r -= 44;
    }
    // An arrow in the bull's-eye, fletching up and to the left.
    a.moveTo(cx - 12, cy - 6).lineTo(cx - 300, cy - 250).outline(P::outline(), 22);
    // The same line drawn thinner over the dark one leaves an edge of (22 - 12) / 2 = 5 units on
    // both sides.
    a.moveTo(cx - 12, cy - 6).lineTo(cx - 300, cy - 250).outline(P::wood(), 12);
    a.moveTo(cx - 300, cy - 250).lineTo(cx - 360, cy - 250).lineTo(cx - 320, cy - 210).close();
    a.fill(P::red()).outline(P::outline(), 6);
    a.moveTo(cx - 300, cy - 250).lineTo(cx - 300, cy - 310).lineTo(cx - 260, cy - 270).close();
    a.fill(P::red()).outline(P::outline(), 6);
    // The title banner.
    a.roundedRect(110, 360, 860, 220, 40).shaded(P::orange(), 360, 580, 10);
    a.gloss(130, 372, 820, 90, 30);
}

}  // namespace

eng::SpritePtr startupSplashSprite() {
    // Made on the first call and shared by later ones; 1080 canvas units over 10.8 world units is
    // 100 to one.
    static const eng::SpritePtr sprite =
        VectorArt::makeSprite("startup_splash", {10.8f, 19.2f}, paintSplash, {0.5f, 0.5f}, kW, kH);
    return sprite;
}

}  // namespace content
