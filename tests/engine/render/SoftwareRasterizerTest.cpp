/*
 * Checks the CPU rasterizer in two ways: against SDL's software renderer, and against itself with
 * an optional input left out. Each comparison draws one shape onto two identically filled
 * surfaces, then counts the pixels that differ and the pixels that either side changed. The SDL
 * comparisons allow a small colour tolerance and a one-pixel shift; the comparison with and
 * without row descriptions allows neither. The changed count keeps a pair of blank surfaces from
 * passing as a match, and the last test uses the same count to prove that nothing was drawn.
 */
#include "engine/render/SoftwareRasterizer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace eng;

namespace {

constexpr int kW = 200, kH = 160;

// A picture with opaque, half-transparent and empty texels in distinct colours, so a texel taken from
// the wrong place, a lost mirror or a wrong blend shows.
std::vector<uint32_t> testPicture(int w, int h) {
    // Both sizes must be at least 2, because the colour ramps below divide by w - 1 and h - 1.
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t c[4] = {static_cast<uint8_t>(x * 255 / (w - 1)), static_cast<uint8_t>(y * 255 / (h - 1)),
                            static_cast<uint8_t>(x < w / 2 ? 200 : 40), 255};
            // The alpha pattern works in cells of 4 x 4 texels. Cell (0, 0) sums to 0 and is
            // empty, while cells (2, 0), (1, 1) and (0, 2) sum to 2 and are half-transparent.
            // Empty texels keep their colour, so drawing one by mistake shows up.
            if ((x / 4 + y / 4) % 5 == 0) c[3] = 0;
            if ((x / 4 + y / 4) % 5 == 2) c[3] = 128;
            // Copying bytes keeps the order red, green, blue, alpha in memory, which is what
            // SDL_PIXELFORMAT_RGBA32 means on either endianness.
            std::memcpy(&px[static_cast<size_t>(y) * w + x], c, 4);
        }
    return px;
}

// Owns its surface and frees it when it goes out of scope, so it is passed by reference or
// pointer; a copy would free the same surface twice.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    Target() { SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 20, 40, 60, 255)); }
    ~Target() { SDL_FreeSurface(surface); }
    const uint8_t* at(int x, int y) const {
        // The pitch is in bytes and may exceed kW * 4, so rows are stepped by it. Nothing is range
        // checked here: x and y must lie inside the surface.
        return static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    }
};

struct Shape {
    const char* name;
    // The order follows the picture: corner 0 takes (u0, v0), corner 1 (u1, v0), corner 2 (u1, v1)
    // and corner 3 (u0, v1). A mirrored shape swaps corner positions and leaves the texture
    // coordinates alone.
    Vec2 corner[4];
    float u0, v0, u1, v1;
    SDL_Color tint;
    bool textured;
    SDL_Rect clip;  // w == 0: none
};

// Pixels differing by more than `levels` in any channel, and how many pixels either side changed.
// With `shift`, a pixel also matches the other side's pixel one step away: two rasterisers may put a
// slanted edge or a texel boundary on either side of a pixel centre, but a wrong texel, mirror, turn,
// tint or blend differs over whole areas.
struct Diff {
    int differing = 0, changed = 0;
};
bool close(const uint8_t* p, const uint8_t* q, int levels) {
    // Only red, green and blue are compared; a difference in the target's alpha goes unnoticed.
    for (int k = 0; k < 3; ++k)
        if (std::abs(p[k] - q[k]) > levels) return false;
    return true;
}
Diff compare(const Target& a, const Target& b, int levels, bool shift = false) {
    // Must equal the fill colour in Target's constructor, otherwise untouched pixels would count
    // as changed.
    const uint8_t background[3] = {20, 40, 60};
    Diff d;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint8_t *p = a.at(x, y), *q = b.at(x, y);
            bool matches = close(p, q, levels);
            if (shift && !matches) {
                // Both directions have to match. If a stray pixel is drawn only in a, the
                // background pixel in b still finds background beside it in a, but the stray finds
                // no partner in b, so the pair counts as differing.
                bool pFound = false, qFound = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        // Clamping makes border pixels test themselves again instead of reading
                        // outside the surface.
                        const int nx = std::clamp(x + dx, 0, kW - 1), ny = std::clamp(y + dy, 0, kH - 1);
                        pFound |= close(p, b.at(nx, ny), levels);
                        qFound |= close(a.at(nx, ny), q, levels);
                    }
                matches = pFound && qFound;
            }
            d.differing += matches ? 0 : 1;
            // The conditional applies to the whole "or", so a pixel changed on both sides counts
            // once. This count does not depend on levels or shift.
            d.changed += std::memcmp(p, background, 3) != 0 || std::memcmp(q, background, 3) != 0 ? 1 : 0;
        }
    return d;
}

