/*
 * Draws a fixed vector picture into an in-memory cairo image and saves it as a PNG. paintIcon()
 * lays the shapes from back to front on a grid about 100 units a side, while writeAppIcon() owns
 * the surface and context it draws through and turns the final write status into the result.
 */
#include "app/AppIcon.h"

#include <cairo.h>

#include "engine/core/Log.h"
#include "engine/render/VectorArt.h"

namespace app {

namespace {

using eng::VectorArt;
using P = VectorArt::Palette;

void paintIcon(VectorArt& a) {
    // The tile: the play screen's sky, rounded like a phone's icons.
    a.roundedRect(4, 4, 92, 92, 20)
        .fillVertical(P::sky(), VectorArt::shade(P::blue(), 0.15f), 4, 96)
        .outline();
    // The target, rings from the outside in.
    const struct {
        double r;
        eng::Color c;
    } rings[] = {{30, P::white()}, {24, P::red()}, {17, P::white()}, {10, P::red()}, {4.5, P::yellow()}};
    // Each smaller disc covers the middle of the one before it, so the array must stay in falling
    // order of radius; the 30-unit disc drawn last would hide the others.
    for (const auto& ring : rings) a.circle(46, 54, ring.r).fill(ring.c).outline(P::outline(), 3.5);
    // The arrow in the bull's-eye, fletched end out to the top right.
    a.moveTo(46, 54).lineTo(80, 20).outline(P::outline(), 9).outline(P::wood(), 4.5);
    a.moveTo(70, 24).lineTo(80, 12).lineTo(88, 10).lineTo(78, 22).close().fill(P::pink()).outline(
        P::outline(), 3);
    a.moveTo(76, 30).lineTo(88, 20).lineTo(90, 12).lineTo(78, 22).close().fill(P::pink()).outline(
        P::outline(), 3);
    a.gloss(8, 8, 84, 30, 16, 0.25f);
}

}  // namespace

bool writeAppIcon(const std::filesystem::path& file, int pixels) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    cairo_t* cr = cairo_create(surface);
    {
        // The inner block ends the painter's life before cairo_destroy() gives up the context it
        // was handed.
        VectorArt art(cr, pixels, pixels);
        paintIcon(art);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // Cairo keeps an error in the surface instead of returning null, so a surface that could not
    // be created is reported here too.
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        QC_LOG_ERROR("The icon '{}' could not be written: {}", file.string(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

}  // namespace app
