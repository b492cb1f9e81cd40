#pragma once
// The start-up scene's service overlays: the five placeholder canvases of the test back-end (banner,
// big native, interstitial, rewarded video, settings), built hidden, and the toast banner. Both
// survive later scene loads.
#include <string_view>

namespace content {

inline constexpr std::string_view kBannerCanvas = "UiCanvas_Banner";
inline constexpr std::string_view kBigNativeCanvas = "UiCanvas_BigNative";
inline constexpr std::string_view kIntersCanvas = "UiCanvas_Inters";
inline constexpr std::string_view kRewardVideoCanvas = "UiCanvas_RewardVideo";
inline constexpr std::string_view kSettingCanvas = "UiCanvas_Setting";
// Above the game's screens, below the toast.
inline constexpr int kPlaceholderSortingOrder = 500;

void buildAdPlaceholderCanvases();
// Only the rewarded-video canvas, when none exists: a scene opened without the start-up scene needs
// it for a video to end, while banner and interstitial stand-ins would cover the screen there.
void buildRewardVideoPlaceholder();
void buildToastBanner();

}  // namespace content
