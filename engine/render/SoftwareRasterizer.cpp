/*
 * Draws pictures, solid quads and shaded triangles on the CPU into an RGBA byte buffer that
 * setTarget() lends it. That call comes first, since the clip is cut to the target's size and is
 * reset with it. drawQuad() sends an upright quad to a per-axis blit or a plain fill, and a turned
 * one to a row-by-row walk that finds its pixels with span(), as drawTriangle() does. Pixels count
 * by their centres except in snapped placement, and texels are stepped in 16.16 fixed point.
 * describeRows() prepares the row table that lets the blit skip and copy runs.
 */
#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

// x / 255 for x up to 255 * 255, exact.
inline uint32_t div255(uint32_t x) {
    // Rounds down: 254 gives 0 and 255 gives 1, while 65025 gives (65025 + 1 + 254) >> 8 = 255.
    return (x + 1 + (x >> 8)) >> 8;
}

// Straight-alpha "over" of a colour of coverage a (1..254 or 255) onto a target pixel.
inline void blend(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // The two weights add up to 255, so no sum passes 255 * 255, the limit of div255(). An opaque
    // target stays opaque: a = 128 gives 128 + 127 = 255.
    const uint32_t na = 255 - a;
    d[0] = static_cast<uint8_t>(div255(r * a + d[0] * na));
    d[1] = static_cast<uint8_t>(div255(g * a + d[1] * na));
    d[2] = static_cast<uint8_t>(div255(b * a + d[2] * na));
    d[3] = static_cast<uint8_t>(a + div255(d[3] * na));
}

inline uint32_t pack(Rgba8 c) {
    uint32_t p;
    const uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
    std::memcpy(&p, bytes, 4);
    return p;
}

// One texel through the tint onto the target. The untinted case keeps opaque texels a plain copy,
// which is most of any picture.
inline void put(uint8_t* d, uint32_t texel, bool plain, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
    const auto* s = reinterpret_cast<const uint8_t*>(&texel);
    if (plain) {
        if (s[3] == 255) {
            std::memcpy(d, &texel, 4);
        } else if (s[3] != 0) {
            blend(d, s[0], s[1], s[2], s[3]);
        }
        return;
    }
    // Texel and tint alpha multiply, so 128 through 128 gives 64; 255 comes out only when both are
    // 255, and then the target need not be read.
    const uint32_t a = div255(s[3] * ta);
    if (a == 0) return;
    if (a == 255) {
        d[0] = static_cast<uint8_t>(div255(s[0] * tr));
        d[1] = static_cast<uint8_t>(div255(s[1] * tg));
        d[2] = static_cast<uint8_t>(div255(s[2] * tb));
        d[3] = 255;
        return;
    }
    blend(d, div255(s[0] * tr), div255(s[1] * tg), div255(s[2] * tb), a);
}

inline void fillRun(uint8_t* d, int count, Rgba8 c) {
    if (c.a == 255) {
        const uint32_t p = pack(c);
        auto* w = reinterpret_cast<uint32_t*>(d);
        std::fill(w, w + count, p);
        return;
    }
    for (int i = 0; i < count; ++i, d += 4) blend(d, c.r, c.g, c.b, c.a);
}

}  // namespace

void SoftwareRasterizer::describeRows(const uint32_t* pixels, int width, int height,
                                      std::vector<PictureRow>& out) {
    out.assign(static_cast<size_t>(std::max(0, height)), PictureRow{});
    if (!pixels || width <= 0 || width > 65535) return;
    for (int y = 0; y < height; ++y) {
        // Alpha is the fourth byte of each texel.
        const uint8_t* alpha =
            reinterpret_cast<const uint8_t*>(pixels + static_cast<std::ptrdiff_t>(y) * width) + 3;
        auto a = [alpha](int x) { return alpha[static_cast<std::ptrdiff_t>(x) * 4]; };
        int begin = 0, end = width;
        while (begin < end && a(begin) == 0) ++begin;
        while (end > begin && a(end - 1) == 0) --end;
        // Starts empty at begin, so a row without opaque texels has an empty run, and a wholly
        // transparent row has all four columns equal to the width.
        int bestBegin = begin, bestEnd = begin;
        for (int x = begin; x < end;) {
            if (a(x) != 255) {
                ++x;
                continue;
            }
            int run = x;
            while (run < end && a(run) == 255) ++run;
            // Only the longest run is kept, the first among equals. Alphas 0, 128, 255, 255, 0
            // give begin 1, opaque 2 to 4, end 4.
            if (run - x > bestEnd - bestBegin) {
                bestBegin = x;
                bestEnd = run;
            }
            x = run;
        }
        out[static_cast<size_t>(y)] = {static_cast<uint16_t>(begin), static_cast<uint16_t>(bestBegin),
                                       static_cast<uint16_t>(bestEnd), static_cast<uint16_t>(end)};
    }
}

