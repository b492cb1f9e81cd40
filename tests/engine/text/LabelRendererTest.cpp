/*
 * Checks how label text becomes pixels and how a usable font is found for it. A FontLibrary
 * supplies the font, a LabelRenderer built on it measures runs or renders them into a PixelImage,
 * and the tests then inspect size and ink. Layout tests share the process-wide library, while
 * tests that switch or remove the font make their own so that the shared one keeps its default.
 * Pixels are stored row by row with alpha in the top byte and red in the lowest.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/LabelRenderer.h"
#include "support/FifoWatch.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

// Mixes ideographs with ASCII digits, colons and spaces, so a font has to cover both to draw it in
// full.
const char* kChineseLabel = "关卡 : 3  金币 : 120";

// Decodes well-formed UTF-8 into code points, because the glyph lookup below takes whole
// characters rather than bytes. 关 is E5 85 B3: the first byte leaves 5, and adding six bits twice
// gives 0x145 and then 0x5173.
std::vector<uint32_t> codePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The first byte alone gives the sequence length: below 0x80 one byte, below 0xE0 two,
        // below 0xF0 three, otherwise four.
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Strips the length marker from the first byte. For n = 3 the mask is 0xFF >> 4 = 0x0F,
        // which keeps its four payload bits.
        uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

// Counts the columns in [x0, x1) that hold at least one pixel with non-zero alpha. x1 must not
// exceed the image width, or the index would run into the next row.
int inkColumns(const PixelImage& img, int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
        for (int y = 0; y < img.height; ++y)
            if (img.rgba[static_cast<size_t>(y) * img.width + x] >> 24) {
                // Leaving the column at its first inked pixel keeps a tall stroke from being
                // counted more than once.
                ++n;
                break;
            }
    return n;
}

TEST(LabelRendererTest, TheDefaultFontDrawsRealChineseGlyphsThatDejaVuCannot) {
    FontLibrary& fonts = FontLibrary::shared();
    ASSERT_TRUE(fonts.hasFont());
    auto [wqy, wqyIndex] = FontLibrary::findFamily(FontLibrary::kDefaultFamily);
    ASSERT_FALSE(wqy.empty()) << "WenQuanYi Micro Hei is not installed";
    EXPECT_EQ(fonts.fontFile(), wqy);
    TTF_Font* face = fonts.font(40);
    ASSERT_NE(face, nullptr);
    for (uint32_t cp : codePoints(kChineseLabel))
        EXPECT_TRUE(TTF_GlyphIsProvided32(face, cp)) << std::hex << cp;

    // A library of its own, since setting DejaVu Sans on the shared one would change the font for
    // the other tests.
    FontLibrary dejaVu;
    auto [dejaVuFile, dejaVuIndex] = FontLibrary::findFamily("DejaVu Sans");
    ASSERT_FALSE(dejaVuFile.empty()) << "DejaVu Sans is not installed";
    ASSERT_TRUE(dejaVu.setFontFile(dejaVuFile, dejaVuIndex));
    EXPECT_FALSE(TTF_GlyphIsProvided32(dejaVu.font(40), 0x5173));  // 关

    LabelRenderer withCjk(fonts), withoutCjk(dejaVu);
    PixelImage a, b;
    ASSERT_TRUE(withCjk.render(kChineseLabel, Color::white(), 40, {}, a));
    ASSERT_TRUE(withoutCjk.render(kChineseLabel, Color::white(), 40, {}, b));
    ASSERT_GT(a.width, 0);
    ASSERT_GT(a.height, 0);
    // Any difference in size or pixels will do; identical pictures would mean that both renderers
    // had drawn with the same glyphs.
    EXPECT_TRUE(a.width != b.width || a.height != b.height || a.rgba != b.rgba);
    // The first ideograph has ink across most of its em box, not a thin missing-glyph frame.
    EXPECT_GT(inkColumns(a, 0, 40), 30);
}

TEST(LabelRendererTest, LinesBreakAtNewlinesAndWrapAtSpacesAndBetweenIdeographs) {
    LabelRenderer r(FontLibrary::shared());
    const std::vector<LabelRun> one = {{"one", Color::white(), 30, false}};
    int w1 = 0, h1 = 0;
    // The height of a single line is the unit in which the cases below are counted.
    ASSERT_TRUE(r.measure(one, {}, w1, h1));

    struct Case {
        const char* text;
        int wrap;
        int lines;
    };
    // A wrap of 0 means no width limit. Eight ideographs at size 30 in a width of 70 fit two to a
    // line, as 60 fits and 90 does not, giving four lines. An empty line between two newlines
    // still takes up its height.
    const Case cases[] = {{"one\ntwo\nthree", 0, 3},
                          {"one two three four", 0, 1},
                          {"one two three four", 110, 3},
                          {"一二三四五六七八", 70, 4},
                          {"one\n\nthree", 0, 3}};
    for (const Case& c : cases) {
        const std::vector<LabelRun> runs = {{c.text, Color::white(), 30, false}};
        int w = 0, h = 0;
        ASSERT_TRUE(r.measure(runs, {HAlign::Left, 1, c.wrap}, w, h));
        // Allows a fifth of a line for spacing, so three lines may measure 2.8 to 3.2 times the
        // single line, which cannot be confused with two or four.
        EXPECT_NEAR(static_cast<float>(h) / static_cast<float>(h1), c.lines, 0.2f) << c.text;
        if (c.wrap > 0) {
            EXPECT_LE(w, c.wrap) << c.text;
        }
    }
}

TEST(LabelRendererTest, ShortLinesAlignLeftCentreOrRightInTheBlock) {
    LabelRenderer r(FontLibrary::shared());
    // A very narrow first line above a wide one leaves plenty of free space, so the three
    // alignments land far apart.
    const std::vector<LabelRun> runs = {{"i\nwide wide wide", Color::white(), 30, false}};
    for (HAlign align : {HAlign::Left, HAlign::Center, HAlign::Right}) {
        PixelImage img;
        ASSERT_TRUE(r.render(runs, {align, 1, 0}, img));
        // Where the short first line's ink sits along the block.
        int first = -1, last = -1;
        // Scanning just the upper half keeps the second line's ink, which spans the block, out of
        // the result.
        for (int y = 0; y < img.height / 2; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.rgba[static_cast<size_t>(y) * img.width + x] >> 24) {
                    if (first < 0 || x < first) first = x;
                    last = std::max(last, x);
                }
        ASSERT_GE(first, 0);
        // Middle of the ink as a fraction of the block width: near 0 for left, 0.5 for centre and
        // near 1 for right. The tolerance of 0.08 takes in half the width of the "i" and its side
        // gap.
        float centre = (first + last) / 2.f / static_cast<float>(img.width);
        float expected = align == HAlign::Left ? 0.f : align == HAlign::Center ? 0.5f : 1.f;
        EXPECT_NEAR(centre, expected, 0.08f) << static_cast<int>(align);
    }
}

TEST(LabelRendererTest, RunsKeepTheirOwnColourAndSize) {
    LabelRenderer r(FontLibrary::shared());
    const std::vector<LabelRun> runs = {{"AA", Color(1, 0, 0), 30, false}, {"AA", Color(0, 0, 1), 60, true}};
    PixelImage img;
    ASSERT_TRUE(r.render(runs, {}, img));
    bool red = false, blue = false;
    for (uint32_t p : img.rgba) {
        // Skips the soft glyph edges and judges colour only on nearly opaque pixels.
        if ((p >> 24) < 250) continue;
        // Red is the low byte and blue is bits 16 to 23. Each test also wants the other channel
        // near zero, so a white or mixed pixel counts as neither.
        red |= (p & 0xFF) > 240 && ((p >> 16) & 0xFF) < 15;
        blue |= ((p >> 16) & 0xFF) > 240 && (p & 0xFF) < 15;
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
    int w = 0, h = 0, wSmall = 0, hSmall = 0;
    r.measure(runs, {}, w, h);
    const std::vector<LabelRun> small = {{"AAAA", Color::white(), 30, false}};
    r.measure(small, {}, wSmall, hSmall);
    EXPECT_GT(h, hSmall);  // the line is as tall as its biggest run
}

TEST(FontLibraryTest, AMissingFontFileFallsBackToTheDefaultFont) {
    FontLibrary fonts;
    auto defaultFile = fonts.fontFile();
    ASSERT_FALSE(defaultFile.empty());
    uint32_t generation = fonts.generation();
    EXPECT_FALSE(fonts.setFontFile("/nonexistent/folder/no-font.ttf"));
    EXPECT_EQ(fonts.fontFile(), defaultFile);
    // The generation has to change even though the call failed and the file is the same as before,
    // so code comparing generations sees that the font was set anew.
    EXPECT_NE(fonts.generation(), generation);
    EXPECT_NE(fonts.font(24), nullptr);
}

// A FIFO would block the first label until something writes to it; a device may never end. Both fall
// back to the default font without being opened.
TEST(FontLibraryTest, AFontThatIsNotARegularFileIsNeverOpened) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder, and the
    // removal below clears leftovers from an earlier process with the same id.
    const fs::path dir = fs::temp_directory_path() / ("qc_font_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path fifo = dir / "font.ttf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir / "folder.ttf");

    // Taken before the loop sets QC_FONT, as the file each unusable candidate has to fall back to.
    const std::string defaultFile = FontLibrary().fontFile().string();
    ASSERT_FALSE(defaultFile.empty());
    for (const fs::path& font : {fifo, dir / "folder.ttf", fs::path("/dev/zero")}) {
        ::setenv("QC_FONT", font.c_str(), 1);
        // The log capture and the watch are set up before the library is constructed, so whatever
        // it logs or opens while choosing its font is noticed.
        LogCapture log;
        FifoWatch watch(fifo);
        FontLibrary fonts;
        // The font is asked for while QC_FONT is still set; the variable is cleared right
        // afterwards so that it cannot affect later tests.
        const std::string used = fonts.fontFile().string();
        ::unsetenv("QC_FONT");
        EXPECT_FALSE(watch.opened()) << font;
        EXPECT_EQ(used, defaultFile) << font;
        EXPECT_NE(fonts.font(24), nullptr) << font;
        EXPECT_TRUE(log.contains("QC_FONT names an unusable font '" + font.string() + "'")) << font;
    }
    fs::remove_all(dir);
}

TEST(FontLibraryTest, WithNoFontAtAllLabelsDrawNothingAndNothingCrashes) {
    // Passing false and then naming a missing file leaves the library without any font, a state
    // the default constructor would avoid by falling back.
    FontLibrary fonts(false);
    fonts.setFontFile("/nonexistent/no-font.ttf");
    EXPECT_FALSE(fonts.hasFont());
    EXPECT_EQ(fonts.font(24), nullptr);
    LabelRenderer r(fonts);
    PixelImage img;
    // Rendering without a font reports failure through its return value and leaves the image
    // empty, so a caller can go on without a picture.
    EXPECT_FALSE(r.render("关卡", Color::white(), 24, {}, img));
    EXPECT_EQ(img.width, 0);
    EXPECT_TRUE(img.rgba.empty());
}

}  // namespace
