#include "game/data/GameTool.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/data/Version.h"

namespace {

void storeAndFlush(std::string_view key, int value) {
    eng::PlayerPrefs::setInt(key, value);
    eng::PlayerPrefs::save();
}

void increment(std::string_view key) {
    storeAndFlush(key, eng::PlayerPrefs::getInt(key, 0) + 1);
}

// Claimed coin gifts store this value; any non-zero value reads as claimed.
constexpr int kVideoRewardClaimed = 100;
// The XiaoMi build leaves the check-box clear while the counter has not passed this.
constexpr int kTryBuffClearShowings = 2;

}  // namespace

std::string GameTool::coinItemKey(int id) {
    return std::string(kCoinItemPrefix) + std::to_string(id);
}
std::string GameTool::coinItem2Key(int id) {
    return std::string(kCoinItem2Prefix) + std::to_string(id);
}

int GameTool::GetTotalVideoCount() {
    return eng::PlayerPrefs::getInt(kTotalVideoCount, 0);
}
void GameTool::AddTotalVidoeCount() {
    increment(kTotalVideoCount);
}

int GameTool::GetSkinPanleCount() {
    return eng::PlayerPrefs::getInt(kSkinPanelCount, 0);
}
void GameTool::SetSkinPanleCount() {
    increment(kSkinPanelCount);
}

void GameTool::SetStarPackage() {
    storeAndFlush(kStarPackage, 1);
}
bool GameTool::GetStarPackage() {
    return eng::PlayerPrefs::getInt(kStarPackage, 0) == 1;
}

int GameTool::GetCoinVideoCount(int id) {
    return eng::PlayerPrefs::getInt(coinItemKey(id), 0);
}
void GameTool::AddCoinVideoCount(int id) {
    increment(coinItemKey(id));
}
void GameTool::ResetVideoCount(int id) {
    storeAndFlush(coinItemKey(id), 0);
}

bool GameTool::IsGetVideoReward(int id) {
    return eng::PlayerPrefs::getInt(coinItem2Key(id), 0) != 0;
}
void GameTool::SetGetVideoReward(int id) {
    storeAndFlush(coinItem2Key(id), kVideoRewardClaimed);
}

bool GameTool::SetTryBuffSelected() {
    if (!Version::IsXiaoMi()) return Version::Is233();
    const int shown = eng::PlayerPrefs::getInt(kSetTryBuffSelected, 0);
    if (shown > kTryBuffClearShowings) return true;
    storeAndFlush(kSetTryBuffSelected, shown + 1);
    return false;
}
