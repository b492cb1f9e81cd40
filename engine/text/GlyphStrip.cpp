/*
 * Draws numbers from glyph pictures rendered once, so that a changing number need not be shaped
 * each time. build() fills glyphs_ and the line metrics, which the layout methods then read.
 * layOut() handles text made only of strip characters; for words followed by a number,
 * splitNumber() cuts the text, measureLead() measures the words and layOutAfter() sets the number
 * behind them. compose() finally merges the placed pictures into one pixel buffer. Pen positions
 * are kept in 1/64 pixel, and a layout that returns false has to be drawn another way.
 */
#include "engine/text/GlyphStrip.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace eng {

// Succeeds when at least one visible glyph was rendered. A character that fails stays marked as
// not present, and place() later refuses any text containing it. Faces differ in metrics and
// pixels, so another font needs another build.
bool GlyphStrip::build(TTF_Font* font) {
    built_ = false;
    if (!font) return false;
    ascent_ = TTF_FontAscent(font);
    // SDL_ttf gives the descent as a negative number; negated, it can be added to the ascent.
    descent_ = -TTF_FontDescent(font);
    lineSkip_ = TTF_FontLineSkip(font);
    int rendered = 0;
    for (char c : kCharacters) {
        Glyph& g = glyphs_[static_cast<unsigned char>(c)];
        g = Glyph{};
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, static_cast<uint32_t>(c), &minx, &maxx, &miny, &maxy, &advance) != 0)
            continue;
        // The pen advance as the shaper has it, exactly: 65 copies end 64 advances (a whole number of
        // pixels) beyond one, whichever of the ink or the pen sets the width.
        std::string run(65, c);
        int one = 0, many = 0, h = 0;
        if (TTF_SizeUTF8(font, run.c_str() + 64, &one, &h) != 0 ||
            TTF_SizeUTF8(font, run.c_str(), &many, &h) != 0)
            continue;
        // The difference in pixels equals one advance in 1/64 pixel. With an advance of 9.5
        // pixels, 64 more copies add 608 pixels, and 608 / 64 is 9.5.
        g.advance64 = many - one;
        // Ink that reaches left of the pen moves the picture left: minx -2 gives origin 2, so
        // place() puts it at pen - 2. With a positive minx it starts at the pen.
        g.origin = std::max(0, -minx);
        g.left = minx;
        g.right = maxx;
        g.present = true;
        if (c == ' ') continue;  // nothing to draw; only the advance counts
        const char text[2] = {c, 0};
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
        // The conversion creates a second surface, while a surface already in ARGB8888 is used as
        // it is. The cleanup below compares the two pointers so that nothing is freed twice.
        SDL_Surface* argb = surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888
                                ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)
                                : surface;
        if (!argb) {
            if (surface) SDL_FreeSurface(surface);
            g.present = false;
            continue;
        }
        g.width = argb->w;
        g.height = argb->h;
        g.pixels.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
        SDL_LockSurface(argb);
        for (int y = 0; y < g.height; ++y) {
            // Rows are stepped by pitch, which counts bytes and may include padding beyond the
            // width.
            auto* src =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                  static_cast<size_t>(y) * static_cast<size_t>(argb->pitch));
            uint32_t* dst = g.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width);
            // Only the alpha is taken over and the colour is forced to white; compose() relies on
            // this when it merges pixels with OR.
            for (int x = 0; x < g.width; ++x) dst[x] = 0x00FFFFFFu | (src[x] & 0xFF000000u);
        }
        SDL_UnlockSurface(argb);
        if (argb != surface) SDL_FreeSurface(argb);
        SDL_FreeSurface(surface);
        SoftwareRasterizer::describeRows(g.pixels.data(), g.width, g.height, g.rows);
        ++rendered;
    }
    if (rendered == 0) {
        QC_LOG_WARN("No glyph of the number strip could be rendered; numbers are shaped as text");
        return false;
    }
    built_ = true;
    return true;
}

