#include "game/data/DataHolder.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

void overwriteFromShipped(E_SavedRecord& record, const std::string& text) {
    if (text.empty()) return;
    std::string error;
    if (!record.overwriteFromText(text, &error))
        QC_LOG_ERROR("Initial text of '{}' is unreadable ({}); the record starts empty", record.namePre,
                     error);
}

}  // namespace

void DataHolder::awake() {
    _instance = this;
    myInitData.loadFromResources();
    missionData.loadFromResources();
    takeShippedContents();
    InitGameData();
    // Every record was written when the store was set up, so one missing now was lost; it starts
    // from the shipped values and is written back at once.
    for (const E_SavedRecord* record :
         {static_cast<const E_SavedRecord*>(&gameData), static_cast<const E_SavedRecord*>(&archeryData),
          static_cast<const E_SavedRecord*>(&dailyGiftData),
          static_cast<const E_SavedRecord*>(&achievementData), static_cast<const E_SavedRecord*>(&heroData)})
        if (!eng::PlayerPrefs::hasKey(record->namePre))
            QC_LOG_WARN("Saved record '{}' is missing from the store; it starts from the shipped values",
                        record->namePre);
    gameData.init();
    archeryData.init();
    dailyGiftData.init();
    achievementData.init();
    heroData.init();
}

void DataHolder::onDestroy() {
    if (_instance.get() == this) _instance.reset();
}

void DataHolder::takeShippedContents() {
    overwriteFromShipped(heroData, myInitData.HeroData);
    overwriteFromShipped(gameData, myInitData.GameData);
    overwriteFromShipped(archeryData, myInitData.ArcheryData);
    overwriteFromShipped(achievementData, myInitData.AchievementData);
    overwriteFromShipped(dailyGiftData, myInitData.DailyGiftData);
}

void DataHolder::InitGameData() {
    if (eng::PlayerPrefs::getInt(kInitKey, 0) != 0) return;
    if (eng::PlayerPrefs::wasSetAside(kInitKey)) {
        // The mark was stored, so this installation is seeded: seeding again would write the shipped
        // texts over every record of the player.
        QC_LOG_WARN(
            "First-launch mark '{}' failed the store's checksum; the store was seeded before, keeping its "
            "records",
            kInitKey);
        eng::PlayerPrefs::setInt(kInitKey, kInitDone);
        eng::PlayerPrefs::save();
        return;
    }
    ResetGameData();
    eng::PlayerPrefs::setInt(kInitKey, kInitDone);
    eng::PlayerPrefs::save();
}

void DataHolder::ResetGameData() {
    ResetData(myInitData.HeroData, heroData);
    ResetData(myInitData.GameData, gameData);
    ResetData(myInitData.ArcheryData, archeryData);
    ResetData(myInitData.AchievementData, achievementData);
    ResetData(myInitData.DailyGiftData, dailyGiftData);
}

void DataHolder::ResetData(const std::string& value, E_SavedRecord& obj) {
    eng::PlayerPrefs::setString(obj.namePre, value);
    eng::PlayerPrefs::save();
    if (value.empty()) return;
    std::string error;
    if (!obj.overwriteFromText(value, &error))
        QC_LOG_ERROR("Initial text of '{}' is unreadable ({}); the record keeps its contents", obj.namePre,
                     error);
}

void DataHolder::ReSetAchievement() {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kTitles{{
        {"任务1", "获取金币"},
        {"任务2", "击杀敌人"},
        {"任务3", "击杀头领"},
        {"任务4", "观看视频"},
    }};
    const size_t count = std::min(kTitles.size(), achievementData.achievements.size());
    for (size_t i = 0; i < count; ++i) {
        achievementData.achievements[i].nameArchie = kTitles[i].first;
        achievementData.achievements[i].description = kTitles[i].second;
    }
    achievementData.writePre();
}

std::array<int, 2> DataHolder::GetTryId() {
    const auto& all = archeryData.listArchery;
    // The offer opens at a mission's start: the unbought bows are counted and indexed in place.
    const int n =
        static_cast<int>(std::count_if(all.begin(), all.end(), [](const ArcheryD& b) { return !b.bought; }));
    auto unbought = [&all](int k) {
        for (const ArcheryD& bow : all)
            if (!bow.bought && k-- == 0) return bow.id;
        return 0;
    };
    if (n == 0) {
        // Every bow is owned: offer two owned ones, at the positions the offer uses for that case.
        const auto& bows = archeryData.listArchery;
        if (bows.empty()) return {0, 0};
        const auto at = [&bows](size_t position) { return bows[std::min(position, bows.size() - 1)].id; };
        return {at(2), at(5)};
    }
    int a = 0;
    int b = 0;
    if (n >= 2) {
        a = eng::Random::range(0, n);
        b = a + 1 == n ? 0 : a + 1;
    }
    return {unbought(a), unbought(b)};
}

eng::SpritePtr DataHolder::getArcherySpr(int id) const {
    // Asked for at each new enemy's first round: the path is put together without the heap.
    char path[kArcherySpritePrefix.size() + 16];
    std::snprintf(path, sizeof path, "%.*s%d", static_cast<int>(kArcherySpritePrefix.size()),
                  kArcherySpritePrefix.data(), id);
    return eng::Resources::loadSprite(path);
}
