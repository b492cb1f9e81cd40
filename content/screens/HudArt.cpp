/*
 * Paints the HUD's panels, buttons, icons and slider parts from vector shapes and returns them as
 * shared sprites. Each public function makes a text key from the kind, the size and, where it
 * matters, the colour, and passes it with a paint function to one cache, which paints when the key
 * is new. Painters work in design units with y growing downwards, so a shape with a larger y lies
 * lower in the picture. The coin and play shapes serve both as icons and as badges on buttons.
 */
#include "content/screens/HudArt.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "engine/render/VectorArt.h"

namespace content::hud {

using eng::Color;
using eng::SpritePtr;
using eng::Vec2;
using eng::VectorArt;
using P = eng::VectorArt::Palette;

namespace {

// Pictures are baked on first use and kept for the run: the same size and kind is one bake.
SpritePtr cached(const std::string& key, Vec2 size, const std::function<void(VectorArt&)>& paint) {
    // The key must name everything the painter depends on: a second call with the same key gets
    // the first picture back, and its own painter is not run. The map holds a SpritePtr to each
    // picture, which keeps it alive for the rest of the run.
    static std::map<std::string, SpritePtr> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // The sprite's own size is a hundredth of the design size, so {300, 100} becomes 3 by 1, while
    // the painter still draws in 300 by 100.
    SpritePtr s =
        VectorArt::makeSprite(key, {size.x / 100, size.y / 100}, paint, {0.5f, 0.5f}, size.x, size.y);
    cache.emplace(key, s);
    return s;
}

// Gives keys such as "hud_panel_300x100". The casts drop fractions, so sizes that differ by less
// than a unit can share one picture.
std::string sizeKey(std::string_view kind, Vec2 size) {
    return std::string(kind) + "_" + std::to_string(static_cast<int>(size.x)) + "x" +
           std::to_string(static_cast<int>(size.y));
}

void coinShape(VectorArt& a, double cx, double cy, double r) {
    // The outline scales with the radius but has a floor of 3: a radius of 50 gives 7, while a
    // radius of 18 would give 2.52 and is raised to 3.
    a.circle(cx, cy, r).shaded(P::yellow(), cy - r, cy + r, std::max(3.0, r * 0.14));
    a.circle(cx, cy, r * 0.62).outline(VectorArt::shade(P::yellow(), -0.3f), std::max(2.0, r * 0.1));
    a.gloss(cx - r * 0.55, cy - r * 0.8, r * 1.1, r * 0.5, r * 0.25, 0.5f);
}

void playBadge(VectorArt& a, double cx, double cy, double r) {
    a.circle(cx, cy, r).fill(P::white()).outline(P::outline(), std::max(3.0, r * 0.12));
    // The triangle reaches 0.5 r to the right but 0.3 r to the left, which puts its centre of mass
    // close to the badge's centre, so it does not look shifted.
    a.moveTo(cx - r * 0.3, cy - r * 0.45)
        .lineTo(cx + r * 0.5, cy)
        .lineTo(cx - r * 0.3, cy + r * 0.45)
        .close();
    a.fill(P::orange());
}

Color buttonColor(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::Green:
            return P::green();
        case ButtonKind::Video:
            return P::orange();
        case ButtonKind::Coin:
            return P::yellow();
        case ButtonKind::Blue:
            return P::blue();
        case ButtonKind::Grey:
            return Color::hex(0xA7ADC6);
    }
    // Reached just for a value outside the enumerators; it gives the function a result on that
    // path too.
    return P::green();
}

void heart(VectorArt& a, double s) {
    // The path starts at the bottom tip, climbs the left lobe to the notch at (0.5, 0.3) and comes
    // back down the right lobe. The right side's points are the left side's with x replaced by 1 -
    // x, so a change to one side needs its mirror on the other.
    a.moveTo(s * 0.5, s * 0.85)
        .curveTo(s * 0.1, s * 0.6, s * 0.05, s * 0.3, s * 0.28, s * 0.2)
        .curveTo(s * 0.42, s * 0.14, s * 0.5, s * 0.28, s * 0.5, s * 0.3)
        .curveTo(s * 0.5, s * 0.28, s * 0.58, s * 0.14, s * 0.72, s * 0.2)
        .curveTo(s * 0.95, s * 0.3, s * 0.9, s * 0.6, s * 0.5, s * 0.85)
        .close();
    a.shaded(P::red(), s * 0.15, s * 0.85, s * 0.06);
}

void paintIcon(VectorArt& a, std::string_view name, double s) {
    // Coordinates below are fractions of the side s, so an icon keeps its shape at any size. The
    // outline is 6% of the side but at least 3: a side of 150 gives 9, and a side of 46 would give
    // 2.76 and gets 3.
    const double line = std::max(3.0, s * 0.06);
    if (name == "coin") {
        coinShape(a, s / 2, s / 2, s * 0.42);
    } else if (name == "pause") {
        a.circle(s / 2, s / 2, s * 0.44).shaded(P::blue(), s * 0.06, s * 0.94, line);
        // The two bars span 0.34 to 0.45 and 0.55 to 0.66, mirrored about the middle.
        a.roundedRect(s * 0.34, s * 0.28, s * 0.11, s * 0.44, s * 0.04).fill(P::white());
        a.roundedRect(s * 0.55, s * 0.28, s * 0.11, s * 0.44, s * 0.04).fill(P::white());
    } else if (name == "close") {
        a.circle(s / 2, s / 2, s * 0.42).shaded(P::red(), s * 0.08, s * 0.92, line);
        a.moveTo(s * 0.33, s * 0.33).lineTo(s * 0.67, s * 0.67).outline(P::white(), s * 0.11);
        a.moveTo(s * 0.67, s * 0.33).lineTo(s * 0.33, s * 0.67).outline(P::white(), s * 0.11);
    } else if (name == "reddot") {
        a.circle(s / 2, s / 2, s * 0.4).shaded(P::red(), s * 0.1, s * 0.9, line);
    } else if (name == "play") {
        playBadge(a, s / 2, s / 2, s * 0.42);
    } else if (name == "tick") {
        a.roundedRect(s * 0.1, s * 0.1, s * 0.8, s * 0.8, s * 0.16)
            .fill(P::white())
            .outline(P::outline(), line);
        // The tick is left open and only stroked; closing it would draw a third side.
        a.moveTo(s * 0.26, s * 0.52)
            .lineTo(s * 0.43, s * 0.7)
            .lineTo(s * 0.76, s * 0.3)
            .outline(P::green(), s * 0.12);
    } else if (name == "heal") {
        heart(a, s);
    } else if (name == "fire") {
        a.moveTo(s * 0.5, s * 0.08)
            .curveTo(s * 0.85, s * 0.4, s * 0.86, s * 0.62, s * 0.78, s * 0.74)
            .curveTo(s * 0.66, s * 0.94, s * 0.34, s * 0.94, s * 0.22, s * 0.74)
            .curveTo(s * 0.12, s * 0.56, s * 0.3, s * 0.38, s * 0.5, s * 0.08)
            .close();
        a.shaded(P::orange(), s * 0.08, s * 0.92, line);
        a.ellipse(s * 0.5, s * 0.7, s * 0.14, s * 0.18).fill(P::yellow());
    } else if (name == "shield") {
        a.moveTo(s * 0.5, s * 0.08)
            .lineTo(s * 0.86, s * 0.2)
            .curveTo(s * 0.86, s * 0.6, s * 0.7, s * 0.8, s * 0.5, s * 0.93)
            .curveTo(s * 0.3, s * 0.8, s * 0.14, s * 0.6, s * 0.14, s * 0.2)
            .close();
        a.shaded(P::teal(), s * 0.08, s * 0.93, line);
        a.moveTo(s * 0.5, s * 0.2).lineTo(s * 0.5, s * 0.8).outline(P::white(), s * 0.07);
    } else if (name == "x3") {
        for (int i = 0; i < 3; ++i) {
            const double x = s * (0.3 + 0.2 * i);
            // The shaft ends at 0.25, inside the head's span of 0.1 to 0.3, and is drawn first so
            // that the head covers its end. The three arrows stand at 0.3, 0.5 and 0.7 of the
            // side.
            a.moveTo(x, s * 0.85).lineTo(x, s * 0.25).outline(P::wood(), s * 0.06);
            a.moveTo(x - s * 0.08, s * 0.3).lineTo(x, s * 0.1).lineTo(x + s * 0.08, s * 0.3).close();
            a.fill(Color::hex(0xC8D0E0)).outline(P::outline(), line * 0.6);
        }
    } else if (name == "hero") {
        a.circle(s * 0.5, s * 0.36, s * 0.22).shaded(P::skin(), s * 0.14, s * 0.58, line);
        a.roundedRect(s * 0.24, s * 0.6, s * 0.52, s * 0.3, s * 0.12)
            .shaded(P::blue(), s * 0.6, s * 0.9, line);
        a.roundedRect(s * 0.28, s * 0.12, s * 0.44, s * 0.14, s * 0.06)
            .shaded(P::red(), s * 0.12, s * 0.26, line);
    } else if (name == "spin") {
        a.circle(s / 2, s / 2, s * 0.42).fill(P::white()).outline(P::outline(), line);
        const Color cols[] = {P::red(), P::yellow(), P::green(), P::blue()};
        for (int i = 0; i < 8; ++i) {
            // Eight wedges of 45 degrees, each a flat-edged triangle reaching 0.38 s, inside the
            // white disc of 0.42 s that shows around them as a rim. With four colours, wedges i
            // and i + 4 match, so opposite wedges share a colour.
            const double a0 = i * M_PI / 4, a1 = a0 + M_PI / 4;
            a.moveTo(s / 2, s / 2)
                .lineTo(s / 2 + std::cos(a0) * s * 0.38, s / 2 + std::sin(a0) * s * 0.38)
                .lineTo(s / 2 + std::cos(a1) * s * 0.38, s / 2 + std::sin(a1) * s * 0.38)
                .close();
            a.fill(cols[i % 4]);
        }
        // Drawn after the wedges to cover the point where their tips meet.
        a.circle(s / 2, s / 2, s * 0.09).fill(P::white()).outline(P::outline(), line * 0.7);
    } else if (name == "gift" || name == "pack") {
        // Both names draw the same box and differ only in its colour. The lid, from 0.28 to 0.44,
        // overlaps the body's top edge at 0.4, and the ribbon is drawn over both.
        const Color box = name == "gift" ? P::pink() : P::purple();
        a.roundedRect(s * 0.16, s * 0.4, s * 0.68, s * 0.5, s * 0.06).shaded(box, s * 0.4, s * 0.9, line);
        a.roundedRect(s * 0.1, s * 0.28, s * 0.8, s * 0.16, s * 0.05).shaded(box, s * 0.28, s * 0.44, line);
        a.rect(s * 0.44, s * 0.28, s * 0.12, s * 0.62).fill(P::yellow()).outline(P::outline(), line * 0.6);
        a.ellipse(s * 0.38, s * 0.2, s * 0.12, s * 0.08).fill(P::yellow()).outline(P::outline(), line * 0.6);
        a.ellipse(s * 0.62, s * 0.2, s * 0.12, s * 0.08).fill(P::yellow()).outline(P::outline(), line * 0.6);
    } else if (name == "trophy") {
        a.moveTo(s * 0.24, s * 0.14)
            .lineTo(s * 0.76, s * 0.14)
            .curveTo(s * 0.76, s * 0.5, s * 0.62, s * 0.6, s * 0.5, s * 0.6);
        // Continues the path left open at (0.5, 0.6) by the statement above; the cup is one shape
        // and is painted after this close.
        a.curveTo(s * 0.38, s * 0.6, s * 0.24, s * 0.5, s * 0.24, s * 0.14).close();
        a.shaded(P::yellow(), s * 0.14, s * 0.6, line);
        a.rect(s * 0.44, s * 0.6, s * 0.12, s * 0.16).fill(P::yellow()).outline(P::outline(), line);
        a.roundedRect(s * 0.3, s * 0.74, s * 0.4, s * 0.12, s * 0.04)
            .shaded(P::wood(), s * 0.74, s * 0.86, line);
    } else if (name == "gear") {
        // The teeth are thick strokes from 0.22 s to 0.43 s. The disc of 0.3 s painted next hides
        // their inner ends, so just the part beyond it shows.
        for (int i = 0; i < 8; ++i) {
            const double ang = i * M_PI / 4;
            a.moveTo(s / 2 + std::cos(ang) * s * 0.22, s / 2 + std::sin(ang) * s * 0.22)
                .lineTo(s / 2 + std::cos(ang) * s * 0.43, s / 2 + std::sin(ang) * s * 0.43)
                .outline(Color::hex(0x8C93B8), s * 0.14);
        }
        a.circle(s / 2, s / 2, s * 0.3).shaded(Color::hex(0xA7ADC6), s * 0.2, s * 0.8, line);
        a.circle(s / 2, s / 2, s * 0.11).fill(P::white()).outline(P::outline(), line * 0.7);
    } else if (name == "lang") {
        a.circle(s / 2, s / 2, s * 0.4).shaded(P::teal(), s * 0.1, s * 0.9, line);
        a.ellipse(s / 2, s / 2, s * 0.16, s * 0.4).outline(P::white(), line * 0.8);
        a.moveTo(s * 0.1, s / 2).lineTo(s * 0.9, s / 2).outline(P::white(), line * 0.8);
    } else {
        // An unknown name gets a plain white disc rather than an empty picture.
        a.circle(s / 2, s / 2, s * 0.4).fill(P::white()).outline(P::outline(), line);
    }
}

}  // namespace

