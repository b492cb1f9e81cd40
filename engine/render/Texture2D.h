#pragma once
// A picture kept in CPU memory: pixels can be read, written, resized and encoded as PNG or JPEG.
// Pixel (0, 0) is the bottom-left corner; rows are stored top down, as image files hold them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace eng {

class Texture2D {
  public:
    Texture2D() = default;
    Texture2D(int width, int height);  // transparent black

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    // Out-of-range reads give transparent black; out-of-range writes are ignored.
    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    uint32_t getPixel32(int x, int y) const;  // 0xAABBGGRR (bytes R, G, B, A)
    void setPixel32(int x, int y, uint32_t rgba);
    // Every pixel, row by row from the bottom row up.
    std::vector<Color> getPixels() const;
    // Needs exactly width × height colours; otherwise logs and changes nothing.
    bool setPixels(std::span<const Color> colors);

    // Changes the size; the content becomes transparent black (resampling is the caller's job).
    void resize(int width, int height);
    // Marks the pixels as final; a sprite made from the texture picks up the change.
    void apply() { ++version_; }
    uint32_t version() const { return version_; }

    // Encoded file bytes; empty (with a log line) on failure.
    std::vector<uint8_t> encodeToPNG() const;
    std::vector<uint8_t> encodeToJPG(int quality = 75) const;
    bool savePNG(const std::filesystem::path& file) const;
    // Decodes PNG or JPEG bytes; false (texture unchanged) when they are not a picture.
    bool loadImage(std::span<const uint8_t> bytes);

    // Rows top down, RGBA bytes: the layout of image files and SDL's RGBA32.
    const std::vector<uint32_t>& raw() const { return pixels_; }
    std::vector<uint32_t>& raw() { return pixels_; }
    PixelImage toPixelImage() const;
    static Texture2D fromPixelImage(const PixelImage& image);

  private:
    size_t index(int x, int y) const {
        return static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::vector<uint8_t> encode(bool jpeg, int quality) const;

    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
    uint32_t version_ = 0;
};

}  // namespace eng
