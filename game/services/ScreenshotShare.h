#pragma once
// Sharing a screenshot with the frame picture laid over it. The composed picture is written as JPEG
// under the persistent data folder ("Pictures/sharedScreenshot.jpg"), replacing the last one, and its
// path logged; on a device whose activity is reached through JNI it is then offered to the system
// share sheet, while on the desktop nothing external opens. Any failure is one error line
// ("ShareScreenshot aborded => ...") and nothing else.
#include <filesystem>
#include <string_view>

#include "engine/render/Texture2D.h"

class ScreenshotShare {
  public:
    static constexpr std::string_view kFolder = "Pictures";
    static constexpr std::string_view kFileName = "sharedScreenshot.jpg";
    static constexpr std::string_view kShareText = "ShareText";
    static constexpr std::string_view kChooserTitle = "Share";

    static std::filesystem::path SharePath();

    // The overlay resized bilinearly to the base's size (kept in `tempVignetting`) and laid over it:
    // each overlay colour is multiplied by its alpha a (all four channels), and the base keeps the
    // weight 1 - a².
    static eng::Texture2D CombineTextures(const eng::Texture2D& base, const eng::Texture2D& overlay,
                                          eng::Texture2D& tempVignetting);

    // True when the file was written (and, on a device, handed to the share sheet).
    static bool ShareScreenshot(const eng::Texture2D& picture, const eng::Texture2D& vignetting);
};
