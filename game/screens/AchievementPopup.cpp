/*
 * Builds one AchieCell row per achievement the first time the popup wakes and re-initialises those
 * same rows at every opening. awake fills in the data holder before onCreate needs it, and
 * listsAchie then holds the rows that loadAchie walks. The static anyClaimable reads the holder
 * alone, so it works without any row having been built.
 */
#include "game/screens/AchievementPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataHolder.h"
#include "game/match/GameManager.h"
#include "game/screens/AchieCell.h"
#include "game/screens/RewardHelpers.h"
#include "game/services/SDKManager.h"

bool AchievementPopup::anyClaimable(const DataHolder& holder) {
    for (const Achievement& a : holder.achievementData.achievements)
        if (AchieCell::claimable(holder.gameData, a)) return true;
    return false;
}

void AchievementPopup::awake() {
    if (!dataHolder) dataHolder = DataHolder::Instance();
    onCreate();
}

void AchievementPopup::onCreate() {
    DataHolder* holder = dataHolder.get();
    eng::Transform* parent = achieParrent.get();
    if (!holder || !parent || !achieCell) {
        QC_LOG_ERROR("The achievement list has no data, content or row template; it stays empty");
        return;
    }
    // The row count is fixed here; entries added to the record later would get no row. Each row
    // keeps its index into the vector, so that order must stay the same while the rows live.
    const int n = static_cast<int>(holder->achievementData.achievements.size());
    for (int i = 0; i < n; ++i) {
        AchieCell* cell = achieCell(*parent);
        if (!cell) continue;
        cell->achievementIndex = i;
        cell->dataHolder = holder;
        if (!cell->gameManager) cell->gameManager = reward::findGameManager();
        listsAchie.emplace_back(cell);
    }
}

void AchievementPopup::onShowPopup() {
    PopupBase::onShowPopup();
    if (eng::RectTransform* content = rectParent.get()) content->setAnchoredPosition({0, 200});
    loadAchie();
    SDKManager& sdk = SDKManager::Instance();
    sdk.ShowBanner("0");
    sdk.ShowInters();
}

void AchievementPopup::onHidePopup() {
    SDKManager& sdk = SDKManager::Instance();
    sdk.ShowBanner("0");
    sdk.ShowInters();
}

void AchievementPopup::loadAchie() {
    for (const eng::Ref<AchieCell>& row : listsAchie)
        if (AchieCell* cell = row.get()) cell->init();
}
