#pragma once
// The sample scene's pictures, in the game's flat, bright style, registered by resource path
// ("Sample/Spr/<name>").
#include <string>
#include <string_view>

namespace content {

std::string sampleSpritePath(std::string_view name);
// Registers every sample sprite (crate, ball, ground, arrow, cloud, panel, button, bar_back,
// bar_fill, slider_fill, handle, coin). Calling it again re-registers the same art.
void registerSampleArt();

}  // namespace content
