/*
 * Exercises pixel addressing, image encoding and decoding, and the baking of vector art into
 * pixels. The texture tests write through the bottom-left coordinates and read back through the
 * stored rows, which run from the top. The baking test draws a half-transparent shape and inspects
 * the packed values inside it and just beyond its edge.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/SpriteBaker.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VectorArt.h"

using namespace eng;

namespace {

TEST(Texture2DTest, PixelsAreAddressedFromTheBottomLeft) {
    Texture2D t(3, 2);
    t.setPixel(0, 0, Color(1, 0, 0, 1));
    t.setPixel(2, 1, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(t.getPixel32(0, 0), 0xFF0000FFu);
    // Row 0 of the stored (file-order) rows is the top row.
    EXPECT_EQ(t.raw()[2], t.getPixel32(2, 1));
    // Pixel (0, 0) is in the bottom row, so it is stored at index 1 * 3 + 0 = 3.
    EXPECT_EQ(t.raw()[3], t.getPixel32(0, 0));
    EXPECT_EQ(t.getPixel(5, 5), Color::clear());  // outside
    std::vector<Color> all = t.getPixels();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0], Color(1, 0, 0, 1));
    // Index 5 is pixel (2, 1). Eight bits cannot hold 0.5 exactly, hence the tolerance.
    EXPECT_NEAR(all[5].a, 0.5f, 0.01f);
    EXPECT_FALSE(t.setPixels(std::vector<Color>(5)));  // wrong count: nothing changes
    EXPECT_EQ(t.getPixel32(0, 0), 0xFF0000FFu);
    t.resize(4, 4);
    EXPECT_EQ(t.width(), 4);
    EXPECT_EQ(t.getPixel32(0, 0), 0u);
}

TEST(Texture2DTest, PngRoundTripsExactlyAndJpegDecodesToTheSameSize) {
    Texture2D t(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) t.setPixel(x, y, Color(x / 15.f, y / 7.f, 0.5f, x % 2 ? 1.f : 0.25f));
    std::vector<uint8_t> png = t.encodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    Texture2D back;
    ASSERT_TRUE(back.loadImage(png));
    // PNG is lossless, so even the colours under quarter alpha must return exactly.
    EXPECT_EQ(back.raw(), t.raw());

    std::vector<uint8_t> jpg = t.encodeToJPG(90);
    ASSERT_GT(jpg.size(), 2u);
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    Texture2D decoded;
    ASSERT_TRUE(decoded.loadImage(jpg));
    // JPEG is lossy and has no alpha, so only the size is compared.
    EXPECT_EQ(decoded.width(), 16);
    EXPECT_EQ(decoded.height(), 8);
}

TEST(Texture2DTest, BadBytesAndEmptyTexturesFailCleanly) {
    Texture2D t(2, 2);
    const std::vector<uint8_t> junk = {1, 2, 3, 4, 5};
    EXPECT_FALSE(t.loadImage(junk));
    EXPECT_EQ(t.width(), 2);  // unchanged
    EXPECT_TRUE(Texture2D().encodeToPNG().empty());
}

TEST(SpriteBakerTest, CairosPremultipliedPixelsBecomeStraightAlpha) {
    // Half-transparent pure red over nothing: premultiplied it is (128, 0, 0, 128).
    auto sprite = VectorArt::makeSprite(
        "half", {1, 1}, [](VectorArt& a) { a.rect(0, 0, 50, 100).fill(Color(1, 0, 0, 0.5f)); });
    std::vector<uint32_t> rgba;
    ASSERT_TRUE(SpriteBaker::bake(*sprite, 20, 10, rgba));
    ASSERT_EQ(rgba.size(), 200u);
    uint32_t p = rgba[5 * 20 + 2];  // inside the left half
    EXPECT_EQ(p & 0xFF, 255u);
    EXPECT_EQ((p >> 8) & 0xFF, 0u);
    EXPECT_NEAR(static_cast<int>(p >> 24), 128, 1);
    // The transparent pixel next to the edge borrows the red, so filtering shows no dark fringe.
    uint32_t edge = rgba[5 * 20 + 10];
    // Column 10 is the first one past the filled half, which covers columns 0 to 9.
    EXPECT_EQ(edge >> 24, 0u);
    EXPECT_EQ(edge & 0xFF, 255u);
}

}  // namespace