SpritePtr panel(Vec2 size) {
    return cached(sizeKey("hud_panel", size), size, [size](VectorArt& a) {
        const double w = size.x, h = size.y;
        // The path is inset by 8 so that the outer half of the 10-unit outline, 5 units, stays
        // within the picture.
        a.roundedRect(8, 8, w - 16, h - 16, 28).fillVertical(P::white(), Color::hex(0xEAF0FA), 8, h - 8);
        a.outline(P::outline(), 10);
    });
}

SpritePtr button(ButtonKind kind, Vec2 size) {
    return cached(sizeKey("hud_btn" + std::to_string(static_cast<int>(kind)), size), size,
                  [size, kind](VectorArt& a) {
                      const double w = size.x, h = size.y;
                      // The face is h - 26 tall, and a radius of half of that gives round ends; 40
                      // is the cap. A height of 90 gives 32, a height of 180 would give 77 and
                      // gets 40.
                      const double r = std::min((h - 26) / 2, 40.0);
                      const Color c = buttonColor(kind);
                      // The dark base and the bright face have the same size, but the base sits 10
                      // units lower. The face, drawn second, covers the rest of it, leaving a
                      // 10-unit lip below that makes the button look raised.
                      a.roundedRect(8, 18, w - 16, h - 26, r)
                          .fill(VectorArt::shade(c, -0.35f))
                          .outline(P::outline(), 8);
                      a.roundedRect(8, 8, w - 16, h - 26, r).shaded(c, 8, h - 18, 8);
                      a.gloss(30, 16, w - 60, (h - 26) * 0.4, r * 0.5, 0.45f);
                      // The badge is centred on the face, not on the picture: at height 150 the
                      // face runs from 8 to 132, and (150 - 10) / 2 is its middle, 70. The radius
                      // there is about 44.6, with the centre about 72 from the left.
                      const double badge = (h - 26) * 0.36;
                      if (kind == ButtonKind::Video) playBadge(a, 14 + badge * 1.3, (h - 10) / 2, badge);
                      if (kind == ButtonKind::Coin) coinShape(a, 14 + badge * 1.3, (h - 10) / 2, badge);
                  });
}