void SoftwareRasterizer::setTarget(void* pixels, int width, int height, int pitch) {
    pixels_ = static_cast<uint8_t*>(pixels);
    width_ = pixels ? std::max(0, width) : 0;
    height_ = pixels ? std::max(0, height) : 0;
    pitch_ = pitch;
    resetClip();
}

void SoftwareRasterizer::resetClip() {
    clipX0_ = clipY0_ = 0;
    clipX1_ = width_;
    clipY1_ = height_;
}

void SoftwareRasterizer::setClip(int x, int y, int w, int h) {
    // The edges are cut to the target and never cross: x = -10 and w = 30 give columns 0 to 20 on
    // a target 100 wide.
    clipX0_ = std::clamp(x, 0, width_);
    clipY0_ = std::clamp(y, 0, height_);
    clipX1_ = std::clamp(x + std::max(0, w), clipX0_, width_);
    clipY1_ = std::clamp(y + std::max(0, h), clipY0_, height_);
}

void SoftwareRasterizer::clearRect(int x, int y, int w, int h, Rgba8 colour) {
    if (!pixels_) return;
    // Forced opaque, so fillRun() overwrites the old pixels instead of blending with them.
    colour.a = 255;
    const int x0 = std::max(x, clipX0_), x1 = std::min(x + w, clipX1_);
    const int y0 = std::max(y, clipY0_), y1 = std::min(y + h, clipY1_);
    for (int yy = y0; yy < y1; ++yy) fillRun(row(yy) + static_cast<std::ptrdiff_t>(x0) * 4, x1 - x0, colour);
}

void SoftwareRasterizer::drawQuad(const CpuPicture* picture, const Vec2 corner[4], float u0, float v0,
                                  float u1, float v1, Rgba8 tint, Placement placement) {
    if (!pixels_ || tint.a == 0) return;
    // A picture without pixels draws nothing; only a null picture means a solid fill.
    if (picture && (!picture->pixels || picture->width <= 0 || picture->height <= 0)) return;
    // Only the top and left edges are tested, so corner[2] is taken to complete a parallelogram.
    // Mirrored quads pass too; a quarter turn does not.
    const bool upright =
        std::fabs(corner[0].y - corner[1].y) < 0.01f && std::fabs(corner[0].x - corner[3].x) < 0.01f;
    if (upright && picture)
        blitUpright(*picture, corner, u0, v0, u1, v1, tint, placement);
    else if (upright)
        fillUpright(corner, tint, placement);
    else
        drawTurned(picture, corner, u0, v0, u1, v1, tint);
}

