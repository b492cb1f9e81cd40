/*
 * Draws the pictures of the service screens from vector shapes and registers them as sprites under
 * resource paths. The painters take a size and draw in canvas units with y running downwards;
 * registerServicesUiArt pairs them with names and sizes, and reg turns a pair into a sprite.
 * Screens fetch the result by its short name through servicesUiSprite, so registration has to come
 * before the first lookup.
 */
#include "content/services/ui/ServicesUiArt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Resources.h"
#include "engine/render/VectorArt.h"

namespace content {

using eng::Color;
using eng::Vec2;
using eng::VectorArt;
using P = eng::VectorArt::Palette;

// The one place that forms the path; registering and loading both go through it, so they cannot
// drift apart.
std::string servicesUiSpritePath(std::string_view name) {
    return "ServicesUi/Spr/" + std::string(name);
}

eng::SpritePtr servicesUiSprite(std::string_view name) {
    return eng::Resources::loadSprite(servicesUiSpritePath(name));
}

namespace {

// A white rounded panel with the navy outline; w × h canvas units.
void panel(VectorArt& a, double w, double h) {
    // Inset by 8 so that the 10-unit outline, half of which lies outside the shape, still fits on
    // the canvas.
    a.roundedRect(8, 8, w - 16, h - 16, 24).fillVertical(P::white(), Color::hex(0xEEF2FA), 8, h - 8);
    a.outline(P::outline(), 10);
}

// A raised button: a darker base below the face, a gloss band on top.
void raisedButton(VectorArt& a, double w, double h, Color c) {
    // Half the height of the face, which gives fully round ends. For a 480 by 150 button r is 62,
    // the face spans 8 to 132 and the base 18 to 142, so 10 units of the base show below as the
    // raised edge.
    const double r = (h - 26) / 2;
    a.roundedRect(8, 18, w - 16, h - 26, r).fill(VectorArt::shade(c, -0.35f)).outline(P::outline(), 8);
    a.roundedRect(8, 8, w - 16, h - 26, r).shaded(c, 8, h - 18, 8);
    a.gloss(30, 16, w - 60, (h - 26) * 0.4, r * 0.5, 0.45f);
}

void playBadge(VectorArt& a, double cx, double cy, double r) {
    a.circle(cx, cy, r).fill(P::white()).outline(P::outline(), 6);
    // The triangle reaches 0.5 r to the right but just 0.32 r to the left. Its centre of mass lies
    // near the middle of the disc that way, and it looks centred.
    a.moveTo(cx - r * 0.32, cy - r * 0.45)
        .lineTo(cx + r * 0.5, cy)
        .lineTo(cx - r * 0.32, cy + r * 0.45)
        .close();
    a.fill(P::orange());
}

void closeButton(VectorArt& a) {
    a.circle(50, 50, 42).shaded(P::red(), 8, 92, 7);
    a.moveTo(33, 33).lineTo(67, 67).outline(P::white(), 11);
    a.moveTo(67, 33).lineTo(33, 67).outline(P::white(), 11);
}

void inputBox(VectorArt& a, double w, double h) {
    a.roundedRect(6, 6, w - 12, h - 12, 20).fill(Color::hex(0xF5F7FC)).outline(Color::hex(0x8C93B8), 6);
}

// The picture area of a placeholder ad: a sky gradient with a target and an arrow in it.
void adPicture(VectorArt& a, double w, double h) {
    a.roundedRect(4, 4, w - 8, h - 8, 18).fillVertical(Color::hex(0xBDEBFF), P::sky(), 4, h - 4);
    a.outline(P::outline(), 6);
    // Taken from the shorter side so the target fits pictures of any shape: 800 by 520 gives r =
    // 156, and 150 by 150 gives 45. The ring factors are 1, 0.76, 0.52 and 0.28, painted from the
    // outside in.
    const double cx = w * 0.5, cy = h * 0.5, r = std::min(w, h) * 0.3;
    const Color rings[] = {P::red(), P::white(), P::red(), P::yellow()};
    for (int i = 0; i < 4; ++i)
        a.circle(cx, cy, r * (1.0 - i * 0.24)).fill(rings[i]).outline(P::outline(), 5);
    // An arrow stuck in the gold, its feathers towards the top left.
    const double tx = cx - r * 1.45, ty = cy - r * 0.85;
    a.moveTo(tx, ty).lineTo(cx, cy).outline(P::wood(), r * 0.06);
    // Two swept feathers on either side of the shaft's tail.
    const double len = std::hypot(cx - tx, cy - ty);
    // Unit vector from the tail towards the tip. The feathers are laid out along it and across it,
    // so they follow the shaft if its end point is moved.
    const double dx = (cx - tx) / len, dy = (cy - ty) / len;
    const double fl = r * 0.42, fw = r * 0.15;
    for (double side : {-1.0, 1.0}) {
        // The shaft direction turned by a right angle and scaled to the feather's width; side
        // flips it to the other side of the shaft.
        const double nx = -dy * side * fw, ny = dx * side * fw;
        a.moveTo(tx + dx * fl * 0.1, ty + dy * fl * 0.1).lineTo(tx + dx * fl, ty + dy * fl);
        a.lineTo(tx + dx * fl * 0.6 + nx, ty + dy * fl * 0.6 + ny)
            .lineTo(tx - dx * fl * 0.15 + nx, ty - dy * fl * 0.15 + ny);
        // The outline scales with the target but keeps a floor of 2 units: r = 240 gives 4.8,
        // while the small picture's 45 would give 0.9.
        a.close().fill(P::red()).outline(P::outline(), std::max(2.0, r * 0.02));
    }
}

void toggleBack(VectorArt& a, double w, double h, Color c) {
    // A radius of half the inner height makes a pill: 39 for a height of 90.
    a.roundedRect(6, 6, w - 12, h - 12, (h - 12) / 2).shaded(c, 6, h - 6, 7);
}

void reg(std::string_view name, Vec2 canvasSize, std::function<void(VectorArt&)> paint) {
    // One world unit is a hundred canvas units at the picture's native size.
    eng::Resources::registerSprite(
        servicesUiSpritePath(name),
        VectorArt::makeSprite(std::string(name), {canvasSize.x / 100, canvasSize.y / 100}, std::move(paint),
                              {0.5f, 0.5f}, canvasSize.x, canvasSize.y));
}

}  // namespace

// A size appears in the reg call, again in the painter, and once more where a screen places the
// picture. Change them together, or the drawing no longer fills its canvas or is scaled on screen.
// The close picture is shared by two sizes: it is baked at 110 and shown at 80 on the banner.
void registerServicesUiArt() {
    reg("id_panel", {920, 1000}, [](VectorArt& a) { panel(a, 920, 1000); });
    reg("ad_panel", {920, 1300}, [](VectorArt& a) { panel(a, 920, 1300); });
    reg("native_panel", {920, 900}, [](VectorArt& a) { panel(a, 920, 900); });
    reg("banner_panel", {1040, 200}, [](VectorArt& a) { panel(a, 1040, 200); });
    reg("setting_panel", {860, 820}, [](VectorArt& a) { panel(a, 860, 820); });
    reg("input", {800, 130}, [](VectorArt& a) { inputBox(a, 800, 130); });
    reg("btn_green", {480, 150}, [](VectorArt& a) { raisedButton(a, 480, 150, P::green()); });
    reg("btn_video", {560, 160}, [](VectorArt& a) {
        raisedButton(a, 560, 160, P::orange());
        // The centre (82, 71) puts the badge at the left end of the face; the claim button's label
        // is shifted right to clear it.
        playBadge(a, 82, 71, 44);
    });
    reg("close", {110, 110}, [](VectorArt& a) { closeButton(a); });
    reg("ad_picture", {800, 800}, [](VectorArt& a) { adPicture(a, 800, 800); });
    reg("ad_picture_wide", {800, 520}, [](VectorArt& a) { adPicture(a, 800, 520); });
    reg("ad_picture_small", {150, 150}, [](VectorArt& a) { adPicture(a, 150, 150); });
    reg("toggle_on", {200, 90}, [](VectorArt& a) { toggleBack(a, 200, 90, P::green()); });
    reg("toggle_sign", {70, 70},
        [](VectorArt& a) { a.circle(35, 35, 28).fill(P::white()).outline(P::outline(), 5); });
}

}  // namespace content
