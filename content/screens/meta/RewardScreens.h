#pragma once
// The reward screens and widgets: the daily video ladder pop-up, the coin bundles and the video gift
// of the shop's coin tab, and the level-end multiplier needle. registerRewardScreens() hands the HUD
// the builders of the wheel, the calendar, the achievements and the ladder.
#include <string_view>

#include "engine/core/GameObject.h"

class CoinReward_2;
class RewardPopup;
class MyCoinItem;
class MyCoinItem2;

namespace content {

void registerRewardScreens();

eng::GameObject* buildVideoRewardScreen(eng::Transform& parent);
// A 300 × 420 coin bundle card paying bundle `id` after `max` videos.
MyCoinItem* buildCoinItem(eng::Transform& parent, eng::Vec2 position, int id, int max);
// A 300 × 420 gift card paying `coins` once `max` videos were watched in all.
MyCoinItem2* buildCoinItem2(eng::Transform& parent, eng::Vec2 position, int id, int max, int coins);
// The lucky-reward needle over 25 / 50 / 75 / 125 coins with its offer (take it, or 500 by video),
// 900 × 900.
RewardPopup* buildRewardPopup(eng::Transform& parent, eng::Vec2 position);
// The ×2…×5 strip with its needle, 720 × 200.
CoinReward_2* buildCoinReward2(eng::Transform& parent, eng::Vec2 position);

}  // namespace content
