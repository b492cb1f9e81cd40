#pragma once
// Holds the saved records of the game scene: seeds the store on the very first launch and loads every
// record when the scene starts, before any other component reads them.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/data/AchievementData.h"
#include "game/data/ArcheryData.h"
#include "game/data/DailyGiftData.h"
#include "game/data/GameData.h"
#include "game/data/HeroData.h"
#include "game/data/MissionData.h"
#include "game/data/MyInitData.h"

class DataHolder : public eng::Behaviour {
  public:
    // Set to 100 once the store holds the initial records of this installation.
    static constexpr std::string_view kInitKey = "InitGameData202233";
    static constexpr int kInitDone = 100;
    static constexpr std::string_view kArcherySpritePrefix = "Archery/Spr/archery_";

    MyInitData myInitData;
    HeroData heroData;
    MissionData missionData;
    GameData gameData;
    ArcheryData archeryData;
    std::vector<eng::SpritePtr> archeryAvatar;  // bow pictures for the shop and for an unowned bow
    AchievementData achievementData;
    DailyGiftData dailyGiftData;

    // The data holder of the current game scene, or nullptr.
    static DataHolder* Instance() { return _instance.get(); }

    void awake() override;
    void onDestroy() override;

    // First-launch seeding, once per installation.
    void InitGameData();
    void ResetGameData();
    void ResetData(const std::string& value, E_SavedRecord& obj);
    void ReSetAchievement();
    // Two bow ids for the end-of-match trial offer.
    std::array<int, 2> GetTryId();
    eng::SpritePtr getArcherySpr(int id) const;

  private:
    // Records start from the shipped texts, as a data asset starts from its built contents.
    void takeShippedContents();

    static inline eng::Ref<DataHolder> _instance;
};