// SDL's own software renderer draws the shape as the renderer once did: two triangles.
void drawWithSdl(Target& t, const Shape& s, const std::vector<uint32_t>& picture, int pw, int ph) {
    // The assertion below leaves only this function; the caller carries on and compares a target
    // that still shows plain background.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(t.surface);
    ASSERT_NE(r, nullptr);
    // This mode covers fills and untextured geometry. A texture has its own blend mode, set
    // separately below.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_Texture* tex = nullptr;
    if (s.textured) {
        tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pw, ph);
        SDL_UpdateTexture(tex, nullptr, picture.data(), pw * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        // As the renderer makes its textures: a stretched copy is smoothed.
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    if (s.clip.w > 0) SDL_RenderSetClipRect(r, &s.clip);
    // Two edges are tested: corners 0 and 1 must be level, and corners 0 and 3 must stand above
    // each other. Mirrored shapes pass too, because the order of the coordinates does not matter.
    const bool upright =
        std::fabs(s.corner[0].y - s.corner[1].y) < 0.01f && std::fabs(s.corner[0].x - s.corner[3].x) < 0.01f;
    if (upright) {
        // SDL's upright copy: the picture's part, flipped where the corners say.
        const float x0 = std::min(s.corner[0].x, s.corner[1].x), y0 = std::min(s.corner[0].y, s.corner[3].y);
        // SDL wants a positive size, so mirroring moves into the flip flags. For "mirrored in x"
        // the corners run from 70 to 30, giving x0 = 30, a width of 40 and a horizontal flip.
        const SDL_FRect dst{x0, y0, std::fabs(s.corner[1].x - s.corner[0].x),
                            std::fabs(s.corner[3].y - s.corner[0].y)};
        if (tex) {
            // SDL takes the source in whole texels. "Cropped like a bar" has u1 = 0.6 on a picture
            // 40 wide, so 24 texels go onto 24 pixels and the copy stays unscaled.
            const SDL_Rect src{static_cast<int>(std::lround(s.u0 * pw)),
                               static_cast<int>(std::lround(s.v0 * ph)),
                               static_cast<int>(std::lround((s.u1 - s.u0) * pw)),
                               static_cast<int>(std::lround((s.v1 - s.v0) * ph))};
            SDL_SetTextureColorMod(tex, s.tint.r, s.tint.g, s.tint.b);
            SDL_SetTextureAlphaMod(tex, s.tint.a);
            const int flip = (s.corner[0].x > s.corner[1].x ? SDL_FLIP_HORIZONTAL : 0) |
                             (s.corner[0].y > s.corner[3].y ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(r, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        } else {
            SDL_SetRenderDrawColor(r, s.tint.r, s.tint.g, s.tint.b, s.tint.a);
            SDL_RenderFillRectF(r, &dst);
        }
    } else {
        const float us[4] = {s.u0, s.u1, s.u1, s.u0}, vs[4] = {s.v0, s.v0, s.v1, s.v1};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{s.corner[i].x, s.corner[i].y}, s.tint, {us[i], vs[i]}};
        // The two triangles share the diagonal from corner 0 to corner 2.
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r, tex, v, 4, idx, 6);
    }
    // SDL may queue draw calls, so they are flushed to the surface before the texture and renderer
    // go away.
    SDL_RenderFlush(r);
    // The texture goes first: destroying a renderer also frees its textures, and the pointer would
    // then be stale.
    if (tex) SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
}

void drawWithRasterizer(Target& t, const Shape& s, const std::vector<uint32_t>& picture, int pw, int ph) {
    SoftwareRasterizer raster;
    raster.setTarget(t.surface->pixels, kW, kH, t.surface->pitch);
    // A zero width means "no clip" in Shape, but setClip with a zero size means "draw nothing", so
    // it must not be passed on.
    if (s.clip.w > 0) raster.setClip(s.clip.x, s.clip.y, s.clip.w, s.clip.h);
    const CpuPicture pic{picture.data(), pw, ph};
    raster.drawQuad(s.textured ? &pic : nullptr, s.corner, s.u0, s.v0, s.u1, s.v1,
                    {s.tint.r, s.tint.g, s.tint.b, s.tint.a});
}

// Rotates the corners of a box with half extents `half` about its centre; y grows downwards, so
// positive degrees turn clockwise on screen. For centre (100, 80), half (40, 30) and 30 degrees,
// corner 0 lands near (80.4, 34.0).
Shape turned(const char* name, Vec2 centre, Vec2 half, float degrees, SDL_Color tint, bool textured) {
    const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
    auto at = [&](float x, float y) { return Vec2{centre.x + x * c - y * s, centre.y + x * s + y * c}; };
    return {name,        {at(-half.x, -half.y), at(half.x, -half.y), at(half.x, half.y), at(-half.x, half.y)},
            0,           0,
            1,           1,
            tint,        textured,
            {0, 0, 0, 0}};
}

// Draws each shape with both renderers on fresh targets and limits the differing pixels to a share
// of the changed ones. The picture is 40 x 30, so a 40 x 30 box is a one-to-one copy and the
// larger boxes are scaled.
TEST(SoftwareRasterizer, QuadsMatchWhatSdlsSoftwareRendererDraws) {
    constexpr int pw = 40, ph = 30;
    const std::vector<uint32_t> picture = testPicture(pw, ph);
    const SDL_Color plain{255, 255, 255, 255}, tinted{255, 128, 64, 160}, glass{90, 200, 255, 110};
    const Shape shapes[] = {
        {"upright at its own size", {{30, 20}, {70, 20}, {70, 50}, {30, 50}}, 0, 0, 1, 1, plain, true, {}},
        {"upright tinted and faded", {{30, 20}, {70, 20}, {70, 50}, {30, 50}}, 0, 0, 1, 1, tinted, true, {}},
        {"mirrored in x", {{70, 20}, {30, 20}, {30, 50}, {70, 50}}, 0, 0, 1, 1, plain, true, {}},
        {"mirrored in y", {{30, 50}, {70, 50}, {70, 20}, {30, 20}}, 0, 0, 1, 1, plain, true, {}},
        {"stretched", {{10, 10}, {67, 10}, {67, 53}, {10, 53}}, 0, 0, 1, 1, plain, true, {}},
        {"stretched more", {{10, 10}, {143, 10}, {143, 101}, {10, 101}}, 0, 0, 1, 1, plain, true, {}},
        {"cropped like a bar", {{30, 20}, {54, 20}, {54, 50}, {30, 50}}, 0, 0, 0.6f, 1, plain, true, {}},
        {"half outside the left and top",
         {{-20, -15}, {20, -15}, {20, 15}, {-20, 15}},
         0,
         0,
         1,
         1,
         plain,
         true,
         {}},
        {"half outside the right and bottom",
         {{180, 145}, {220, 145}, {220, 175}, {180, 175}},
         0,
         0,
         1,
         1,
         tinted,
         true,
         {}},
        {"clipped", {{30, 20}, {70, 20}, {70, 50}, {30, 50}}, 0, 0, 1, 1, plain, true, {40, 25, 20, 15}},
        {"plain fill faded",
         {{15.3f, 12.6f}, {120.7f, 12.6f}, {120.7f, 90.2f}, {15.3f, 90.2f}},
         0,
         0,
         1,
         1,
         glass,
         false,
         {}},
        turned("turned", {100, 80}, {40, 30}, 30, plain, true),
        turned("turned tinted", {100, 80}, {40, 30}, -65, tinted, true),
        turned("turned off the edge", {190, 10}, {40, 30}, 20, plain, true),
        turned("turned fill", {100, 80}, {50, 20}, 40, glass, false),
    };
    for (const Shape& s : shapes) {
        Target sdl, ours;
        drawWithSdl(sdl, s, picture, pw, ph);
        drawWithRasterizer(ours, s, picture, pw, ph);
        const Diff d = compare(sdl, ours, 24, true);
        // Without this, two blank targets would agree perfectly and pass.
        EXPECT_GT(d.changed, 100) << s.name;
        const bool upright = std::fabs(s.corner[0].y - s.corner[1].y) < 0.01f;
        if (upright) {
            // The same blit: texel for texel, blend for blend.
            EXPECT_LE(d.differing, d.changed / 100) << s.name << ": " << d.differing << " of " << d.changed;
            // The same frames under a much tighter colour limit, with twice the share of outliers
            // allowed. Reusing d.changed is sound because the changed count ignores the tolerance.
            const Diff exact = compare(sdl, ours, 3, true);
            EXPECT_LE(exact.differing, d.changed / 50) << s.name << " (within 3 levels)";
        } else {
            // SDL's triangles take texels and edges a little differently.
            EXPECT_LE(d.differing, d.changed / 20) << s.name << ": " << d.differing << " of " << d.changed;
        }
    }
}

// Draws the same quad with and without row descriptions and demands identical colours, so the
// descriptions may save work but must not alter the result.
TEST(SoftwareRasterizer, RowDescriptionsOnlySkipAndCopyWhatBlendingWouldDrawTheSame) {
    // A disc with soft edges and holes: empty margins, opaque runs and half-transparent texels per row.
    constexpr int pw = 48, ph = 40;
    std::vector<uint32_t> picture = testPicture(pw, ph);
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            // Texel centres are mapped to -1..1 on both axes, so the disc touches all four sides.
            // In row 0 dy is -0.975, which leaves only texels 19 to 28 inside.
            const float dx = (x + 0.5f - pw / 2.f) / (pw / 2.f), dy = (y + 0.5f - ph / 2.f) / (ph / 2.f);
            const float r = std::sqrt(dx * dx + dy * dy);
            // The masks below treat the top byte as alpha, which holds for these bytes on a
            // little-endian machine. Outside the disc alpha becomes 0; on the rim it becomes 0x60,
            // even where the base picture was empty.
            uint32_t& px = picture[static_cast<size_t>(y) * pw + x];
            if (r > 1.f)
                px &= 0x00FFFFFFu;
            else if (r > 0.9f)
                px = (px & 0x00FFFFFFu) | 0x60000000u;
        }
    std::vector<PictureRow> rows;
    SoftwareRasterizer::describeRows(picture.data(), pw, ph, rows);
    ASSERT_EQ(rows.size(), static_cast<size_t>(ph));
    EXPECT_GT(rows[0].begin, 0);  // the disc's top row starts inside the picture
    using P = SoftwareRasterizer::Placement;
    const struct {
        const char* name;
        Vec2 corner[4];
        Rgba8 tint;
        P placement;
        bool clip;
    } cases[] = {
        {"own size", {{20, 20}, {68, 20}, {68, 60}, {20, 60}}, {}, P::Snapped, false},
        {"near its own size, exact",
         {{20.3f, 20.6f}, {68.9f, 20.6f}, {68.9f, 61.1f}, {20.3f, 61.1f}},
         {},
         P::Exact,
         false},
        {"shrunk, exact",
         {{20.3f, 20.6f}, {51.2f, 20.6f}, {51.2f, 45.f}, {20.3f, 45.f}},
         {},
         P::Exact,
         false},
        {"grown, exact",
         {{-10.5f, 5.f}, {130.2f, 5.f}, {130.2f, 150.f}, {-10.5f, 150.f}},
         {},
         P::Exact,
         false},
        {"tinted", {{20, 20}, {68, 20}, {68, 60}, {20, 60}}, {200, 120, 255, 180}, P::Snapped, false},
        {"mirrored", {{68, 20}, {20, 20}, {20, 60}, {68, 60}}, {}, P::Exact, false},
        {"clipped", {{20, 20}, {68, 20}, {68, 60}, {20, 60}}, {}, P::Snapped, true},
    };
    for (const auto& c : cases) {
        Target with, without;
        for (Target* t : {&with, &without}) {
            SoftwareRasterizer raster;
            raster.setTarget(t->surface->pixels, kW, kH, t->surface->pitch);
            // The clip covers x 31..53 and y 25..54, inside the quad on all four sides, so it cuts
            // through the rows the descriptions speak of.
            if (c.clip) raster.setClip(31, 25, 23, 30);
            // The row pointer is the only difference between the two draws.
            const CpuPicture pic{picture.data(), pw, ph, t == &with ? rows.data() : nullptr};
            raster.drawQuad(&pic, c.corner, 0, 0, 1, 1, c.tint, c.placement);
        }
        EXPECT_GT(compare(with, Target{}, 0).changed, 100) << c.name;
        EXPECT_EQ(compare(with, without, 0).differing, 0) << c.name;
    }
}

