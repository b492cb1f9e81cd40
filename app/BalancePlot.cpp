/*
 * Draws the win-rate chart into an in-memory cairo image and saves it as a PNG. Two small
 * mappings, xAt for the mission's index and yAt for the rate, place the grid, ticks, lines and
 * points alike, so a change to the margins moves them together. The layers go on in order:
 * background, grid, axes, titles, then each series with its legend entry.
 */
#include "app/BalancePlot.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace app {

namespace {

struct Rgb {
    double r, g, b;
};
// Told apart by hue and by brightness, so a grey print still separates them.
constexpr std::array<Rgb, 6> kColours{{{0.84, 0.19, 0.15},
                                       {0.12, 0.47, 0.71},
                                       {0.17, 0.63, 0.17},
                                       {0.58, 0.40, 0.74},
                                       {1.00, 0.50, 0.05},
                                       {0.35, 0.35, 0.35}}};

void text(cairo_t* cr, double x, double y, const std::string& s, double size, double alignX, double alignY) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, x - e.width * alignX - e.x_bearing, y - e.height * alignY - e.y_bearing);
    cairo_show_text(cr, s.c_str());
}

}  // namespace

bool BalancePlot::write(const std::filesystem::path& file, int firstMission,
                        const std::vector<BalanceSeries>& series, const std::string& title,
                        std::string& error) {
    // The longest series sets the width of the shared axis; a shorter one simply ends earlier.
    size_t count = 0;
    for (const BalanceSeries& s : series) count = std::max(count, s.values.size());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    // The plot covers x 90 to 1010 and y 60 to 560; the wide right margin holds the legend.
    const double left = 90, right = kWidth - 190, top = 60, bottom = kHeight - 80;
    // The guard keeps the division in xAt valid; a single mission is placed in the middle, at x
    // 550.
    const double span = count > 1 ? static_cast<double>(count - 1) : 1.0;
    auto xAt = [&](size_t i) {
        return count > 1 ? left + (right - left) * static_cast<double>(i) / span : (left + right) / 2;
    };
    // Cairo's y grows downwards, so the rate is flipped: 0 lies at 560, 0.5 at 310 and 1 at 60.
    auto yAt = [&](double v) { return bottom - (bottom - top) * v; };

    // The plot area on a light tint, its grid and axes.
    cairo_set_source_rgb(cr, 0.95, 0.96, 0.98);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    for (int p = 0; p <= 100; p += 20) {
        cairo_set_source_rgb(cr, 0.82, 0.84, 0.88);
        cairo_move_to(cr, left, yAt(p / 100.0));
        cairo_line_to(cr, right, yAt(p / 100.0));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        text(cr, left - 10, yAt(p / 100.0), std::to_string(p) + " %", 16, 1.0, 0.5);
    }
    const size_t tickEvery = count <= 12 ? 1 : count <= 30 ? 2 : 5;
    for (size_t i = 0; i < count; ++i) {
        const int mission = firstMission + static_cast<int>(i);
        // The first and last missions are labelled whatever their number. Missions 1 to 40 get a
        // tick step of 5 and the labels 1, 5, 10 and on to 40.
        if (i != 0 && i + 1 != count && mission % static_cast<int>(tickEvery) != 0) continue;
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_move_to(cr, xAt(i), bottom);
        cairo_line_to(cr, xAt(i), bottom + 6);
        cairo_stroke(cr);
        text(cr, xAt(i), bottom + 10, std::to_string(mission), 15, 0.5, 0.0);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, left, top);
    cairo_line_to(cr, left, bottom);
    cairo_line_to(cr, right, bottom);
    cairo_stroke(cr);
    text(cr, (left + right) / 2, kHeight - 22, "mission", 18, 0.5, 1.0);
    // The quarter turn makes the label read upwards. The text is drawn at the moved origin, and
    // the restore is needed so the title below is not turned as well.
    cairo_save(cr);
    cairo_translate(cr, 24, (top + bottom) / 2);
    cairo_rotate(cr, -1.5707963267948966);
    text(cr, 0, 0, "win rate (wins / attempts)", 18, 0.5, 0.5);
    cairo_restore(cr);
    text(cr, (left + right) / 2, 20, title, 20, 0.5, 0.0);

    // One line per skill; a mission the runs never reached breaks the line.
    for (size_t s = 0; s < series.size(); ++s) {
        // Colours repeat from the seventh series on.
        const Rgb c = kColours[s % kColours.size()];
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_set_line_width(cr, 3);
        // Sharp turns between missions would otherwise grow mitred spikes above and below the points.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        bool drawing = false;
        const std::vector<float>& v = series[s].values;
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i] < 0) {
                // Stroking draws the path so far and clears it, so the next reached mission starts
                // a new piece. Values 0.8, -1, 0.5, 0.6 give a lone point, a gap and then one
                // line.
                if (drawing) cairo_stroke(cr);
                drawing = false;
                continue;
            }
            if (drawing)
                cairo_line_to(cr, xAt(i), yAt(v[i]));
            else
                cairo_move_to(cr, xAt(i), yAt(v[i]));
            drawing = true;
        }
        if (drawing) cairo_stroke(cr);
        // The dots also make a mission visible whose neighbours were both not reached: its path is
        // a single move, which strokes nothing.
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i] < 0) continue;
            cairo_arc(cr, xAt(i), yAt(v[i]), 4, 0, 6.283185307179586);
            cairo_fill(cr);
        }
        // Legend.
        const double ly = top + 10 + 30 * static_cast<double>(s);
        // Legend rows are 30 units apart, starting at y 70, so the third series stands at 130.
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, right + 25, ly);
        cairo_line_to(cr, right + 65, ly);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        text(cr, right + 75, ly, series[s].label, 17, 0.0, 0.5);
    }

    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // The status also covers a surface that could not be created, since cairo carries that error
    // along to the write.
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.string().c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace app
