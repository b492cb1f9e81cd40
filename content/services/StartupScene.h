#pragma once
// The start-up scene the program opens on: the channel setting, the start-up controller, the hint
// shown on the first entry, and (for the test back-end) the ad placeholder canvases.
#include <string_view>

namespace content {

inline constexpr std::string_view kStartupSceneName = "FirstIn";

void registerStartupScene();

}  // namespace content
