#pragma once
// The game's sounds, registered as "Sounds/<name>". They are synthesised only when a device plays
// them: with the SDL back-end a worker makes them all just after start-up (a sound wanted sooner is made
// on the spot), and under the null back-end they are never made at all.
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
// Blocks until every clip is made (a test or a tool that reads their samples may simply read them).
void prepareSounds();

}  // namespace content
