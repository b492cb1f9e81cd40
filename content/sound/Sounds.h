#pragma once
// The game's sounds, synthesised at start-up and registered as "Sounds/<name>".
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content {

// The effect names: bow, hit, headshot, coin, click, win, lose, saw, plank, rope, gift.
const std::vector<std::string_view>& soundEffectNames();
inline constexpr std::string_view kMusicName = "music";
std::string soundPath(std::string_view name);

// Registers every effect and the music. The clips are made on the first call and kept, so later calls
// (a test fixture, a restart of the engine) cost nothing.
void registerSounds();

}  // namespace content