namespace {
// One axis of an upright blit: the destination pixels [d0, d1) and the texel under pixel d,
// floor(a + b * d), in 16.16 fixed point from the first pixel on.
struct Axis {
    int d0 = 0, d1 = 0;
    int64_t start = 0, step = 0;
    bool stretched = false;  // a snapped copy not at the picture's own size
};
Axis axis(float c0, float c1, float t0, float t1, int size, int clip0, int clip1,
          SoftwareRasterizer::Placement placement) {
    const float lo = std::min(c0, c1), hi = std::max(c0, c1);
    // The picture's coordinate at the low edge and at the high edge, wherever the corners put them.
    const double tLo = (c0 <= c1 ? t0 : t1) * size, tHi = (c0 <= c1 ? t1 : t0) * size;
    Axis ax;
    double origin = 0, extent = 0;
    if (placement == SoftwareRasterizer::Placement::Snapped) {
        // As SDL places an upright copy: at a whole pixel, at the picture's own size when the quad is
        // within a pixel of it (a label or bake is made at the size it is shown), else stretched.
        const float own = std::fabs(static_cast<float>(tHi - tLo));
        const float left = std::round(lo);
        // With own = 100, edges at 10.4 and 110.9 give length 100 from pixel 10, texel for pixel;
        // 10.4 and 112 give 102, which is stretched.
        const int length = static_cast<int>(std::fabs(hi - lo - own) <= 1.f ? own : std::round(hi - lo));
        ax.d0 = static_cast<int>(left);
        ax.d1 = ax.d0 + length;
        ax.stretched = length != static_cast<int>(own);
        origin = left;
        extent = length;
    } else {
        // Every pixel whose centre the quad covers, as the accelerated renderer samples.
        ax.d0 = static_cast<int>(std::ceil(lo - 0.5f));
        // Edges at 10.4 and 12.6 give pixels 10 to 12. A centre exactly on the high edge is left
        // out, so quads sharing an edge do not overlap.
        ax.d1 = static_cast<int>(std::ceil(hi - 0.5f));
        origin = lo;
        extent = hi - lo;
    }
    if (extent <= 0) {
        ax.d1 = ax.d0;
        return ax;
    }
    const double b = (tHi - tLo) / extent;
    // Sampling starts at the first pixel inside the clip, so cutting the left part off does not
    // shift the rest of the picture.
    const int first = std::max(ax.d0, clip0);
    // The 0.5 samples at the pixel's centre: 16 texels over 32 pixels from 0 give start 16384 and
    // step 32768, so pixels 0 and 1 take texel 0 and pixel 2 takes texel 1.
    ax.start = std::llround((tLo + b * (first + 0.5 - origin)) * 65536.0);
    ax.step = std::llround(b * 65536.0);
    ax.d0 = first;
    ax.d1 = std::min(ax.d1, clip1);
    return ax;
}
}  // namespace

