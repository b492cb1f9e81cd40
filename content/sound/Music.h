#pragma once
// The background loop: a cheerful pentatonic marimba tune over bass, off-beat plucks and soft drums,
// I–vi–IV–V in C at 120 beats a minute, 16 bars (32 s). Every note is mixed in around the loop's seam,
// so the last sample runs on into the first and the loop joins without a click.
#include "engine/audio/Synth.h"

namespace content {

struct MusicTrack {
    eng::Synth left;
    eng::Synth right;
};

inline constexpr float kMusicBpm = 120;
inline constexpr int kMusicBars = 16;
// The loop's length: four beats a bar.
inline constexpr float kMusicSeconds = static_cast<float>(kMusicBars) * 4.f * (60.f / kMusicBpm);

MusicTrack renderMusic();

}  // namespace content
