#pragma once
// Lays out and renders a label: UTF-8 runs (each with its own colour, pixel size and weight),
// explicit line breaks, wrapping at spaces and between CJK characters, and lines aligned left,
// centred or right within the block. The result is a tight straight-alpha picture of the block.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace eng {

class FontLibrary;

enum class HAlign : uint8_t { Left, Center, Right };

struct LabelRun {
    std::string_view text;
    Color color = Color::white();
    int pixelSize = 32;
    bool bold = false;
};

struct LabelLayout {
    HAlign align = HAlign::Left;
    float lineSpacing = 1;  // multiplies the font's line height
    int wrapWidth = 0;      // pixels; 0 never wraps
};

class LabelRenderer {
  public:
    explicit LabelRenderer(FontLibrary& fonts);

    // Renders into out (resized to the block; 0 × 0 for an empty label). False, with out emptied,
    // when there is no font.
    bool render(std::span<const LabelRun> runs, const LabelLayout& layout, PixelImage& out);
    bool render(std::string_view utf8, Color color, int pixelSize, const LabelLayout& layout,
                PixelImage& out);
    // Width and height the label would have.
    bool measure(std::span<const LabelRun> runs, const LabelLayout& layout, int& width, int& height);

  private:
    struct Atom {
        uint32_t run;
        uint32_t begin, end;  // byte range in the run's text
        int width;
        bool space, newline;
    };
    struct Segment {
        uint32_t run, begin, end;
        int x;
        int width;
    };
    struct Line {
        uint32_t firstSegment, segmentCount;
        int width, ascent, height;
    };
    bool layOut(std::span<const LabelRun> runs, const LabelLayout& layout);
    int textWidth(const LabelRun& run, uint32_t begin, uint32_t end);

    FontLibrary& fonts_;
    std::vector<Atom> atoms_;
    std::vector<Segment> segments_;
    std::vector<Line> lines_;
    std::string scratch_;
    int blockWidth_ = 0, blockHeight_ = 0;
};

}  // namespace eng