void SoftwareRasterizer::blitUpright(const CpuPicture& pic, const Vec2 c[4], float u0, float v0, float u1,
                                     float v1, Rgba8 tint, Placement placement) {
    Axis ax = axis(c[0].x, c[1].x, u0, u1, pic.width, clipX0_, clipX1_, placement);
    Axis ay = axis(c[0].y, c[3].y, v0, v1, pic.height, clipY0_, clipY1_, placement);
    if (ax.d0 >= ax.d1 || ay.d0 >= ay.d1) return;
    const int maxU = pic.width - 1, maxV = pic.height - 1;
    const bool plain = (tint.r & tint.g & tint.b & tint.a) == 255;
    if (ax.stretched || ay.stretched) {
        // A stretched copy is smoothed as SDL smooths it: the four nearest texels weighed by distance
        // (their straight colours), then blended over the target as one texel.
        ax.start -= 0x8000;
        // With both axes moved half a texel back, the whole part names the lower neighbour and the
        // fraction weighs the next one: 1.25 becomes 0.75, texel 0 at 64 and texel 1 at 192 of
        // 256.
        ay.start -= 0x8000;
        int64_t fy = ay.start;
        for (int y = ay.d0; y < ay.d1; ++y, fy += ay.step) {
            // At the border this can be -1 or the last row; clamping both neighbours repeats the
            // edge texels there.
            const int tv = static_cast<int>(fy >> 16);
            const uint32_t wv = static_cast<uint32_t>((fy >> 8) & 255);
            const uint32_t* r0 =
                pic.pixels + static_cast<std::ptrdiff_t>(std::clamp(tv, 0, maxV)) * pic.width;
            const uint32_t* r1 =
                pic.pixels + static_cast<std::ptrdiff_t>(std::clamp(tv + 1, 0, maxV)) * pic.width;
            uint8_t* d = row(y) + static_cast<std::ptrdiff_t>(ax.d0) * 4;
            int64_t fx = ax.start;
            for (int x = ax.d0; x < ax.d1; ++x, d += 4, fx += ax.step) {
                const int tu = static_cast<int>(fx >> 16);
                const uint32_t wu = static_cast<uint32_t>((fx >> 8) & 255);
                const int a0 = std::clamp(tu, 0, maxU), a1 = std::clamp(tu + 1, 0, maxU);
                const auto* p00 = reinterpret_cast<const uint8_t*>(r0 + a0);
                const auto* p01 = reinterpret_cast<const uint8_t*>(r0 + a1);
                const auto* p10 = reinterpret_cast<const uint8_t*>(r1 + a0);
                const auto* p11 = reinterpret_cast<const uint8_t*>(r1 + a1);
                uint8_t mixed[4];
                for (int k = 0; k < 4; ++k) {
                    // Each pair of weights adds up to 256, so both passes scale by 65536 in total,
                    // which the shift by 16 takes off; 255 * 65536 still fits 32 bits.
                    const uint32_t top = p00[k] * (256 - wu) + p01[k] * wu;
                    const uint32_t bottom = p10[k] * (256 - wu) + p11[k] * wu;
                    mixed[k] = static_cast<uint8_t>((top * (256 - wv) + bottom * wv) >> 16);
                }
                uint32_t texel;
                std::memcpy(&texel, mixed, 4);
                put(d, texel, plain, tint.r, tint.g, tint.b, tint.a);
            }
        }
        return;
    }
    // The first destination column whose texel is at or past texel column t (left to right only).
    const bool rowsUsable = pic.rows && ax.step > 0;
    // Rounds the number of steps up and stops at d1. With d0 = 0, start 16384 and step 32768, t =
    // 1 needs 49152, which is 2 steps: pixel 2 is the first on texel 1.
    auto columnOf = [&](int t) {
        const int64_t need = static_cast<int64_t>(t) * 65536 - ax.start;
        if (need <= 0) return ax.d0;
        const int64_t steps = (need + ax.step - 1) / ax.step;
        return static_cast<int>(std::min<int64_t>(ax.d0 + steps, ax.d1));
    };
    int64_t fy = ay.start;
    for (int y = ay.d0; y < ay.d1; ++y, fy += ay.step) {
        const int tv = std::clamp(static_cast<int>(fy >> 16), 0, maxV);
        const uint32_t* src = pic.pixels + static_cast<std::ptrdiff_t>(tv) * pic.width;
        uint8_t* rowStart = row(y);
        auto blendColumns = [&](int x0, int x1) {
            uint8_t* d = rowStart + static_cast<std::ptrdiff_t>(x0) * 4;
            // Worked out from d0 for each piece, so the pieces of a row sample the same texels as
            // one pass over it would.
            int64_t fx = ax.start + static_cast<int64_t>(x0 - ax.d0) * ax.step;
            for (int x = x0; x < x1; ++x, d += 4, fx += ax.step)
                put(d, src[std::clamp(static_cast<int>(fx >> 16), 0, maxU)], plain, tint.r, tint.g, tint.b,
                    tint.a);
        };
        if (!rowsUsable) {
            blendColumns(ax.d0, ax.d1);
            continue;
        }
        // Empty margins are skipped; the opaque run of an untinted picture is a copy.
        const PictureRow& pr = pic.rows[tv];
        const int xBegin = columnOf(pr.begin), xEnd = columnOf(pr.end);
        // A tinted picture has no copy run: both limits become xEnd and the first blend takes the
        // whole stretch. The clamps keep the three pieces in order, without gap or overlap.
        const int xOpaque0 = plain ? std::clamp(columnOf(pr.opaqueBegin), xBegin, xEnd) : xEnd;
        const int xOpaque1 = plain ? std::clamp(columnOf(pr.opaqueEnd), xOpaque0, xEnd) : xEnd;
        blendColumns(xBegin, xOpaque0);
        if (xOpaque1 > xOpaque0) {
            auto* d = reinterpret_cast<uint32_t*>(rowStart) + xOpaque0;
            const int64_t fx0 = ax.start + static_cast<int64_t>(xOpaque0 - ax.d0) * ax.step;
            if (ax.step == 65536) {
                std::memcpy(d, src + (fx0 >> 16), static_cast<size_t>(xOpaque1 - xOpaque0) * 4);
            } else {
                int64_t fx = fx0;
                for (int x = xOpaque0; x < xOpaque1; ++x, fx += ax.step)
                    *d++ = src[std::min(static_cast<int>(fx >> 16), maxU)];
            }
        }
        blendColumns(xOpaque1, xEnd);
    }
}

