/*
 * Runs a sprite's draw callback on a temporary cairo image surface and hands the pixels back as a
 * tightly packed array. bake owns the surface throughout and passes its raw rows to unpremultiply
 * while it is still alive. unpremultiply makes two passes, colour conversion and then edge bleed,
 * because the bleed reads neighbours that must already be converted.
 */
#include "engine/render/SpriteBaker.h"

#include <cairo.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {

void SpriteBaker::unpremultiply(const uint8_t* argb, int width, int height, int stride,
                                std::vector<uint32_t>& rgba) {
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Rows are found by the stride in bytes, since cairo may pad them; the output has no
        // padding.
        auto* row =
            reinterpret_cast<const uint32_t*>(argb + static_cast<size_t>(y) * static_cast<size_t>(stride));
        uint32_t* out = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];  // native-endian 0xAARRGGBB, colour already multiplied by alpha
            uint32_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Alpha 0 would divide by zero, and 255 changes nothing. Adding a / 2 rounds to
            // nearest: red 64 at alpha 128 gives (16320 + 64) / 128 = 128.
            if (a != 0 && a != 255) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            out[x] = r | g << 8 | b << 16 | a << 24;
        }
    }
    // Edge bleed: a transparent pixel borrows the colour (not the alpha) of a visible neighbour.
    for (int y = 0; y < height; ++y) {
        uint32_t* row = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            if (row[x] >> 24) continue;
            auto visible = [&](int nx, int ny) -> uint32_t {
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) return 0;
                uint32_t q =
                    rgba[static_cast<size_t>(ny) * static_cast<size_t>(width) + static_cast<size_t>(nx)];
                return (q >> 24) ? q : 0;
            };
            uint32_t n = visible(x - 1, y);
            if (!n) n = visible(x + 1, y);
            if (!n) n = visible(x, y - 1);
            if (!n) n = visible(x, y + 1);
            // Alpha stays 0, so a filled pixel never counts as visible for a later one: the bleed
            // stays one pixel wide and can run in place.
            if (n) row[x] = n & 0x00FFFFFFu;
        }
    }
}

bool SpriteBaker::bake(const Sprite& sprite, int width, int height, std::vector<uint32_t>& rgba) {
    width = std::max(1, width);
    height = std::max(1, height);
    const Sprite* art = &sprite;
    if (!art->draw) {
        static bool warned = false;
        // The flag is shared by all calls, so only the first sprite without art is named in the
        // log.
        if (!warned) QC_LOG_WARN("Sprite '{}' has no art; drawing the placeholder", sprite.name);
        warned = true;
        art = Resources::placeholderSprite().get();
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        QC_LOG_ERROR("Could not bake sprite '{}' at {}x{}", sprite.name, width, height);
        cairo_surface_destroy(surface);
        rgba.clear();
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    art->draw(cr, width, height);
    cairo_destroy(cr);
    // Cairo must finish pending drawing before its memory is read directly.
    cairo_surface_flush(surface);
    unpremultiply(cairo_image_surface_get_data(surface), width, height,
                  cairo_image_surface_get_stride(surface), rgba);
    cairo_surface_destroy(surface);
    return true;
}

}  // namespace eng
