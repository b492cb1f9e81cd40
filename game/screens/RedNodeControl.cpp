/*
 * Sets the dot once per enable, from a scan that stops at the first step in GetGift.
 */
#include "game/screens/RedNodeControl.h"

#include "engine/core/GameObject.h"
#include "game/data/DataHolder.h"

bool RedNodeControl::giftWaiting(const DataHolder& holder) {
    for (const Achievement& a : holder.achievementData.achievements)
        for (const AchievementInfo& step : a.achievementInfos)
            if (step.statusAchis == StatusAchi::GetGift) return true;
    return false;
}

void RedNodeControl::onEnable() {
    DataHolder* holder = dataHolder.get();
    // A holder wired to the component wins over the global one; with neither, the dot is hidden.
    if (!holder) holder = DataHolder::Instance();
    if (eng::GameObject* dot = redNode.get()) dot->setActive(holder && giftWaiting(*holder));
}