void SoftwareRasterizer::fillUpright(const Vec2 c[4], Rgba8 colour, Placement placement) {
    const float x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
    const float y0 = std::min(c[0].y, c[3].y), y1 = std::max(c[0].y, c[3].y);
    int dx0, dx1, dy0, dy1;
    if (placement == Placement::Snapped) {
        // SDL's filled rectangle: its corner and size each cut to whole pixels, at least one.
        dx0 = static_cast<int>(x0);
        dy0 = static_cast<int>(y0);
        // Edges at 10.7 and 20.2 give 10 to 19: the size 9.5 is cut on its own, not the far edge.
        // A sliver 0.3 wide still counts as one column.
        dx1 = dx0 + std::max(1, static_cast<int>(x1 - x0));
        dy1 = dy0 + std::max(1, static_cast<int>(y1 - y0));
    } else {
        dx0 = static_cast<int>(std::ceil(x0 - 0.5f));
        dx1 = static_cast<int>(std::ceil(x1 - 0.5f));
        dy0 = static_cast<int>(std::ceil(y0 - 0.5f));
        dy1 = static_cast<int>(std::ceil(y1 - 0.5f));
    }
    dx0 = std::max(dx0, clipX0_);
    dx1 = std::min(dx1, clipX1_);
    dy0 = std::max(dy0, clipY0_);
    dy1 = std::min(dy1, clipY1_);
    for (int y = dy0; y < dy1; ++y) fillRun(row(y) + static_cast<std::ptrdiff_t>(dx0) * 4, dx1 - dx0, colour);
}

// Takes the outermost crossings of the row's centre line with the edges, which is right for convex
// shapes. x0 and x1 mean something only when it returns true.
bool SoftwareRasterizer::span(const Vec2* poly, int n, int y, int& x0, int& x1) const {
    const float yc = static_cast<float>(y) + 0.5f;
    float lo = 0, hi = 0;
    int crossings = 0;
    for (int i = 0; i < n; ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % n];
        // The same edge of two neighbouring shapes gives the same x: no pixel twice, none missed.
        if (p.y > q.y || (p.y == q.y && p.x > q.x)) std::swap(p, q);
        // Taking the lower end but not the upper counts a corner once where the outline passes
        // through the line, and drops level edges, so the division below never has a zero divisor.
        if (!(p.y <= yc && yc < q.y)) continue;
        const float x = p.x + (yc - p.y) * (q.x - p.x) / (q.y - p.y);
        lo = crossings ? std::min(lo, x) : x;
        hi = crossings ? std::max(hi, x) : x;
        ++crossings;
    }
    if (crossings < 2) return false;
    x0 = std::max(clipX0_, static_cast<int>(std::ceil(lo - 0.5f)));
    x1 = std::min(clipX1_, static_cast<int>(std::ceil(hi - 0.5f)));
    return x0 < x1;
}

void SoftwareRasterizer::drawTurned(const CpuPicture* pic, const Vec2 c[4], float u0, float v0, float u1,
                                    float v1, Rgba8 tint) {
    const Vec2 c0 = c[0], ex = c[1] - c[0], ey = c[3] - c[0];
    // The signed area of the quad. Dividing by it below turns pixel offsets into s and t, so a
    // vanishing area has to be turned away first.
    const float det = ex.x * ey.y - ex.y * ey.x;
    if (std::fabs(det) < 1e-6f) return;  // no area
    const float ymin = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    const float ymax = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    const int ry0 = std::max(clipY0_, static_cast<int>(std::ceil(ymin - 0.5f)));
    const int ry1 = std::min(clipY1_, static_cast<int>(std::ceil(ymax - 0.5f)));
    // A pixel centre p = c0 + ex * s + ey * t; s and t step linearly along a row.
    const float is_x = ey.y / det, is_y = -ey.x / det, it_x = -ex.y / det, it_y = ex.x / det;
    const int tw = pic ? pic->width : 0, th = pic ? pic->height : 0;
    // The texels the quad spans, with ou and ov the texel it starts at: u from 0.25 to 0.75 of 64
    // texels gives su = 32 and ou = 16.
    const float su = (u1 - u0) * static_cast<float>(tw), sv = (v1 - v0) * static_cast<float>(th);
    const float ou = u0 * static_cast<float>(tw), ov = v0 * static_cast<float>(th);
    const bool plain = (tint.r & tint.g & tint.b & tint.a) == 255;
    for (int y = ry0; y < ry1; ++y) {
        int x0 = 0, x1 = 0;
        if (!span(c, 4, y, x0, x1)) continue;
        uint8_t* d = row(y) + static_cast<std::ptrdiff_t>(x0) * 4;
        if (!pic) {
            fillRun(d, x1 - x0, tint);
            continue;
        }
        const double dy = y + 0.5 - c0.y, dx = x0 + 0.5 - c0.x;
        const double s0 = dx * is_x + dy * is_y, t0 = dx * it_x + dy * it_y;
        // Texel coordinates in 16.16 fixed point, stepping along the row.
        int64_t fu = std::llround((ou + su * s0) * 65536.0), fv = std::llround((ov + sv * t0) * 65536.0);
        // Both texel axes can change along a row when the quad is turned. At a quarter turn and
        // full size du is 0 and dv is 65536 or -65536, so one picture column is walked.
        const int64_t du = std::llround(static_cast<double>(su) * is_x * 65536.0),
                      dv = std::llround(static_cast<double>(sv) * it_x * 65536.0);
        for (int x = x0; x < x1; ++x, d += 4, fu += du, fv += dv) {
            const int u = std::clamp(static_cast<int>(fu >> 16), 0, tw - 1);
            const int v = std::clamp(static_cast<int>(fv >> 16), 0, th - 1);
            put(d, pic->pixels[static_cast<std::ptrdiff_t>(v) * tw + u], plain, tint.r, tint.g, tint.b,
                tint.a);
        }
    }
}

