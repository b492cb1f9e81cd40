/*
 * Holds a picture in memory as packed 32-bit pixels and converts it to and from float colours, PNG
 * or JPEG bytes, and PixelImage. Single-pixel access is bounds-checked, while the bulk calls
 * depend on pixels_ holding exactly width_ times height_ entries, which resize establishes.
 * Encoding wraps the pixels in an SDL surface and collects SDL_image's output through VectorSink;
 * loading goes the other way and replaces size and contents together. Failures are logged and
 * reported as false or an empty vector.
 */
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace eng {
namespace {

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Red goes in the lowest byte and alpha in the highest, so opaque red is 0xFF0000FF. A value from
// unpack packs back to the same bytes.
uint32_t pack(Color c) {
    return static_cast<uint32_t>(toByte(c.r)) | static_cast<uint32_t>(toByte(c.g)) << 8 |
           static_cast<uint32_t>(toByte(c.b)) << 16 | static_cast<uint32_t>(toByte(c.a)) << 24;
}

Color unpack(uint32_t p) {
    return {(p & 0xff) / 255.f, ((p >> 8) & 0xff) / 255.f, ((p >> 16) & 0xff) / 255.f,
            ((p >> 24) & 0xff) / 255.f};
}

// An SDL_RWops that appends what is written to a byte vector.
struct VectorSink {
    static size_t write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
        auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
        auto* bytes = static_cast<const uint8_t*>(data);
        // SDL passes an item size and a count, so the byte length is their product, but the return
        // value is in items.
        out->insert(out->end(), bytes, bytes + size * count);
        return count;
    }
    static Sint64 size(SDL_RWops* rw) {
        return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
    }
    static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
        // Encoders only ask where they are; the sink is append-only.
        if (offset == 0 && whence != RW_SEEK_SET) return size(rw);
        // A real move is refused, because write can only append.
        return -1;
    }
    static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static int close(SDL_RWops* rw) {
        // Frees only the SDL_RWops; the vector belongs to encode and outlives it.
        SDL_FreeRW(rw);
        return 0;
    }
};

}  // namespace

Texture2D::Texture2D(int width, int height) {
    resize(width, height);
}

Color Texture2D::getPixel(int x, int y) const {
    return inside(x, y) ? unpack(pixels_[index(x, y)]) : Color::clear();
}

void Texture2D::setPixel(int x, int y, Color c) {
    if (inside(x, y)) pixels_[index(x, y)] = pack(c);
}

uint32_t Texture2D::getPixel32(int x, int y) const {
    return inside(x, y) ? pixels_[index(x, y)] : 0u;
}

void Texture2D::setPixel32(int x, int y, uint32_t rgba) {
    if (inside(x, y)) pixels_[index(x, y)] = rgba;
}

std::vector<Color> Texture2D::getPixels() const {
    std::vector<Color> out;
    out.reserve(pixels_.size());
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.push_back(unpack(pixels_[index(x, y)]));
    return out;
}

bool Texture2D::setPixels(std::span<const Color> colors) {
    // Checked before anything is written, so a wrong count leaves the texture untouched: a 4x3
    // texture needs exactly 12 colours.
    if (colors.size() != pixels_.size()) {
        QC_LOG_ERROR("Texture2D::setPixels: {} colours for a {}x{} texture; nothing changed", colors.size(),
                     width_, height_);
        return false;
    }
    size_t i = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) pixels_[index(x, y)] = pack(colors[i++]);
    return true;
}

void Texture2D::resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Old contents are dropped, not cropped or kept: every pixel becomes transparent black.
    // Negative sizes were raised to 0 above, giving an empty texture.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0u);
}

std::vector<uint8_t> Texture2D::encode(bool jpeg, int quality) const {
    std::vector<uint8_t> out;
    if (empty()) {
        QC_LOG_ERROR("Texture2D: cannot encode an empty texture");
        return out;
    }
    // The surface borrows pixels_ without copying, so freeing it leaves them alone. The const_cast
    // is there because SDL takes a non-const pointer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(pixels_.data()), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        QC_LOG_ERROR("Texture2D: could not wrap the pixels ({})", SDL_GetError());
        return out;
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        QC_LOG_ERROR("Texture2D: out of memory while encoding");
        return out;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->write = VectorSink::write;
    rw->read = VectorSink::read;
    rw->seek = VectorSink::seek;
    rw->size = VectorSink::size;
    rw->close = VectorSink::close;
    // The argument 1 makes SDL_image close rw, which ends in VectorSink::close, so it is not freed
    // here. Quality matters only for JPEG: 0 is raised to 1 and 250 lowered to 100.
    int rc =
        jpeg ? IMG_SaveJPG_RW(surface, rw, 1, std::clamp(quality, 1, 100)) : IMG_SavePNG_RW(surface, rw, 1);
    SDL_FreeSurface(surface);
    if (rc != 0) {
        QC_LOG_ERROR("Texture2D: {} encoding failed ({})", jpeg ? "JPEG" : "PNG", IMG_GetError());
        // Drops partly written output, so an empty result means failure; savePNG relies on this.
        out.clear();
    }
    return out;
}

std::vector<uint8_t> Texture2D::encodeToPNG() const {
    return encode(false, 0);
}
std::vector<uint8_t> Texture2D::encodeToJPG(int quality) const {
    return encode(true, quality);
}

bool Texture2D::savePNG(const std::filesystem::path& file) const {
    std::vector<uint8_t> bytes = encodeToPNG();
    if (bytes.empty()) return false;
    std::error_code ec;
    // The error code is not examined: if the folder could not be made, opening the file fails and
    // the stream check below reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check that follows also catches errors from the last
    // write.
    out.close();
    if (!out) {
        QC_LOG_ERROR("Could not write the picture file '{}'", file.string());
        return false;
    }
    return true;
}

// Both early returns come before resize, so a failed load keeps the old size, pixels and version_.
bool Texture2D::loadImage(std::span<const uint8_t> bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        QC_LOG_ERROR("Texture2D: the bytes are not a picture ({})", IMG_GetError());
        return false;
    }
    // Whatever format was decoded, this yields four bytes per pixel in R, G, B, A order, matching
    // pixels_.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        QC_LOG_ERROR("Texture2D: could not convert the picture ({})", SDL_GetError());
        return false;
    }
    resize(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because the surface's pitch may be larger than width_ * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_),
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(width_) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    ++version_;
    return true;
}

PixelImage Texture2D::toPixelImage() const {
    return PixelImage{width_, height_, pixels_};
}

Texture2D Texture2D::fromPixelImage(const PixelImage& image) {
    Texture2D t(image.width, image.height);
    // If the pixel count does not match the stated size, the texture keeps that size but stays
    // fully transparent.
    if (image.rgba.size() == t.pixels_.size()) t.pixels_ = image.rgba;
    return t;
}

}  // namespace eng