TEST(SoftwareRasterizer, TrianglesMatchSdlAndNeighboursShareTheirEdge) {
    // A colour running across the corners, as a tapering, fading line's segments have.
    const Vec2 p[3] = {{20.5f, 10.2f}, {180.3f, 60.7f}, {50.1f, 150.4f}};
    const SDL_Color c[3] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 200}};
    Target sdl, ours;
    {
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdl.surface);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_Vertex v[3];
        for (int i = 0; i < 3; ++i) v[i] = SDL_Vertex{{p[i].x, p[i].y}, c[i], {0, 0}};
        // With no index list, SDL takes the vertices in order, three to a triangle.
        SDL_RenderGeometry(r, nullptr, v, 3, nullptr, 0);
        SDL_RenderFlush(r);
        SDL_DestroyRenderer(r);
    }
    SoftwareRasterizer raster;
    raster.setTarget(ours.surface->pixels, kW, kH, ours.surface->pitch);
    const Rgba8 rc[3] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 200}};
    raster.drawTriangle(p, rc);
    const Diff d = compare(sdl, ours, 4, true);
    // The triangle covers about 10,450 pixels, so this fails if less than roughly half of it is
    // drawn.
    EXPECT_GT(d.changed, 5000);
    EXPECT_LE(d.differing, d.changed / 100) << d.differing << " of " << d.changed;

    // Two half-transparent triangles making one slanted quad: a pixel on their shared edge drawn
    // twice would be darker, one drawn by neither would show the background.
    Target quad;
    raster.setTarget(quad.surface->pixels, kW, kH, quad.surface->pitch);
    // This triangle's last edge is the other's first, with exactly the same end points but walked
    // in the opposite direction.
    const Vec2 a[3] = {{30.3f, 20.1f}, {170.6f, 40.9f}, {150.2f, 140.3f}};
    const Vec2 b[3] = {{30.3f, 20.1f}, {150.2f, 140.3f}, {10.7f, 120.5f}};
    const Rgba8 red[3] = {{255, 0, 0, 128}, {255, 0, 0, 128}, {255, 0, 0, 128}};
    raster.drawTriangle(a, red);
    raster.drawTriangle(b, red);
    // This pixel lies on the diagonal itself. The colour is flat, so pixels covered once are
    // equal: red goes from 20 to about 138, and a second draw would take it to about 197.
    const uint8_t* inside = quad.at(90, 80);
    int odd = 0;
    // Along the diagonal from (30, 20) to (150, 140) and just beside it.
    for (int i = 5; i < 115; ++i)
        for (int off = -1; off <= 1; ++off) {
            // The range of i stops short of both ends of the edge, so the neighbours at either
            // side still fall inside the quad.
            const uint8_t* px = quad.at(30 + i + off, 20 + i);
            odd += std::memcmp(px, inside, 3) != 0 ? 1 : 0;
        }
    EXPECT_EQ(odd, 0);
}

