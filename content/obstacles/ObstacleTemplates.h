#pragma once
// The round obstacles (plank, rope, saw), the gift item and the coin, with their clips and physics
// layers. The obstacles and the gift are single scene objects the match moves and shows; the coin is
// a pooled template ("Items/Coin").
#include <string_view>

#include "engine/anim/AnimationClip.h"

class GameManager;

namespace content {

inline constexpr std::string_view kCoinItemTemplate = "Items/Coin";
// Coins land on the stairs (the default layer) and meet nothing else; obstacle and gift triggers
// are met by arrows only.
inline constexpr int kLayerCoin = 13;
inline constexpr int kLayerObstacle = 14;

// Sprites, layers and the coin template.
void registerObstacleContent();

// Builds the three obstacles (hidden) into the scene and hands them to the match as shaw, wood and
// rope; builds the gift item (nothing offered) and makes it ItemEarn.ins's object.
void buildObstacles(GameManager& match);
void buildGiftItem(GameManager& match);

// "shawSpin", "itemFloat", "impackBurst".
eng::AnimationClipPtr obstacleClip(std::string_view name);

}  // namespace content