// With the digits among kCharacters, "Coins 250 " yields the lead "Coins " and the number "250";
// the space stays with the lead. The walk from the end stops at a space even though the strip has
// one. Text without a lead, or with a tail that holds no digit, is refused. Both views point into
// the caller's text.
bool GlyphStrip::splitNumber(std::string_view text, std::string_view& lead, std::string_view& number) {
    lead = number = {};
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.find_first_of("\n\r\t") != std::string_view::npos) return false;
    size_t start = text.size();
    while (start > 0 && text[start - 1] != ' ' && kCharacters.find(text[start - 1]) != std::string_view::npos)
        --start;
    if (start == 0 || start == text.size()) return false;
    const std::string_view tail = text.substr(start);
    if (tail.find_first_of("0123456789") == std::string_view::npos) return false;
    lead = text.substr(0, start);
    number = tail;
    return true;
}

int GlyphStrip::lineHeight(float lineSpacing) const {
    // Tight spacing cannot cut into the glyphs: with ascent 15, descent 4 and a line skip of 20, a
    // spacing of 0.5 gives 19 rather than 10, while 1.5 gives 30.
    return std::max(ascent_ + descent_,
                    static_cast<int>(std::lround(static_cast<float>(lineSkip_) * lineSpacing)));
}

// Appends to out from count on and only ever widens left and right, so callers seed them with what
// is already placed. When it returns false, these values may be half updated.
bool GlyphStrip::place(std::string_view text, int pen64, std::span<Placement> out, int& count, int& left,
                       int& right, bool& spaced) const {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 128 up are parts of multi-byte UTF-8 characters; they are turned away before
        // glyphs_ is indexed.
        if (u >= 128 || !glyphs_[u].present) return false;
        const Glyph& g = glyphs_[u];
        // Rounds down to a whole pixel for drawing, while pen64 keeps the fraction: 608 draws at
        // 9, and two such advances reach 19, not 18.
        const int pen = pen64 >> 6;
        if (c == ' ') {
            spaced = true;
        } else {
            if (static_cast<size_t>(count) >= out.size()) return false;
            out[static_cast<size_t>(count++)] = {&g, pen - g.origin};
            left = std::min(left, pen + g.left);
            right = std::max(right, pen + g.right);
        }
        pen64 += g.advance64;
    }
    // The final pen position counts too, so the width covers the last advance even where the ink
    // ends earlier.
    right = std::max(right, pen64 >> 6);
    return true;
}

bool GlyphStrip::layOut(std::string_view text, float lineSpacing, int wrapWidth, std::span<Placement> out,
                        int& count, int& width, int& height) const {
    count = width = height = 0;
    if (!built_) return false;
    // Trailing spaces take no room, as in the label renderer.
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int left = 0, right = 0;
    bool spaced = false;
    if (!place(text, 0, out, count, left, right, spaced)) return false;
    if (count == 0) return true;  // nothing visible, as an empty label
    width = right - left;
    // Only text with a space is refused for being too wide, since it might need a line break.
    if (spaced && wrapWidth > 0 && width > wrapWidth) return false;
    // Moves the leftmost edge to column 0: with left -2 and right 30 the width is 32 and each
    // glyph shifts right by 2.
    for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)].x -= left;
    height = lineHeight(lineSpacing);
    return true;
}