TEST(SoftwareRasterizer, NothingIsDrawnOutsideTheClipOrForAnEmptyShape) {
    constexpr int pw = 8, ph = 8;
    const std::vector<uint32_t> picture(pw * ph, 0xFF0000FFu);  // opaque red
    const CpuPicture pic{picture.data(), pw, ph};
    Target t, untouched;
    SoftwareRasterizer raster;
    raster.setTarget(t.surface->pixels, kW, kH, t.surface->pitch);
    raster.setClip(50, 50, 0, 0);  // an empty scroll view
    const Vec2 whole[4] = {{-500, -500}, {700, -500}, {700, 700}, {-500, 700}};
    raster.drawQuad(&pic, whole, 0, 0, 1, 1, {});
    raster.drawQuad(nullptr, whole, 0, 0, 1, 1, {});
    // Needed before the next two draws; under the empty clip they would draw nothing whatever the
    // rasterizer did with them.
    raster.resetClip();
    const Vec2 flat[4] = {{10, 10}, {90, 90}, {90, 90}, {10, 10}};  // no area
    raster.drawQuad(&pic, flat, 0, 0, 1, 1, {});
    raster.drawQuad(&pic, whole, 0, 0, 1, 1, {255, 255, 255, 0});  // fully faded
    EXPECT_EQ(compare(t, untouched, 0).changed, 0);
    // A clip hanging off the target is cut to it: the far corner pixel is drawn, nothing wraps.
    raster.setClip(kW - 10, kH - 10, 100, 100);
    raster.drawQuad(&pic, whole, 0, 0, 1, 1, {});
    // Only the last 10 x 10 pixels of the clip lie on the target, and opaque red changes each of
    // them.
    EXPECT_EQ(compare(t, untouched, 0).changed, 100);
    EXPECT_EQ(t.at(kW - 1, kH - 1)[0], 255);
}

}  // namespace
