#include "game/data/GameTool.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SaveScope.h"
#include "game/data/Version.h"

namespace {

void storeAndFlush(std::string_view key, int value) {
    const eng::SaveScope saving;
    eng::PlayerPrefs::setInt(key, value);
    eng::PlayerPrefs::save();
}

// Counters only ever grow from 0, so a negative stored value is damage (or the wrap of an older build
// past INT_MAX). It counts as 0 and is stored back as 0, so the log says it once.
int readCount(std::string_view key) {
    const int value = eng::PlayerPrefs::getInt(key, 0);
    if (value >= 0) return value;
    QC_LOG_WARN("GameTool: the stored counter {} held {}; counting it from 0", key, value);
    storeAndFlush(key, 0);
    return 0;
}

// Stops at INT_MAX rather than wrapping to a negative count.
void increment(std::string_view key) {
    const int value = readCount(key);
    storeAndFlush(key, value == INT_MAX ? INT_MAX : value + 1);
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
    return readCount(kTotalVideoCount);
}
void GameTool::AddTotalVidoeCount() {
    increment(kTotalVideoCount);
}

int GameTool::GetSkinPanleCount() {
    return readCount(kSkinPanelCount);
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
    return readCount(coinItemKey(id));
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
    const int shown = readCount(kSetTryBuffSelected);
    if (shown > kTryBuffClearShowings) return true;
    storeAndFlush(kSetTryBuffSelected, shown + 1);
    return false;
}
