#pragma once
// The four achievements, one per Target in order, each a ladder of steps with coin gifts.
#include <string>
#include <vector>

#include "game/data/E_SavedRecord.h"

// Stored as integers: the values are part of the saved text.
enum class Target : int { Coin = 0, EnemyKill = 1, BossKill = 2, WatchVideo = 3 };
enum class StatusAchi : int { Process = 0, GetGift = 1, Done = 2 };
enum class GiftAchi : int { Coin = 0, Gem = 1, Item = 2 };

struct AchievementInfo {
    int valueTargets = 0;  // counter value that completes the step
    GiftAchi giftAchis = GiftAchi::Coin;
    int giftValue = 0;
    StatusAchi statusAchis = StatusAchi::Process;
    QC_FIELDS(valueTargets, giftAchis, giftValue, statusAchis)
};

struct Achievement {
    std::string nameArchie;
    std::string description;
    Target target = Target::Coin;
    int current = 0;                                // the counter as last refreshed by the achievement screen
    std::vector<AchievementInfo> achievementInfos;  // ascending valueTargets
    QC_FIELDS(nameArchie, description, target, current, achievementInfos)
};

class AchievementData : public E_SavedRecord {
  public:
    std::vector<Achievement> achievements;
    QC_FIELDS_DERIVED(E_SavedRecord, achievements)

    AchievementData() : E_SavedRecord("AchievementData") {}

    void writeText(std::string& out) const override;
    bool overwriteFromText(std::string_view text, std::string* error) override;
};
