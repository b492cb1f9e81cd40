/*
 * Lays a frame picture over a screenshot, encodes the result as JPEG and stores it at a fixed path
 * before offering it to the device's share sheet. ShareScreenshot checks its inputs first, calls
 * CombineTextures for the pixels, and writes through a temporary file that is renamed at the end.
 * CombineTextures relies on TextureScale to bring the frame to the screenshot's size, so that both
 * pixel arrays line up index by index.
 */
#include "game/services/ScreenshotShare.h"

#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/services/NativeActivity.h"
#include "game/services/TextureScale.h"
#if QC_WITH_JNI
#include "game/services/NativeActivityJni.h"
#endif

std::filesystem::path ScreenshotShare::SharePath() {
    return eng::Application::persistentDataPath() / kFolder / kFileName;
}

eng::Texture2D ScreenshotShare::CombineTextures(const eng::Texture2D& base, const eng::Texture2D& overlay,
                                                eng::Texture2D& tempVignetting) {
    tempVignetting = overlay;
    // The overlay is const, so the resize is done on tempVignetting, which the caller can keep
    // afterwards.
    TextureScale::Bilinear(tempVignetting, base.width(), base.height());
    std::vector<eng::Color> pixels = base.getPixels();
    const std::vector<eng::Color> over = tempVignetting.getPixels();
    // Stops at the shorter array, so a resize that was refused can't lead to a read past the end.
    for (size_t i = 0; i < pixels.size() && i < over.size(); ++i) {
        const eng::Color o = over[i];
        // For an overlay (1, 0.5, 0, 0.5) over a base (0.4, 0.4, 0.4, 1), v is (0.5, 0.25, 0,
        // 0.25) and the base's weight is 1 - 0.25 = 0.75. The sum is (0.8, 0.55, 0.3, 1), so an
        // opaque base stays opaque.
        const eng::Color v = o * o.a;
        const eng::Color b = pixels[i] * (1 - o.a * o.a);
        pixels[i] = {b.r + v.r, b.g + v.g, b.b + v.b, b.a + v.a};
    }
    eng::Texture2D result(base.width(), base.height());
    result.setPixels(pixels);
    result.apply();
    return result;
}

bool ScreenshotShare::ShareScreenshot(const eng::Texture2D& picture, const eng::Texture2D& vignetting) {
    // Returns false so that each failure can log its reason and leave in one statement.
    const auto abort = [](std::string_view why) {
        QC_LOG_ERROR("ShareScreenshot aborded => {}", why);
        return false;
    };
    if (picture.empty()) return abort("no screenshot");
    if (vignetting.empty()) return abort("no frame picture");
    const std::filesystem::path path = SharePath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return abort(ec.message());

    // A throwaway copy of the resized frame; the caller's own texture isn't touched.
    eng::Texture2D temp;
    const std::vector<uint8_t> jpeg = CombineTextures(picture, vignetting, temp).encodeToJPG();
    if (jpeg.empty()) return abort("the picture could not be encoded");
    // Written beside the old file and moved over it, so a failed write never leaves half a picture.
    std::filesystem::path partial = path;
    partial += ".part";
    {
        // The inner scope closes the stream before the rename, which Windows may refuse for a file
        // still open. A failed open or write leaves the stream in a failed state, so the flush
        // test catches those too.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        if (!out.flush()) {
            std::filesystem::remove(partial, ec);
            return abort("cannot write " + partial.string());
        }
    }
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        // The message is taken before the clean-up, because remove reuses `ec` and would overwrite
        // the reason for the failed rename.
        const std::string why = ec.message();
        std::filesystem::remove(partial, ec);
        return abort(why);
    }
    QC_LOG_INFO("Shared screenshot written to {}", path.string());
#if QC_WITH_JNI
    // On a device the file goes on to the system share sheet; the desktop's activity (the channel
    // simulator) has none, and nothing external opens there.
    if (auto activity = std::dynamic_pointer_cast<NativeActivityJni>(NativeActivity::current())) {
        std::string error;
        // A refusal here returns false, but the picture has already been written and stays on
        // disk.
        if (!activity->shareImage(path.string(), std::string(kShareText), std::string(kChooserTitle), error))
            return abort(error);
    }
#endif
    return true;
}
