/*
 * Draws a small set of sample pictures, from a crate and ball to interface bars and buttons, as
 * vector shapes and registers them as sprites under "Sample/Spr/". Each drawing function works in
 * its own design box with y running downwards, and registerSampleArt pairs it with that box and a
 * size in world units. Later shapes cover earlier ones, so the order of calls within a drawing
 * matters.
 */
#include "content/sample/SampleArt.h"

#include <cairo.h>

#include "engine/core/Resources.h"
#include "engine/render/VectorArt.h"

namespace content {

using eng::Color;
using eng::VectorArt;
using P = eng::VectorArt::Palette;

std::string sampleSpritePath(std::string_view name) {
    return "Sample/Spr/" + std::string(name);
}

namespace {

void reg(std::string_view name, eng::SpritePtr sprite) {
    eng::Resources::registerSprite(sampleSpritePath(name), std::move(sprite));
}

void crate(VectorArt& a) {
    a.roundedRect(5, 5, 90, 90, 10).shaded(P::wood(), 5, 95);
    // Planks and the cross brace, drawn as darker bands inside the frame.
    Color dark = VectorArt::shade(P::wood(), -0.3f);
    a.roundedRect(16, 16, 68, 68, 5).fill(VectorArt::shade(P::wood(), 0.1f)).outline(dark, 4);
    // One diagonal brace from the upper left to the lower right corner, kept within the inner
    // panel from 16 to 84.
    a.moveTo(20, 26).lineTo(26, 20).lineTo(80, 74).lineTo(74, 80).close().fill(dark);
    // The frame is traced again to put its outline over the finished shading.
    a.roundedRect(5, 5, 90, 90, 10).outline();
}

void ball(VectorArt& a) {
    // The light centre at (38, 35) lies up and left of the ball's middle and close to the shine
    // drawn next, so both suggest the same light.
    a.circle(50, 50, 45).fillRadial(VectorArt::shade(P::pink(), 0.35f), P::pink(), 38, 35, 60).outline();
    a.ellipse(36, 32, 14, 9).fill(Color(1, 1, 1, 0.55f));
    a.moveTo(14, 58).curveTo(35, 70, 65, 70, 86, 58).outline(Color(1, 1, 1, 0.6f), 5);
}

void ground(VectorArt& a) {
    // Design box 540 x 80: a dirt slab with a grass lip.
    a.roundedRect(4, 14, 532, 62, 14).shaded(Color::hex(0xB8743A), 14, 76);
    // Drawn after the slab so that the grass covers its upper edge, down to y 32.
    a.roundedRect(4, 4, 532, 28, 12).shaded(P::green(), 4, 32);
    // Nine pebbles 58 apart, from x 40 to 40 + 8 * 58 = 504, which stays inside the 540 wide box.
    for (int i = 0; i < 9; ++i) a.circle(40 + i * 58, 50, 5).fill(Color::hex(0x8E5426));
}

void arrow(VectorArt& a) {
    // Design box 200 x 60, pointing right.
    a.roundedRect(30, 25, 130, 10, 5).fill(P::wood()).outline(P::outline(), 4);
    // The head starts at x 150 while the shaft runs on to 160, so the overlap leaves no gap. The
    // tail likewise reaches to 44, over the shaft's start at 30.
    a.moveTo(150, 12).lineTo(194, 30).lineTo(150, 48).close().shaded(Color::hex(0xC0C8D8), 12, 48, 4);
    a.moveTo(8, 8).lineTo(44, 26).lineTo(44, 34).lineTo(8, 52).lineTo(22, 30).close().shaded(P::red(), 8, 52,
                                                                                             4);
}

void cloud(VectorArt& a) {
    // Design box 200 x 100.
    Color white = Color(1, 1, 1, 0.95f);
    // The puffs and the flat base overlap to form one shape. They have no outline, as each one's
    // edge would show across its neighbours.
    a.circle(60, 60, 32).fill(white);
    a.circle(105, 45, 40).fill(white);
    a.circle(148, 62, 30).fill(white);
    a.roundedRect(30, 60, 150, 32, 16).fill(white);
}

void panel(VectorArt& a) {
    // Design box 1000 x 200.
    a.roundedRect(8, 8, 984, 184, 46).fill(Color(1, 1, 1, 0.92f)).outline(P::outline(), 10);
    a.gloss(20, 16, 960, 70, 36, 0.5f);
}

void button(VectorArt& a) {
    // Design box 480 x 150: a raised green button with a darker base.
    a.roundedRect(8, 18, 464, 124, 52).fill(VectorArt::shade(P::green(), -0.35f)).outline(P::outline(), 8);
    // The face ends at y 126 and the base at 142, which leaves a 16 unit darker rim below and
    // gives the raised look.
    a.roundedRect(8, 8, 464, 118, 52).shaded(P::green(), 8, 126, 8);
    a.gloss(30, 16, 420, 50, 26, 0.45f);
}

void barBack(VectorArt& a) {
    // Design box 800 x 70.
    a.roundedRect(5, 5, 790, 60, 30).fill(Color::hex(0x2B3157)).outline(P::outline(), 8);
}

void barFill(VectorArt& a) {
    // Uses the same rectangle as barBack, so a fill laid over the back at the same size lines up
    // with it.
    a.roundedRect(5, 5, 790, 60, 30).fillVertical(P::yellow(), P::orange(), 5, 65).outline(P::outline(), 8);
    a.gloss(20, 10, 760, 22, 11, 0.5f);
}

void sliderFill(VectorArt& a) {
    a.roundedRect(5, 5, 790, 60, 30).fillVertical(VectorArt::shade(P::blue(), 0.3f), P::blue(), 5, 65);
    // Strokes the rounded rectangle still held as the path after the fill above.
    a.outline(P::outline(), 8);
}

void handle(VectorArt& a) {
    a.circle(50, 50, 44).fillRadial(P::white(), Color::hex(0xDDE3F0), 40, 36, 55).outline(P::outline(), 8);
    a.circle(50, 50, 16).fill(P::blue());
}

void coin(VectorArt& a) {
    a.circle(50, 50, 45).shaded(P::yellow(), 5, 95);
    a.circle(50, 50, 31)
        .fill(VectorArt::shade(P::yellow(), -0.1f))
        .outline(VectorArt::shade(P::orange(), -0.1f), 5);
    a.roundedRect(44, 30, 12, 40, 6).fill(P::white());
}

}  // namespace

// Where a design box is given, its proportions must match the world size or the picture is
// stretched: the arrow's 200 x 60 box and its 1.6 x 0.48 size both give 10 to 3.
void registerSampleArt() {
    using eng::Vec2;
    // No box is passed for the crate, ball, handle and coin; their drawings use coordinates from 0
    // to 100 both ways.
    reg("crate", VectorArt::makeSprite("crate", {0.7f, 0.7f}, crate));
    reg("ball", VectorArt::makeSprite("ball", {0.7f, 0.7f}, ball));
    reg("ground", VectorArt::makeSprite("ground", {5.4f, 0.8f}, ground, {0.5f, 0.5f}, 540, 80));
    reg("arrow", VectorArt::makeSprite("arrow", {1.6f, 0.48f}, arrow, {0.5f, 0.5f}, 200, 60));
    reg("cloud", VectorArt::makeSprite("cloud", {1.8f, 0.9f}, cloud, {0.5f, 0.5f}, 200, 100));
    // UI pictures: one world unit is a hundred canvas units at their native size.
    reg("panel", VectorArt::makeSprite("panel", {10.f, 2.f}, panel, {0.5f, 0.5f}, 1000, 200));
    reg("button", VectorArt::makeSprite("button", {4.8f, 1.5f}, button, {0.5f, 0.5f}, 480, 150));
    reg("bar_back", VectorArt::makeSprite("bar_back", {8.f, 0.7f}, barBack, {0.5f, 0.5f}, 800, 70));
    reg("bar_fill", VectorArt::makeSprite("bar_fill", {8.f, 0.7f}, barFill, {0.5f, 0.5f}, 800, 70));
    reg("slider_fill", VectorArt::makeSprite("slider_fill", {8.f, 0.7f}, sliderFill, {0.5f, 0.5f}, 800, 70));
    reg("handle", VectorArt::makeSprite("handle", {1.f, 1.f}, handle));
    reg("coin", VectorArt::makeSprite("coin", {1.f, 1.f}, coin));
}

}  // namespace content
