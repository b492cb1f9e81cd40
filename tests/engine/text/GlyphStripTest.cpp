// Numbers placed glyph by glyph from the strip look as the label renderer draws them.
#include "engine/text/GlyphStrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "engine/text/FontLibrary.h"
#include "engine/text/LabelRenderer.h"

using namespace eng;

namespace {

// The strip's glyphs laid over each other as the label's own picture would hold them ("over").
PixelImage compose(const GlyphStrip& strip, const std::string& text, int& count) {
    std::array<GlyphStrip::Placement, 32> placed{};
    PixelImage out;
    if (!strip.layOut(text, 1.f, 0, placed, count, out.width, out.height)) {
        count = -1;
        return out;
    }
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    GlyphStrip::compose(std::span(placed.data(), static_cast<size_t>(count)), out.width, out.height,
                        out.rgba.data());
    return out;
}

struct Face {
    int pixelSize;
    bool bold;
};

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
            LabelRun run{text, Color::white(), face.pixelSize, face.bold};
            ASSERT_TRUE(labels.render(std::span<const LabelRun>(&run, 1), LabelLayout{}, shaped));
            int count = 0;
            PixelImage placed = compose(strip, text, count);
            ASSERT_GE(count, 0) << "every character is in the strip";
            EXPECT_EQ(placed.width, shaped.width);
            EXPECT_EQ(placed.height, shaped.height);
            if (placed.width != shaped.width || placed.height != shaped.height) continue;
            int worst = 0, differing = 0;
            for (size_t i = 0; i < shaped.rgba.size(); ++i) {
                const int d =
                    std::abs(static_cast<int>(shaped.rgba[i] >> 24) - static_cast<int>(placed.rgba[i] >> 24));
                worst = std::max(worst, d);
                differing += d > 0;
            }
            EXPECT_EQ(worst, 0) << differing << " pixels differ";
        }
    }
}

}  // namespace
