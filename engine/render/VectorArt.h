#pragma once
// Drawing helpers for the game's vector art, in one flat, bright style: saturated fills, simple
// top-to-bottom shading and bold dark outlines. Art is drawn in design units (a box of designW ×
// designH, y down) that are scaled to whatever pixel size the sprite is baked at, so outlines keep
// their proportion at every size.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

typedef struct _cairo_pattern cairo_pattern_t;

namespace eng {

class VectorArt {
  public:
    // The style's shared colours.
    struct Palette {
        static constexpr Color outline() { return Color::hex(0x1B1F3B); }
        static constexpr Color white() { return Color::hex(0xFFFFFF); }
        static constexpr Color red() { return Color::hex(0xF2434B); }
        static constexpr Color orange() { return Color::hex(0xFF9A1F); }
        static constexpr Color yellow() { return Color::hex(0xFFD23F); }
        static constexpr Color green() { return Color::hex(0x4CD964); }
        static constexpr Color teal() { return Color::hex(0x2EC4B6); }
        static constexpr Color blue() { return Color::hex(0x3A86FF); }
        static constexpr Color purple() { return Color::hex(0x8E5CF7); }
        static constexpr Color pink() { return Color::hex(0xFF5FA2); }
        static constexpr Color wood() { return Color::hex(0xC9823B); }
        static constexpr Color skin() { return Color::hex(0xFFCC9E); }
        static constexpr Color sky() { return Color::hex(0x7FD6FF); }
    };
    // Outline width in design units for a 100-unit box; scaled with the box.
    static constexpr double kOutline = 6.0;

    VectorArt(cairo_t* cr, double pixelW, double pixelH, double designW = 100, double designH = 100);
    ~VectorArt();
    VectorArt(const VectorArt&) = delete;
    VectorArt& operator=(const VectorArt&) = delete;

    cairo_t* cairo() const { return cr_; }
    double designWidth() const { return dw_; }
    double designHeight() const { return dh_; }

    // Paths. Each shape replaces the current path; so does moveTo once the path has been painted, so
    // a fill followed by an outline paints one shape and the next moveTo starts another.
    VectorArt& roundedRect(double x, double y, double w, double h, double radius);
    VectorArt& rect(double x, double y, double w, double h) { return roundedRect(x, y, w, h, 0); }
    VectorArt& circle(double cx, double cy, double r);
    VectorArt& ellipse(double cx, double cy, double rx, double ry);
    VectorArt& moveTo(double x, double y);
    VectorArt& lineTo(double x, double y);
    VectorArt& curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    VectorArt& close();

    // Paints the current path; the path is kept so a fill can be followed by an outline.
    VectorArt& fill(Color c);
    // Vertical gradient from the top of the box (y0) to the bottom (y1).
    VectorArt& fillVertical(Color top, Color bottom, double y0, double y1);
    VectorArt& fillRadial(Color inner, Color outer, double cx, double cy, double r);
    VectorArt& outline(Color c = Palette::outline(), double width = kOutline);
    // The style's usual look: a fill shaded lighter at the top, and a bold outline.
    VectorArt& shaded(Color c, double y0, double y1, double outlineWidth = kOutline);
    // A soft white highlight band across the top of a shape, for the glossy look of buttons.
    VectorArt& gloss(double x, double y, double w, double h, double radius, float alpha = 0.35f);

    // A sprite drawn by `paint` into a designW × designH box, `size` world units big.
    static SpritePtr makeSprite(std::string name, Vec2 size, std::function<void(VectorArt&)> paint,
                                Vec2 pivot = {0.5f, 0.5f}, double designW = 100, double designH = 100);
    // The colour lightened (t > 0, towards white) or darkened (t < 0, towards black).
    static Color shade(Color c, float t);

  private:
    // Fills the current path with a two-stop gradient and releases the pattern.
    VectorArt& fillGradient(cairo_pattern_t* pattern, Color from, Color to);
    void startShape();  // clears the path when it was painted

    cairo_t* cr_;
    double dw_, dh_;
    bool painted_ = false;
};

}  // namespace eng
