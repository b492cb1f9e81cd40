#pragma once
// Draws straight into a 32-bit RGBA pixel buffer (bytes R, G, B, A): solid fills, textured quads
// (upright ones as nearest-texel blits, turned ones row span by row span, both sampled at pixel
// centres) and triangles with a colour
// per corner. Blending is the usual straight-alpha "over", as SDL's blend mode does it, with the tint
// multiplied into every texel. Nothing here allocates: it is the whole frame on a software target,
// where SDL's own geometry path allocates per quad and scans every triangle's bounding box.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Rgba8&) const = default;
};

// Where a picture row has ink: texels [begin, end) are not fully transparent, and [opaqueBegin,
// opaqueEnd) inside them is its longest fully opaque run.
struct PictureRow {
    uint16_t begin = 0, opaqueBegin = 0, opaqueEnd = 0, end = 0;
};

// Pixels on the CPU, straight alpha, in the target's byte order; rows (one per pixel row, optional)
// let a blit skip empty margins and copy opaque runs without blending.
struct CpuPicture {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    const PictureRow* rows = nullptr;
};

class SoftwareRasterizer {
  public:
    // Where an upright quad lands: snapped to whole pixels as SDL's software copy and fill place it
    // (UI pictures and labels, which are made at the size they are shown), or exactly on the pixels
    // whose centres it covers (world sprites, as the accelerated renderer draws them).
    enum class Placement : uint8_t { Snapped, Exact };

    // Describes each row of a picture for CpuPicture::rows (done once, when the picture is made).
    static void describeRows(const uint32_t* pixels, int width, int height, std::vector<PictureRow>& out);

    // The buffer is borrowed; pitch in bytes. The clip starts as the whole buffer.
    void setTarget(void* pixels, int width, int height, int pitch);
    bool hasTarget() const { return pixels_ != nullptr; }
    // Intersected with the buffer.
    void setClip(int x, int y, int w, int h);
    void resetClip();

    // Overwrites the rectangle (clipped) with an opaque colour.
    void clearRect(int x, int y, int w, int h, Rgba8 colour);
    // A quad, corners in pixels in the order top left, top right, bottom right, bottom left of the
    // picture (so a mirror or turn shows in where the corners lie); u and v run across the picture as
    // fractions of it. Without a picture the quad is filled with the tint. The quad is taken as a
    // parallelogram (every affine image of a rectangle is one).
    void drawQuad(const CpuPicture* picture, const Vec2 corner[4], float u0, float v0, float u1, float v1,
                  Rgba8 tint, Placement placement = Placement::Snapped);
    // A flat triangle whose colour runs between its corners' colours.
    void drawTriangle(const Vec2 p[3], const Rgba8 colour[3]);

  private:
    void blitUpright(const CpuPicture& picture, const Vec2 corner[4], float u0, float v0, float u1, float v1,
                     Rgba8 tint, Placement placement);
    void fillUpright(const Vec2 corner[4], Rgba8 colour, Placement placement);
    void drawTurned(const CpuPicture* picture, const Vec2 corner[4], float u0, float v0, float u1, float v1,
                    Rgba8 tint);
    // The pixel columns [x0, x1) of row y whose centres lie inside the convex polygon; false when none.
    bool span(const Vec2* poly, int n, int y, int& x0, int& x1) const;
    uint8_t* row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_; }

    uint8_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0, pitch_ = 0;
    int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
};

}  // namespace eng
