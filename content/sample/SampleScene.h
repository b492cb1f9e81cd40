#pragma once
// A scene that exercises the whole presentation layer: falling physics bodies, a rotated and
// mirrored sprite, a line, a Chinese label, a button that changes a label and plays a sound, a
// slider and a bar filled to 0.35.

namespace content {

inline constexpr const char* kSampleSceneName = "sample";

// Registers the scene "sample" and its art.
void registerSampleScene();
// Builds the scene into the running engine (what loading "sample" does).
void buildSampleScene();

}  // namespace content
