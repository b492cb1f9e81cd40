#pragma once
// Pictures of the obstacles and the gift item, "Obstacles/Spr/<name>", drawn in world units: the
// plank, the rope with its weight, three saw blades, the break-up bursts, the four gift boxes and
// the gift's glow.
#include <string>
#include <string_view>

namespace content {

std::string obstacleSpritePath(std::string_view name);

inline constexpr int kSawPictures = 3;
// "saw_<i>" for i in 0..kSawPictures-1; "gift_<id>" for the four gift ids.
std::string sawSpriteName(int i);
std::string giftSpriteName(int id);

void registerObstacleArt();

}  // namespace content
