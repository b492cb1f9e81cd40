#pragma once
// The glyphs of one face (pixel size and weight) for the characters numbers are written with, each
// rendered once as SDL_ttf renders it alone, white with its coverage as alpha. A one-line label made
// only of these characters is then placed glyph by glyph on the CPU, with nothing shaped and nothing
// allocated, so a score or counter that changes every frame costs a few small blits. A label that is
// a fixed text and then a number ("得分 : 12") is the fixed text's cached picture with the number's
// glyphs placed after it.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/SoftwareRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class GlyphStrip {
  public:
    // Digits, signs and separators; letters are left out, as their kerning would need shaping.
    static constexpr std::string_view kCharacters = "0123456789+-x%:/., ";

    struct Glyph {
        std::vector<uint32_t> pixels;  // straight alpha, white, as the label renderer makes them
        std::vector<PictureRow> rows;
        int width = 0, height = 0;
        int origin = 0;           // the pen's position inside the picture
        int left = 0, right = 0;  // the ink's extent from the pen
        int advance64 = 0;  // how far the pen moves, in 64ths of a pixel (shaped advances are fractional)
        bool present = false;
        CpuPicture picture() const { return {pixels.data(), width, height, rows.data()}; }
    };
    // A glyph's picture and its left edge in the label's picture.
    struct Placement {
        const Glyph* glyph = nullptr;
        int x = 0;
    };

    // Where a label's picture of a leading text leaves the pen for a number to follow: the pen after the
    // text, in 64ths of a pixel from its start (trailing spaces included), the picture's left edge from
    // that start (below 0 where ink reaches left of it) and the picture's size.
    struct Lead {
        int pen64 = 0;
        int left = 0;
        int width = 0, height = 0;
        // Whether the picture's ink and that of any number after it never share a pixel, so the two
        // may be drawn one after the other instead of as one picture.
        bool apart = false;
    };

    // Whether every character of the text is one of the strip's.
    static bool covers(std::string_view text) {
        return !text.empty() && text.find_first_not_of(kCharacters) == std::string_view::npos;
    }

    // Splits a one-line text into a leading text and the number that ends it (strip characters other
    // than space, at least one a digit); trailing spaces belong to neither. False when the text has no
    // such number, nothing before it, or a line break or tab.
    static bool splitNumber(std::string_view text, std::string_view& lead, std::string_view& number);

    // Renders every character with this face; false (logged) when the face renders none.
    bool build(TTF_Font* font);
    bool built() const { return built_; }

    // Lays out a label of one line. False when the text holds a character outside the strip or a line
    // break, when it would wrap (a space and wider than wrapWidth, when that is above 0), or when it
    // has more glyphs than out holds. The picture is width × height, as the label renderer's would be.
    bool layOut(std::string_view text, float lineSpacing, int wrapWidth, std::span<Placement> out, int& count,
                int& width, int& height) const;

    // Measures a leading text with the strip's face (font), given the size of its label picture.
    // False when the face cannot measure it.
    bool measureLead(TTF_Font* font, std::string_view text, int pictureWidth, int pictureHeight,
                     Lead& out) const;
    // As layOut, for a number placed after a lead's picture, which goes at leadX. Also false when the
    // label would come near wrapping (within a line's height of wrapWidth) or the heights differ.
    bool layOutAfter(const Lead& lead, std::string_view number, float lineSpacing, int wrapWidth,
                     std::span<Placement> out, int& count, int& width, int& height, int& leadX) const;

    // Writes the laid-out glyphs, after a lead's picture when there is one, into a width × height
    // picture (cleared first). Where glyphs overlap their coverage is combined as SDL_ttf combines it
    // within a line, so the picture is the one the label renderer would make.
    static void compose(std::span<const Placement> placed, int width, int height, uint32_t* out,
                        const CpuPicture* lead = nullptr, int leadX = 0);

  private:
    // Places the text's glyphs from pen64 on, widening [left, right); false on a character outside the
    // strip or more glyphs than out holds.
    bool place(std::string_view text, int pen64, std::span<Placement> out, int& count, int& left, int& right,
               bool& spaced) const;
    int lineHeight(float lineSpacing) const;

    Glyph glyphs_[128];
    int ascent_ = 0, descent_ = 0, lineSkip_ = 0;
    bool built_ = false;
};

}  // namespace eng
