#include "game/screens/MyUpgradeReward.h"

#include "engine/core/GameObject.h"
#include "game/framework/CoroutineHelper.h"
#include "game/services/SDKManager.h"

void MyUpgradeReward::onEnable() {
    SDKManager::Instance().ShowFloatIcon(0.7f, 0.05f);
    if (eng::GameObject* no = ObjBtnNo.get()) no->setActive(false);
    eng::Ref<eng::GameObject> no = ObjBtnNo;
    // Real time: the offer counts down while the game stands still.
    reveal_ = CoroutineHelper::DelayInvoke(
        [no] {
            if (eng::GameObject* g = no.get()) g->setActive(true);
        },
        kDeclineDelay, true);
}

void MyUpgradeReward::onDisable() {
    // A reveal left over from an earlier showing must not cut the next one's 3 s short.
    CoroutineHelper::StopCoroutine(reveal_);
    reveal_ = {};
}
