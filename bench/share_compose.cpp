// Screenshot sharing at phone size: the frame picture (540 × 960) stretched bilinearly over a
// 1080 × 1920 screenshot on the worker threads, the composition, and the whole share (JPEG encode
// and file write into a scratch data folder). Prints one figure a line, medians of a few runs.
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "game/services/ScreenshotShare.h"
#include "game/services/TextureScale.h"

namespace {

// Red grows with x and green with y from 0 to just below 1, the divisor being the full width or
// height; alpha is the same for every pixel.
eng::Texture2D picture(int w, int h, float alpha) {
    eng::Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.setPixel(x, y,
                       {static_cast<float>(x) / static_cast<float>(w),
                        static_cast<float>(y) / static_cast<float>(h), 0.5f, alpha});
    return t;
}

// Times each run on its own and returns the middle one, so a slow first run does not shift the
// figure. `runs` must be at least 1, or the index has nothing to read; of 7 sorted times it takes
// index 3.
template <class F>
double medianMs(int runs, F&& f) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main() {
    spdlog::set_level(spdlog::level::warn);
    // The process id gives each running bench its own folder, which matters because the whole
    // folder is removed at the end.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qc-share-bench-" + std::to_string(::getpid()));
    eng::Application::setPersistentDataPath(dir);
    const eng::Texture2D screenshot = picture(1080, 1920, 1);
    const eng::Texture2D frame = picture(540, 960, 0.4f);
    constexpr int kRuns = 7;

    const double resize = medianMs(kRuns, [&] {
        // A fresh copy for each run, since the stretch changes the texture it is given; a reused
        // one would already be 1080 x 1920 on the second run. The copy's cost is part of the
        // figure.
        eng::Texture2D t = frame;
        TextureScale::Bilinear(t, 1080, 1920);
    });
    std::printf("bilinear 540x960 -> 1080x1920: %.1f ms on %d slices (%u hardware threads)\n", resize,
                TextureScale::LastSliceCount(), std::thread::hardware_concurrency());
    const double compose = medianMs(kRuns, [&] {
        eng::Texture2D temp;
        ScreenshotShare::CombineTextures(screenshot, frame, temp);
    });
    std::printf("combine 1080x1920 (resize included): %.1f ms\n", compose);
    bool ok = true;
    // The share stands left of `&& ok`, so it still runs after an earlier failure, and one failure
    // keeps `ok` false.
    const double share =
        medianMs(kRuns, [&] { ok = ScreenshotShare::ShareScreenshot(screenshot, frame) && ok; });
    std::printf("share 1080x1920 (combine, JPEG, write): %.1f ms, file %ju bytes%s\n", share,
                static_cast<uintmax_t>(ok ? std::filesystem::file_size(ScreenshotShare::SharePath()) : 0),
                ok ? "" : " (FAILED)");
    std::filesystem::remove_all(dir);
    return ok ? 0 : 1;
}
