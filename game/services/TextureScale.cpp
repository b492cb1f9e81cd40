/*
 * Resizes a texture on the CPU, splitting the target rows over several threads. Point and Bilinear
 * both end in ThreadedScale, which puts the source pixels, sizes and ratios into static members,
 * runs one of the two row functions on each slice, and copies the result back into the texture.
 * Because that state is shared by the whole class, one resize must finish before another begins.
 * The row functions only read the shared input and write to separate rows, so the pixel arrays
 * need no lock.
 */
#include "game/services/TextureScale.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/Log.h"

namespace {

// The weight is used as given; the caller passes the fractional part of a coordinate, which lies
// from 0 up to but not including 1.
eng::Color lerpUnclamped(eng::Color a, eng::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void TextureScale::Point(eng::Texture2D& tex, int newWidth, int newHeight) {
    ThreadedScale(tex, newWidth, newHeight, false);
}

void TextureScale::Bilinear(eng::Texture2D& tex, int newWidth, int newHeight) {
    ThreadedScale(tex, newWidth, newHeight, true);
}

void TextureScale::ThreadedScale(eng::Texture2D& tex, int newWidth, int newHeight, bool useBilinear) {
    // Rejected before any shared state or the texture is changed. It also keeps the divisions
    // below away from zero.
    if (newWidth <= 0 || newHeight <= 0 || tex.empty()) {
        QC_LOG_ERROR("TextureScale: cannot resize a {}x{} picture to {}x{}", tex.width(), tex.height(),
                     newWidth, newHeight);
        return;
    }
    texColors = tex.getPixels();
    // Multiplied as size_t, since the product of two large int sizes could overflow.
    newColors.assign(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight), eng::Color::clear());
    w = tex.width();
    h = tex.height();
    w2 = newWidth;
    if (useBilinear) {
        // Taking w - 1 leaves room for the right-hand neighbour: from 5 to 8 pixels the ratio is 4
        // / 8 = 0.5, and the last target x = 7 reads at 3.5, between source pixels 3 and 4. Point
        // sampling needs no neighbour and uses the full width.
        ratioX = static_cast<float>(w - 1) / static_cast<float>(newWidth);
        ratioY = static_cast<float>(h - 1) / static_cast<float>(newHeight);
    } else {
        ratioX = static_cast<float>(w) / static_cast<float>(newWidth);
        ratioY = static_cast<float>(h) / static_cast<float>(newHeight);
    }
    // hardware_concurrency may return 0 when the count is unknown, so at least one is assumed. The
    // limit by newHeight gives every slice at least one row.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int slices = std::min(cores, newHeight);
    lastSlices = slices;
    auto scale = useBilinear ? &TextureScale::BilinearScale : &TextureScale::PointScale;
    if (slices < 2) {
        scale(ThreadData{0, newHeight});
    } else {
        // The division drops the remainder, which the calling thread takes with its last slice.
        // For 10 rows and 4 slices, rows is 2: workers take 0-2, 2-4 and 4-6, and the caller takes
        // 6-10, with the end excluded.
        const int rows = newHeight / slices;
        {
            std::lock_guard lock(mutex);
            // Reset before a worker starts; a count left from an earlier resize would end the wait
            // too soon.
            finishCount = 0;
        }
        std::vector<std::thread> workers;
        workers.reserve(static_cast<size_t>(slices - 1));
        for (int i = 0; i < slices - 1; ++i)
            workers.emplace_back([scale, rows, i] {
                scale(ThreadData{rows * i, rows * (i + 1)});
                reportDone();
            });
        scale(ThreadData{rows * (slices - 1), newHeight});
        // The caller counts its own slice as well, because the loop waits for `slices` reports and
        // there is one worker fewer than that.
        reportDone();
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (finishCount >= slices) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Still needed after the count is reached: destroying a joinable std::thread terminates
        // the program.
        for (std::thread& t : workers) t.join();
    }
    tex.resize(newWidth, newHeight);
    tex.setPixels(newColors);
    tex.apply();
    texColors = {};
    newColors = {};
}

// Called from several threads at once, so the increment takes the same lock as the reading loop.
void TextureScale::reportDone() {
    std::lock_guard lock(mutex);
    ++finishCount;
}

// Blends the four source pixels around each target position, first along x in the upper and lower
// rows, then between those two results along y. Source y is fy, so fy = 2.25 takes rows 2 and 3
// with ty = 0.25.
void TextureScale::BilinearScale(ThreadData data) {
    for (int y = data.start; y < data.end; ++y) {
        const float fy = static_cast<float>(y) * ratioY;
        const int yFloor = static_cast<int>(std::floor(fy));
        // A source one pixel wide or high has no neighbour past its edge: that pixel stands in.
        const int y1 = yFloor * w;
        const int y2 = std::min(yFloor + 1, h - 1) * w;
        const int yw = y * w2;
        const float ty = fy - static_cast<float>(yFloor);
        for (int x = 0; x < w2; ++x) {
            const float fx = static_cast<float>(x) * ratioX;
            const int xFloor = static_cast<int>(std::floor(fx));
            const int xNext = std::min(xFloor + 1, w - 1);
            const float tx = fx - static_cast<float>(xFloor);
            const auto at = [](int i) { return texColors[static_cast<size_t>(i)]; };
            newColors[static_cast<size_t>(yw + x)] =
                lerpUnclamped(lerpUnclamped(at(y1 + xFloor), at(y1 + xNext), tx),
                              lerpUnclamped(at(y2 + xFloor), at(y2 + xNext), tx), ty);
        }
    }
}

// Copies the source pixel at the rounded-down position without blending. From 4 to 8 pixels the
// ratio is 0.5, so targets 6 and 7 both read source pixel 3. The source row is multiplied by w at
// once to give the index where that row starts.
void TextureScale::PointScale(ThreadData data) {
    for (int y = data.start; y < data.end; ++y) {
        const int thisY = static_cast<int>(std::floor(static_cast<float>(y) * ratioY)) * w;
        const int yw = y * w2;
        for (int x = 0; x < w2; ++x) {
            const int sx = static_cast<int>(std::floor(static_cast<float>(x) * ratioX));
            newColors[static_cast<size_t>(yw + x)] = texColors[static_cast<size_t>(thisY + sx)];
        }
    }
}
