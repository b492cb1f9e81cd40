#pragma once
// Shared building blocks of the duel's art. Pictures are drawn in their own units (bow units, figure
// units, world units) with y up, through an ArtSpace that maps them onto the sprite's design box, so
// a sprite's numbers read like the geometry of the thing it shows.
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/VectorArt.h"

namespace content::art {

using eng::Color;
using eng::Vec2;
using eng::VectorArt;
using P = eng::VectorArt::Palette;

// Maps units with y up onto the design box (y down): `origin` is where unit (0, 0) lands in design
// units, `unit` how many design units one unit spans. Restores the previous mapping when it ends.
struct ArtSpace {
    ArtSpace(VectorArt& art, double originX, double originY, double unit);
    ~ArtSpace();
    ArtSpace(const ArtSpace&) = delete;
    ArtSpace& operator=(const ArtSpace&) = delete;
    cairo_t* cr;
};

// Turns and moves later drawing about a point (degrees, counter-clockwise in y-up units).
struct Turn {
    Turn(VectorArt& art, Vec2 at, double degrees, double scaleX = 1, double scaleY = 1);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    cairo_t* cr;
};

// A sprite `size` units big whose art is drawn in those units, y up, with (0, 0) at the pivot.
eng::SpritePtr unitSprite(std::string name, Vec2 size, Vec2 pivot, std::function<void(VectorArt&)> paint);

Color withAlpha(Color c, float alpha);
Color mix(Color a, Color b, float t);

// Paths (each starts a new shape, ready to fill or outline).
VectorArt& polygon(VectorArt& a, std::span<const Vec2> points);
VectorArt& polygon(VectorArt& a, std::initializer_list<Vec2> points);
VectorArt& polyline(VectorArt& a, std::span<const Vec2> points);
VectorArt& star(VectorArt& a, Vec2 centre, double outer, double inner, int points, double turnDegrees = 90);
// A flame licking upwards from `base`, `w` wide and `h` tall, its tip leaning by `lean` (x offset).
VectorArt& flame(VectorArt& a, Vec2 base, double w, double h, double lean = 0);
// A leaf or feather blade from `from` to `to`, `w` wide at its middle.
VectorArt& leaf(VectorArt& a, Vec2 from, Vec2 to, double w);
// A crescent moon facing +x, `r` its outer radius.
VectorArt& crescent(VectorArt& a, Vec2 centre, double r, double thickness);

// A soft glow: a few stacked translucent discs fading outwards.
void glow(VectorArt& a, Vec2 centre, double r, Color c);
// A glint: a four-pointed white sparkle.
void sparkle(VectorArt& a, Vec2 centre, double r, float alpha = 0.9f);

}  // namespace content::art
