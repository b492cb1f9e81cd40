// Numbers placed glyph by glyph from the strip, alone or after a leading text's picture, look as the
// label renderer draws them.
#include "engine/text/GlyphStrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "engine/text/FontLibrary.h"
#include "engine/text/LabelCache.h"
#include "engine/text/LabelRenderer.h"

using namespace eng;

namespace {

// The strip's glyphs laid over each other as the label's own picture would hold them ("over").
PixelImage compose(const GlyphStrip& strip, const std::string& text, int& count) {
    // Room for 32 glyphs; the longest text passed in, "1234567890", needs ten.
    std::array<GlyphStrip::Placement, 32> placed{};
    PixelImage out;
    // A text the strip cannot lay out comes back as count -1, which the caller can tell apart from
    // a text that lays out to zero glyphs.
    if (!strip.layOut(text, 1.f, 0, placed, count, out.width, out.height)) {
        count = -1;
        return out;
    }
    // layOut has just set width and height. The resize fills the new pixels with zero, so the
    // glyphs are blended onto a fully transparent picture.
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    // Only the first count entries of the array were filled by layOut, so the span is cut to that
    // length.
    GlyphStrip::compose(std::span(placed.data(), static_cast<size_t>(count)), out.width, out.height,
                        out.rgba.data());
    return out;
}

// How far the alpha of two pictures of one size lies apart: the worst level and the pixels that differ.
struct Apart {
    int worst = 0, differing = 0;
};
// Compares alpha alone, which sits in the top byte of each pixel. The loop stops at the shorter
// picture, so callers must check that the sizes are equal first; otherwise the surplus pixels
// would go unnoticed.
Apart apart(const PixelImage& a, const PixelImage& b) {
    Apart out;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
        // Both alphas become int before the subtraction: as unsigned values, 3 - 5 would wrap to a
        // huge number instead of giving a distance of 2.
        const int d = std::abs(static_cast<int>(a.rgba[i] >> 24) - static_cast<int>(b.rgba[i] >> 24));
        out.worst = std::max(out.worst, d);
        out.differing += d > 0;
    }
    return out;
}

// Size and weight that pick one font from the library. A strip is built from one such font, so the
// tests build a new strip for each Face.
struct Face {
    int pixelSize;
    bool bold;
};

// Renders each text twice, once through LabelRenderer and once through the strip, and demands the
// same size and the same alpha in each pixel. The texts cover signs, separators, and spaces at the
// start, middle and end, where a wrong advance would shift or resize the picture.
TEST(GlyphStripTest, NumbersPlacedFromTheStripMatchTheLabelRendererPixelForPixel) {
    FontLibrary& fonts = FontLibrary::shared();
    ASSERT_TRUE(fonts.hasFont());
    LabelRenderer labels(fonts);
    const Face faces[] = {{20, false}, {26, false}, {48, false}, {96, false}, {37, true}, {52, true}};
    const char* texts[] = {"0",  "1",   "44",   "101",  "213",   "1234567890", "+15",     "-3",
                           "x2", "99%", "1:05", "3/10", "12 34", " 7",         "1,000.5", "7 "};
    for (const Face& face : faces) {
        GlyphStrip strip;
        ASSERT_TRUE(strip.build(fonts.font(face.pixelSize, face.bold)));
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(face.pixelSize) +
                         (face.bold ? " bold" : ""));
            PixelImage shaped;
            // One white run with the default layout, so the two pictures can differ through glyph
            // shape and position alone.
            LabelRun run{text, Color::white(), face.pixelSize, face.bold};
            ASSERT_TRUE(labels.render(std::span<const LabelRun>(&run, 1), LabelLayout{}, shaped));
            int count = 0;
            PixelImage placed = compose(strip, text, count);
            ASSERT_GE(count, 0) << "every character is in the strip";
            EXPECT_EQ(placed.width, shaped.width);
            EXPECT_EQ(placed.height, shaped.height);
            // The size checks above do not end the test, so this skip keeps the loop below from
            // indexing placed.rgba with the length of a larger picture, and the remaining texts
            // still run.
            if (placed.width != shaped.width || placed.height != shaped.height) continue;
            int worst = 0, differing = 0;
            for (size_t i = 0; i < shaped.rgba.size(); ++i) {
                const int d =
                    std::abs(static_cast<int>(shaped.rgba[i] >> 24) - static_cast<int>(placed.rgba[i] >> 24));
                worst = std::max(worst, d);
                differing += d > 0;
            }
            // No tolerance: one alpha level of difference in one pixel fails. The count in the
            // message tells a single stray pixel from a shifted glyph.
            EXPECT_EQ(worst, 0) << differing << " pixels differ";
        }
    }
}

