#pragma once
// The duel's pictures, registered by resource path: bows ("Archery/Spr/archery_<id>"), arrows
// ("Arrow/Spr/arrow_<id>", "Arrow/Spr/arrow_fire"), fighters ("Fighters/<look>/<part>") and the
// rest of the duel ("Duel/Spr/<name>"). Sprites bake when first shown, so registering is cheap.
#include "engine/core/Math.h"

namespace content {

// Registers every duel sprite. Calling it again re-registers the same art.
void registerDuelArt();
// The colour of the trail behind an arrow shot from bow `bowId` (ids outside 0..23 clamp).
eng::Color arrowTrailColor(int bowId);

}  // namespace content
