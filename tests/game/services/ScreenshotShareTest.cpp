/*
 * Follows a shared screenshot from pixels to file: a texture is resized in place, a frame picture
 * is blended over the screenshot, and the result is written below the persistent data folder. The
 * scaling tests mostly use sources whose colours encode position, so a result pixel reveals where
 * it was sampled. The blending test uses flat colours, so a pixel shows only the weights. The file
 * tests redirect the engine's data path, which the whole process shares, and put it back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/Texture2D.h"
#include "game/services/ScreenshotShare.h"
#include "game/services/TextureScale.h"
#include "support/LogCapture.h"

namespace {

using eng::Color;
using eng::Texture2D;

constexpr float kByte = 1.0f / 255 + 1e-4f;  // pixels are stored in 8 bits a channel

Texture2D filled(int w, int h, Color c) {
    Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.setPixel(x, y, c);
    return t;
}

// Red rises along x and green along y from 0 to 1, blue is their product: bilinear sampling
// reproduces all three exactly, so every result pixel tells where it was sampled.
Texture2D gradient(int w, int h) {
    Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A side one pixel long has no span to divide by, so its coordinate is fixed at 0
            // instead of becoming 0/0.
            const float fx = w > 1 ? static_cast<float>(x) / static_cast<float>(w - 1) : 0.f;
            const float fy = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.f;
            t.setPixel(x, y, {fx, fy, fx * fy, 1});
        }
    return t;
}

// Allows two 8-bit steps a channel, about 0.008, because the source colour is rounded when it is
// stored and the computed result is rounded again.
void expectColor(Color got, Color want, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, 2 * kByte) << where;
    EXPECT_NEAR(got.g, want.g, 2 * kByte) << where;
    EXPECT_NEAR(got.b, want.b, 2 * kByte) << where;
    EXPECT_NEAR(got.a, want.a, 2 * kByte) << where;
}

}  // namespace

TEST(TextureScaleTest, BilinearFourToEightSamplesEveryThreeEighthsOfAPixel) {
    Texture2D t = gradient(4, 4);
    TextureScale::Bilinear(t, 8, 8);
    ASSERT_EQ(t.width(), 8);
    ASSERT_EQ(t.height(), 8);
    // Bilinear steps are (source - 1) / target, here (4 - 1) / 8. The last result pixel, x = 7,
    // then samples 2.625 and still has pixel 3 as its right neighbour.
    EXPECT_FLOAT_EQ(TextureScale::LastRatioX(), 3.f / 8);
    EXPECT_FLOAT_EQ(TextureScale::LastRatioY(), 3.f / 8);
    // Result x samples source x·3/8, whose red is (x·3/8)/3 = x/8.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            expectColor(t.getPixel(x, y), {x / 8.f, y / 8.f, x * y / 64.f, 1},
                        std::to_string(x) + "," + std::to_string(y));
}

TEST(TextureScaleTest, EveryRowOfEverySliceIsComputed) {
    // Sizes whose row counts do not divide by the slice count, and fewer rows than processors.
    const int sizes[][4] = {{3, 3, 5, 37}, {6, 2, 13, 1}, {5, 9, 2, 3}, {16, 16, 7, 101}};
    for (const auto& s : sizes) {
        Texture2D t = gradient(s[0], s[1]);
        TextureScale::Bilinear(t, s[2], s[3]);
        ASSERT_EQ(t.width(), s[2]);
        ASSERT_EQ(t.height(), s[3]);
        for (int y = 0; y < s[3]; ++y)
            for (int x = 0; x < s[2]; ++x) {
                // The source size cancels out: x·(w - 1)/W divided by (w - 1) is x/W. From 3 to 5
                // pixels, x = 4 samples source 1.6, whose red is 1.6/2 = 0.8 = 4/5. A skipped or
                // doubled row would show up as a wrong green.
                const float fx = static_cast<float>(x) / static_cast<float>(s[2]);
                const float fy = static_cast<float>(y) / static_cast<float>(s[3]);
                expectColor(t.getPixel(x, y), {fx, fy, fx * fy, 1},
                            std::to_string(s[2]) + "x" + std::to_string(s[3]) + " at " + std::to_string(x) +
                                "," + std::to_string(y));
            }
    }
}

TEST(TextureScaleTest, PointTakesTheNearestPixelBelow) {
    Texture2D t(4, 2);
    for (int x = 0; x < 4; ++x) {
        t.setPixel(x, 0, {x / 3.f, 0, 0, 1});
        t.setPixel(x, 1, {x / 3.f, 1, 0, 1});
    }
    TextureScale::Point(t, 8, 4);
    // Point sampling steps by the full width, 4/8, not by (4 - 1)/8 as the bilinear test expects.
    EXPECT_FLOAT_EQ(TextureScale::LastRatioX(), 0.5f);
    // Positions round down: x = 5 falls on 2.5 and takes source pixel 2, the integer x / 2. Rows 0
    // and 1 come from source row 0, rows 2 and 3 from row 1, so green flips at y = 2.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            expectColor(t.getPixel(x, y), {(x / 2) / 3.f, y >= 2 ? 1.f : 0.f, 0, 1}, std::to_string(x));
}

TEST(TextureScaleTest, ASinglePixelSourceAndBadSizesAreSafe) {
    Texture2D one = filled(1, 1, {0.2f, 0.4f, 0.6f, 1});
    // With (1 - 1)/4 as the step, each sample stays on pixel 0, so the result has to be one flat
    // colour.
    TextureScale::Bilinear(one, 4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) expectColor(one.getPixel(x, y), {0.2f, 0.4f, 0.6f, 1}, std::to_string(x));

    LogCapture log;
    Texture2D t = gradient(4, 4);
    // A refused size has to leave the texture as wide as it was and say so in the log.
    TextureScale::Bilinear(t, 0, 8);
    EXPECT_EQ(t.width(), 4);
    EXPECT_TRUE(log.contains("TextureScale: cannot resize"));
}

// The expected colours fit overlay·a + base·(1 - a²). With a = 0.5 the base weight is 1 - 0.25 =
// 0.75, so white over a red of 0.2 gives 0.15 + 0.5 = 0.65. No expected channel exceeds 1, so
// clamping plays no part.
TEST(CombineTexturesTest, OverlayAlphaDecidesTheBaseWeight) {
    const Color base{0.2f, 0.4f, 0.6f, 1};
    struct Case {
        Color overlay;
        Color want;
    };
    const Case cases[] = {
        // Opaque: exactly the overlay.
        {{0.9f, 0.1f, 0.3f, 1}, {0.9f, 0.1f, 0.3f, 1}},
        // Half: the base keeps 0.75 and the overlay adds itself times 0.5 (alpha 0.25).
        {{1, 1, 1, 0.5f}, {0.2f * 0.75f + 0.5f, 0.4f * 0.75f + 0.5f, 0.6f * 0.75f + 0.5f, 0.75f + 0.25f}},
        {{0.4f, 0.2f, 0.8f, 0.5f}, {0.15f + 0.2f, 0.3f + 0.1f, 0.45f + 0.4f, 1}},
        // Transparent: the base.
        {{1, 0, 0, 0}, base},
    };
    for (const Case& c : cases) {
        // Receives the overlay stretched to the screenshot's size, which is why it is expected to
        // be 6 by 10 afterwards.
        Texture2D temp;
        // A smaller frame picture is stretched over the whole screenshot first.
        const Texture2D result =
            ScreenshotShare::CombineTextures(filled(6, 10, base), filled(3, 5, c.overlay), temp);
        ASSERT_EQ(result.width(), 6);
        ASSERT_EQ(result.height(), 10);
        EXPECT_EQ(temp.width(), 6);
        EXPECT_EQ(temp.height(), 10);
        // The steps visit rows 0, 3, 6 and 9 and columns 0 and 5, so the outer edges of the
        // stretched picture are included.
        for (int y = 0; y < 10; y += 3)
            for (int x = 0; x < 6; x += 5)
                expectColor(result.getPixel(x, y), c.want, std::to_string(c.overlay.a));
    }
}

class ScreenshotShareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs and neighbouring tests out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("qc-share-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so an old folder may still exist. The tests count files and
        // place their own "Pictures", which needs an empty start.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Has to be read before the next line overwrites it, or TearDown would have nothing to
        // restore.
        previous = eng::Application::persistentDataPath();
        eng::Application::setPersistentDataPath(dir);
    }
    void TearDown() override {
        eng::Application::setPersistentDataPath(previous);
        std::filesystem::remove_all(dir);
    }

    // A failed decode is recorded but does not end the test; the caller's size checks come next.
    static Texture2D readBack(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Texture2D t;
        EXPECT_TRUE(t.loadImage(bytes));
        return t;
    }

    std::filesystem::path dir, previous;
};

TEST_F(ScreenshotShareTest, WritesTheComposedPictureUnderTheDataFolderAndLogsWhere) {
    // SetUp creates only the data folder, so "Pictures" has to be created by the share itself.
    const std::filesystem::path file = dir / "Pictures" / "sharedScreenshot.jpg";
    EXPECT_EQ(ScreenshotShare::SharePath(), file);
    LogCapture log;
    ASSERT_TRUE(ScreenshotShare::ShareScreenshot(filled(64, 96, {0, 0, 1, 1}), filled(8, 8, {1, 0, 0, 1})));
    EXPECT_TRUE(log.contains("Shared screenshot written to " + file.string()));
    Texture2D shared = readBack(file);
    ASSERT_EQ(shared.width(), 64);
    ASSERT_EQ(shared.height(), 96);
    EXPECT_GT(shared.getPixel(32, 48).r, 0.9f);  // the opaque frame picture covers the screenshot

    // A second share replaces the file and leaves nothing else behind.
    ASSERT_TRUE(ScreenshotShare::ShareScreenshot(filled(32, 32, {0, 1, 0, 1}), filled(4, 4, {0, 0, 0, 0})));
    // The overlay is now fully transparent, so green has to show through, and a width of 32
    // instead of 64 proves the first picture is gone.
    shared = readBack(file);
    EXPECT_EQ(shared.width(), 32);
    EXPECT_GT(shared.getPixel(16, 16).g, 0.9f);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "Pictures"), {}), 1);
}

TEST_F(ScreenshotShareTest, FailuresAreOneErrorLineAndNothingElse) {
    LogCapture log;
    EXPECT_FALSE(ScreenshotShare::ShareScreenshot(Texture2D(), filled(4, 4, {1, 1, 1, 1})));
    EXPECT_FALSE(ScreenshotShare::ShareScreenshot(filled(4, 4, {1, 1, 1, 1}), Texture2D()));
    // A file where the picture folder belongs.
    std::ofstream(dir / "Pictures") << "not a folder";
    EXPECT_FALSE(ScreenshotShare::ShareScreenshot(filled(4, 4, {1, 1, 1, 1}), filled(4, 4, {1, 1, 1, 1})));
    // Three failing calls, three lines: an empty screenshot, an empty frame picture and a blocked
    // folder.
    EXPECT_EQ(log.count("ShareScreenshot aborded => "), 3);
    // The file in the way has to survive; a share may not delete it to make room.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "Pictures"));
}
