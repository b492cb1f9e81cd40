#pragma once
// Single-integer preference counters, reachable from anywhere without a record at hand, and the
// process-wide run-time flags (never stored). Every counter change is flushed to storage at once.
// Counters stop at INT_MAX instead of wrapping; a negative stored count reads as 0 and is stored back as
// 0 (with one log line).
#include <string>
#include <string_view>

class GameTool {
  public:
    static constexpr std::string_view kTotalVideoCount = "TotalVideoCount";
    static constexpr std::string_view kSkinPanelCount = "SkinPanelCount";
    static constexpr std::string_view kStarPackage = "StarPackage";
    static constexpr std::string_view kCoinItemPrefix = "CoinItem";    // + item id in decimal
    static constexpr std::string_view kCoinItem2Prefix = "coinItem2";  // + item id in decimal
    static constexpr std::string_view kSetTryBuffSelected = "SetTryBuffSelected";
    static constexpr std::string_view kDayRewardVideo = "day_reward_video";
    static constexpr std::string_view kIndexRewardVideo = "index_reward_video";

    // Run-time flags, shared by every scene of the process.
    static inline bool IsAutoStart = false;
    static inline bool IsFirstIntoGame = true;
    static inline int ADTime = 0;      // seconds left on the advertisement count-down
    static inline int RewardRate = 1;  // coin multiplier of the level-end grants
    static inline bool IsGameSuccess = false;
    static inline bool IsStartGame = false;
    static inline bool IsShowSpecialRewardPanel = false;
    static inline bool IsGameFailed = false;

    static int GetTotalVideoCount();
    static void AddTotalVidoeCount();
    static int GetSkinPanleCount();
    static void SetSkinPanleCount();
    static void SetStarPackage();
    // Granted only when the stored value is exactly 1.
    static bool GetStarPackage();
    static int GetCoinVideoCount(int id);
    static void AddCoinVideoCount(int id);
    static void ResetVideoCount(int id);
    // Claimed once the stored value is anything but 0.
    static bool IsGetVideoReward(int id);
    static void SetGetVideoReward(int id);
    // The starting state of a reward screen's video check-box, by channel: the XiaoMi build leaves it
    // clear for the first three showings and ticks it from then on; other builds tick it only on 233.
    static bool SetTryBuffSelected();

    static std::string coinItemKey(int id);
    static std::string coinItem2Key(int id);
};
