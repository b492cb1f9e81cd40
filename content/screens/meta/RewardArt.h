#pragma once
// The pictures of the reward screens (wheel, calendar, achievement rows, video ladder, needles), in the
// game's style, registered as "Rewards/Spr/<name>" and baked at the canvas size they are shown.
#include <string_view>

#include "engine/render/Sprite.h"

namespace content {

// Registers every picture once per process; later calls cost nothing.
void registerRewardArt();
eng::SpritePtr rewardSprite(std::string_view name);

}  // namespace content