void SoftwareRasterizer::drawTriangle(const Vec2 p[3], const Rgba8 colour[3]) {
    if (!pixels_) return;
    if (colour[0].a == 0 && colour[1].a == 0 && colour[2].a == 0) return;
    const Vec2 e1 = p[1] - p[0], e2 = p[2] - p[0];
    // Twice the signed area; either winding works, as its sign cancels out in the slopes.
    const float area = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(area) < 1e-6f) return;
    const float ymin = std::min({p[0].y, p[1].y, p[2].y}), ymax = std::max({p[0].y, p[1].y, p[2].y});
    const int ry0 = std::max(clipY0_, static_cast<int>(std::ceil(ymin - 0.5f)));
    const int ry1 = std::min(clipY1_, static_cast<int>(std::ceil(ymax - 0.5f)));
    const bool flat = colour[0] == colour[1] && colour[1] == colour[2];
    // Each channel is a plane over the triangle: its value at p0 and its slopes in x and y.
    float base[4], ddx[4], ddy[4];
    // Reads r, g, b and a as an array, so Rgba8 has to keep them as four adjacent bytes in that
    // order.
    const uint8_t* c0 = &colour[0].r;
    const uint8_t* c1 = &colour[1].r;
    const uint8_t* c2 = &colour[2].r;
    for (int k = 0; k < 4; ++k) {
        const float d1 = static_cast<float>(c1[k]) - c0[k], d2 = static_cast<float>(c2[k]) - c0[k];
        base[k] = c0[k];
        // With p at (0, 0), (10, 0), (0, 10) and reds 0, 200, 0 the area is 100, ddx is 200 * 10 /
        // 100 = 20 and ddy is 0, so the first pixel's red is 10.
        ddx[k] = (d1 * e2.y - d2 * e1.y) / area;
        ddy[k] = (d2 * e1.x - d1 * e2.x) / area;
    }
    for (int y = ry0; y < ry1; ++y) {
        int x0 = 0, x1 = 0;
        if (!span(p, 3, y, x0, x1)) continue;
        uint8_t* d = row(y) + static_cast<std::ptrdiff_t>(x0) * 4;
        if (flat) {
            fillRun(d, x1 - x0, colour[0]);
            continue;
        }
        const float dy = static_cast<float>(y) + 0.5f - p[0].y, dx = static_cast<float>(x0) + 0.5f - p[0].x;
        float ch[4];
        for (int k = 0; k < 4; ++k) ch[k] = base[k] + ddx[k] * dx + ddy[k] * dy;
        for (int x = x0; x < x1; ++x, d += 4) {
            // Rounding in the repeated steps can carry a channel slightly past 0 or 255, and the
            // cast to unsigned would wrap a negative value.
            auto at = [&](int k) { return static_cast<uint32_t>(std::clamp(std::lround(ch[k]), 0l, 255l)); };
            const uint32_t a = at(3);
            if (a == 255) {
                d[0] = static_cast<uint8_t>(at(0));
                d[1] = static_cast<uint8_t>(at(1));
                d[2] = static_cast<uint8_t>(at(2));
                d[3] = 255;
            } else if (a != 0) {
                blend(d, at(0), at(1), at(2), a);
            }
            // Steps after the pixel is written, as at() reads ch live; transparent pixels have to
            // step too.
            for (int k = 0; k < 4; ++k) ch[k] += ddx[k];
        }
    }
}

}  // namespace eng