// The picture sizes describe the already rendered text and are stored for layOutAfter(). The space
// glyph must have a positive advance because it serves as a divisor below.
bool GlyphStrip::measureLead(TTF_Font* font, std::string_view text, int pictureWidth, int pictureHeight,
                             Lead& out) const {
    out = Lead{};
    const Glyph& space = glyphs_[static_cast<unsigned char>(' ')];
    if (!built_ || !font || text.empty() || !space.present || space.advance64 <= 0) return false;
    // The pen after the text, as build() takes a glyph's: 65 copies end 64 of its advances (a whole
    // number of pixels) beyond one.
    const std::string once(text);
    std::string copies;
    copies.reserve(once.size() * 65);
    for (int i = 0; i < 65; ++i) copies += once;
    int one = 0, many = 0, h = 0;
    if (TTF_SizeUTF8(font, once.c_str(), &one, &h) != 0 || TTF_SizeUTF8(font, copies.c_str(), &many, &h) != 0)
        return false;
    out.pen64 = many - one;
    // The left edge: with spaces enough after the text the pen, not the ink, sets the right edge.
    const int spaces = lineSkip_ * 64 / space.advance64 + 2;
    const std::string padded = once + std::string(static_cast<size_t>(spaces), ' ');
    int paddedWidth = 0;
    if (TTF_SizeUTF8(font, padded.c_str(), &paddedWidth, &h) != 0) return false;
    // The width is right edge minus left edge, and the right edge is the known pen. For a pen of
    // 2560, six spaces of 320 and a measured width of 71, the pen ends at 4480 / 64 = 70, so left
    // is -1.
    out.left = ((out.pen64 + spaces * space.advance64) >> 6) - paddedWidth;
    out.width = pictureWidth;
    out.height = pictureHeight;
    return out.pen64 > 0 && out.left <= 0;
}

bool GlyphStrip::layOutAfter(const Lead& lead, std::string_view number, float lineSpacing, int wrapWidth,
                             std::span<Placement> out, int& count, int& width, int& height,
                             int& leadX) const {
    count = width = height = leadX = 0;
    if (!built_ || lead.width <= 0) return false;
    while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
    // Starts from the lead's own edges, so the result spans both parts.
    int left = lead.left, right = lead.left + lead.width;
    bool spaced = false;
    if (!place(number, lead.pen64, out, count, left, right, spaced)) return false;
    height = lineHeight(lineSpacing);
    width = right - left;
    // Breaks fall at spaces and around CJK characters, which a lead may hold: near the wrap width the
    // label is left to the label renderer's own line breaking.
    if (height != lead.height || (wrapWidth > 0 && width + lineSkip_ > wrapWidth)) {
        // Differing heights cannot share one picture. The width test keeps one line skip in
        // reserve: with a wrap width of 200 and a skip of 20, anything over 180 is refused.
        count = width = height = 0;
        return false;
    }
    for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)].x -= left;
    // Zero unless the number's ink reaches further left than the lead: edges of -1 for the lead
    // and -3 overall put the lead at column 2.
    leadX = lead.left - left;
    return true;
}

// The buffer must hold width × height pixels. Pictures share the top row, and whatever sticks out
// of the buffer is clipped.
void GlyphStrip::compose(std::span<const Placement> placed, int width, int height, uint32_t* out,
                         const CpuPicture* lead, int leadX) {
    std::fill(out, out + static_cast<size_t>(width) * static_cast<size_t>(height), 0x00FFFFFFu);
    if (lead && lead->pixels) {
        const int x0 = std::max(0, leadX), x1 = std::min(width, leadX + lead->width);
        const int rows = std::min(height, lead->height);
        for (int y = 0; y < rows; ++y) {
            const uint32_t* src = lead->pixels + static_cast<size_t>(y) * static_cast<size_t>(lead->width);
            uint32_t* dst = out + static_cast<size_t>(y) * static_cast<size_t>(width);
            // Plain assignment, so the lead has to come before the glyphs or it would wipe out
            // those it overlaps.
            for (int x = x0; x < x1; ++x) dst[x] = 0x00FFFFFFu | (src[x - leadX] & 0xFF000000u);
        }
    }
    for (const Placement& p : placed) {
        const Glyph& g = *p.glyph;
        // A glyph at x -2 starts at column 0 and reads its own column 2.
        const int x0 = std::max(0, p.x), x1 = std::min(width, p.x + g.width);
        const int rows = std::min(height, g.height);
        for (int y = 0; y < rows; ++y) {
            const uint32_t* src = g.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width);
            uint32_t* dst = out + static_cast<size_t>(y) * static_cast<size_t>(width);
            // The colour bits are all ones on both sides, so OR changes only the alpha. Where
            // glyphs overlap, the result is at least as opaque as either: 0x80 and 0x40 give 0xC0.
            for (int x = x0; x < x1; ++x) dst[x] |= src[x - p.x];
        }
    }
}

}  // namespace eng