SpritePtr icon(std::string_view name, float size) {
    // The painter owns a copy of the name, so it does not depend on the caller's buffer behind the
    // view.
    return cached(sizeKey(std::string("hud_icon_") + std::string(name), {size, size}), {size, size},
                  [name = std::string(name), size](VectorArt& a) { paintIcon(a, name, size); });
}

SpritePtr plain(Color c) {
    // One small square serves every size, so the key holds just the colour, alpha included: (0.06,
    // 0.08, 0.2, 0.55) becomes "hud_plain_15_20_51_140".
    const std::string key = "hud_plain_" + std::to_string(static_cast<int>(c.r * 255)) + "_" +
                            std::to_string(static_cast<int>(c.g * 255)) + "_" +
                            std::to_string(static_cast<int>(c.b * 255)) + "_" +
                            std::to_string(static_cast<int>(c.a * 255));
    return cached(key, {16, 16}, [c](VectorArt& a) { a.rect(0, 0, 16, 16).fill(c); });
}

SpritePtr sliderTrack(Vec2 size) {
    return cached(sizeKey("hud_track", size), size, [size](VectorArt& a) {
        // A radius of half the inner height makes the ends full half circles: height 56 gives an
        // inner height of 48 and a radius of 24.
        a.roundedRect(4, 4, size.x - 8, size.y - 8, (size.y - 8) / 2)
            .fill(Color::hex(0xD5DBEA))
            .outline(P::outline(), 6);
    });
}

SpritePtr sliderFill(Vec2 size) {
    return cached(sizeKey("hud_fill", size), size, [size](VectorArt& a) {
        // The same rectangle and radius as the track, so a fill of equal size lies exactly over
        // it.
        a.roundedRect(4, 4, size.x - 8, size.y - 8, (size.y - 8) / 2).shaded(P::green(), 4, size.y - 4, 6);
    });
}

SpritePtr ribbon(Vec2 size, Color c) {
    return cached(
        sizeKey("hud_ribbon" + std::to_string(static_cast<int>(c.r * 255 + c.g * 7 + c.b * 3)), size), size,
        [size, c](VectorArt& a) {
            const double w = size.x, h = size.y;
            // The swallow-tail ends are cut 32 units deep: each side runs from its corner, 8 units
            // from the edge, in to a point 40 units from it and back out.
            a.moveTo(8, 14).lineTo(w - 8, 14).lineTo(w - 40, h / 2).lineTo(w - 8, h - 10).lineTo(8, h - 10);
            a.lineTo(40, h / 2).close();
            a.shaded(c, 14, h - 10, 8);
        });
}

}  // namespace content::hud
