#pragma once
// The 24 bows and their arrows. A bow is drawn upright in bow units: its stave passes the grip at
// (0, 0) and ends at the string's nocks (-0.35, ±1.35), bulging towards +x; the string itself is the
// fighter's line. An arrow lies along +x from its nock at (0, 0) to its tip at 2.5.
#include <string>

#include "engine/core/Math.h"

namespace content {

inline constexpr int kBowCount = 24;
// Bow sprite: 1.2 × 3.0 bow units, pivot at the grip.
inline constexpr eng::Vec2 kBowSize{1.2f, 3.0f};
inline constexpr eng::Vec2 kBowPivot{0.5f, 0.5f};
// Arrow sprite: 2.5 × 0.4 bow units, pivot at the nock.
inline constexpr eng::Vec2 kArrowSize{2.5f, 0.4f};
inline constexpr eng::Vec2 kArrowPivot{0.f, 0.5f};
// The flame overlay shares the arrow's nock and length and is taller, for the flames.
inline constexpr eng::Vec2 kArrowFireSize{2.5f, 0.8f};

std::string bowSpritePath(int id);
std::string arrowSpritePath(int id);
inline constexpr const char* kArrowFirePath = "Arrow/Spr/arrow_fire";

void registerBowArt();
// The bow's signature colour (what its arrows trail); ids outside the table clamp.
eng::Color bowAccent(int id);

}  // namespace content
