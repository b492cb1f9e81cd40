/*
 * Sets the gift dot each time its object is enabled, from the gift data and the current time; with
 * no data holder the dot is hidden.
 */
#include "game/screens/DailyGiftRedNode.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "game/data/DataHolder.h"
#include "game/screens/DailyGift.h"

void DailyGiftRedNode::onEnable() {
    refresh();
}

void DailyGiftRedNode::refresh() {
    DataHolder* holder = dataHolder.get();
    if (!holder) holder = DataHolder::Instance();
    if (eng::GameObject* dot = redNode.get())
        dot->setActive(holder && DailyGift::giftWaiting(holder->dailyGiftData, eng::Clock::now()));
}