// The cases spell out the split rule. A colon touching the digits goes with the number ("金币:120"
// gives ":120"), but a colon followed by a space stays in the lead. "12 34" splits at its space,
// and blanks after the number are dropped. Text without a trailing number, a bare number, and text
// holding a newline or tab are refused.
TEST(GlyphStripTest, ALabelSplitsIntoItsLeadingTextAndTheNumberEndingIt) {
    const struct {
        const char* text;
        const char* lead;  // nullptr: no split
        const char* number;
    } cases[] = {
        {"得分 : 12", "得分 : ", "12"}, {"关卡 : 7  ", "关卡 : ", "7"}, {"Lv12", "Lv", "12"},
        {"金币:120", "金币", ":120"},   {"HP 10/20", "HP ", "10/20"},   {"x 1,000.5", "x ", "1,000.5"},
        {"12 34", "12 ", "34"},         {"Score", nullptr, nullptr},    {"123", nullptr, nullptr},
        {"得分 :", nullptr, nullptr},   {"两行\n12", nullptr, nullptr}, {"tab\t12", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both views start as "x", which is no expected lead or number, so a successful split that
        // forgot to write one of them would fail the comparison.
        std::string_view lead = "x", number = "x";
        EXPECT_EQ(GlyphStrip::splitNumber(c.text, lead, number), c.lead != nullptr);
        // When a split is refused, the test makes no demand on what lead and number hold.
        if (!c.lead) continue;
        EXPECT_EQ(lead, c.lead);
        EXPECT_EQ(number, c.number);
    }
}

// Builds a label in two parts, the rendered picture of the lead followed by number glyphs from the
// strip, and compares it with the whole string rendered in one go. This catches errors at the
// join, such as a wrong gap after the lead or a different baseline.
TEST(GlyphStripTest, NumbersPlacedAfterALeadingTextsPictureMatchTheWholeLabelShaped) {
    FontLibrary& fonts = FontLibrary::shared();
    ASSERT_TRUE(fonts.hasFont());
    LabelRenderer labels(fonts);
    const Face faces[] = {{20, false}, {29, false}, {48, false}, {37, true}, {52, true}};
    const char* leads[] = {"得分 : ", "关卡 : ", "金币 : ", "Score ", "Lv", "金币", "HP "};
    const char* numbers[] = {"0", "7", "44", "120", "1234567890", "-3", "x2", "99%", ":1:05", "3/10"};
    for (const Face& face : faces) {
        GlyphStrip strip;
        // The same font builds the strip and measures the lead below, so the advances of both
        // parts come from one size and weight.
        TTF_Font* font = fonts.font(face.pixelSize, face.bold);
        ASSERT_TRUE(strip.build(font));
        for (const char* leadText : leads) {
            PixelImage lead;
            LabelRun leadRun{leadText, Color::white(), face.pixelSize, face.bold};
            // The lead is rendered once and reused for each number, with any trailing space still
            // in its text.
            ASSERT_TRUE(labels.render(std::span<const LabelRun>(&leadRun, 1), LabelLayout{}, lead));
            GlyphStrip::Lead measured;
            ASSERT_TRUE(strip.measureLead(font, leadText, lead.width, lead.height, measured)) << leadText;
            // The picture points into lead.rgba and copies nothing here, so lead must stay alive
            // and unresized until the inner loop ends.
            const CpuPicture leadPicture{lead.rgba.data(), lead.width, lead.height, nullptr};
            for (const char* number : numbers) {
                const std::string whole = std::string(leadText) + number;
                SCOPED_TRACE(whole + " at " + std::to_string(face.pixelSize) + (face.bold ? " bold" : ""));
                PixelImage shaped;
                LabelRun run{whole, Color::white(), face.pixelSize, face.bold};
                ASSERT_TRUE(labels.render(std::span<const LabelRun>(&run, 1), LabelLayout{}, shaped));
                std::array<GlyphStrip::Placement, 16> placed{};
                PixelImage joined;
                int count = 0, leadX = 0;
                // Besides placing the glyphs, this reports the size of the joined picture and
                // leadX, the column at which the lead's picture is to be drawn.
                ASSERT_TRUE(strip.layOutAfter(measured, number, 1.f, 0, placed, count, joined.width,
                                              joined.height, leadX));
                // These stop the test on a mismatch, because apart() would silently compare just
                // the common length of two differently sized pictures.
                ASSERT_EQ(joined.width, shaped.width);
                ASSERT_EQ(joined.height, shaped.height);
                joined.rgba.resize(static_cast<size_t>(joined.width) * static_cast<size_t>(joined.height));
                // The lead's picture goes in along with the glyphs, so both end up in the same
                // zeroed buffer.
                GlyphStrip::compose(std::span(placed.data(), static_cast<size_t>(count)), joined.width,
                                    joined.height, joined.rgba.data(), &leadPicture, leadX);
                const Apart d = apart(shaped, joined);
                EXPECT_EQ(d.worst, 0) << d.differing << " pixels differ";
            }
        }
    }
}

}  // namespace
