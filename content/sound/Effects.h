#pragma once
// Recipes for the game's effects: short, rounded sounds in the manner of a casual phone game, each peak
// normalised to -3 dBFS with silent ends.
#include <string_view>

#include "engine/audio/Synth.h"

namespace content {

// The effect by name; an unknown name gives an empty buffer and a log line.
eng::Synth renderEffect(std::string_view name);
// The length of that effect's buffer, known without making it (0 for an unknown name).
float effectSeconds(std::string_view name);

}  // namespace content
