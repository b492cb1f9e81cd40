#pragma once
// The shipped first-launch texts of the five saved records, each in the stored text form. Never saved.
#include <string>
#include <string_view>

#include "game/data/E_SavedRecord.h"

class MyInitData : public E_SavedRecord {
  public:
    // Each text is the text resource kResourcePrefix + the member's name ("Data/Init/GameData").
    static constexpr std::string_view kResourcePrefix = "Data/Init/";

    std::string HeroData;
    std::string GameData;
    std::string ArcheryData;
    std::string AchievementData;
    std::string DailyGiftData;
    QC_FIELDS_DERIVED(E_SavedRecord, HeroData, GameData, ArcheryData, AchievementData, DailyGiftData)

    MyInitData() : E_SavedRecord("MyInitData") {}

    // Takes every text that the content registered; a missing one is logged and left as it was.
    void loadFromResources();
    // Nothing to load or store: the texts are shipped, not saved.
    void init() override {}

    void writeText(std::string& out) const override;
    bool overwriteFromText(std::string_view text, std::string* error) override;
};
