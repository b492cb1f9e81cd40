/*
 * Sets up the result panel on each enable and holds its button group back by kButtonsDelay.
 * GameTool::IsGameFailed picks the branch: a defeat shows the fail tip and schedules the buttons
 * at once, while a win leaves them hidden until the ShowBtnGroup event schedules them. On that
 * path an interstitial is requested just before the buttons appear.
 */
#include "game/screens/MyGameOverPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/GameTool.h"
#include "game/framework/CoroutineHelper.h"
#include "game/framework/EventManager.h"
#include "game/services/SDKManager.h"

namespace {

// The delay runs in real time, so a stopped game clock does not hold it up, and a group destroyed
// meanwhile is skipped.
void showLater(eng::Ref<eng::GameObject> group, bool withInters) {
    CoroutineHelper::DelayInvoke(
        [group, withInters] {
            if (withInters) SDKManager::Instance().ShowInters();
            if (eng::GameObject* g = group.get()) g->setActive(true);
        },
        MyGameOverPanel::kButtonsDelay, true);
}

}  // namespace

void MyGameOverPanel::awake() {
    EventManager::Instance().RegisterClientEventListener(ClientEventType::ShowBtnGroup, this);
}

void MyGameOverPanel::onDestroy() {
    EventManager::Instance().UnRegisterClientEventListener(ClientEventType::ShowBtnGroup, this);
}

void MyGameOverPanel::onEnable() {
    if (eng::GameObject* g = ObjBtnGroup.get()) g->setActive(false);
    SDKManager& sdk = SDKManager::Instance();
    sdk.ShowBigNative();
    if (GameTool::IsGameFailed) {
        sdk.ShowFloatIcon(0.715f, 0.42f);
        GameTool::IsGameSuccess = false;
        if (eng::GameObject* tip = ObjFailTip.get()) tip->setActive(true);
        // The flag is used up here: the next enable counts as a win unless something sets it
        // again.
        GameTool::IsGameFailed = false;
        showLater(ObjBtnGroup, false);
    } else {
        sdk.ShowFloatIcon(0.7f, 0.05f);
        GameTool::IsGameSuccess = true;
        if (eng::GameObject* tip = ObjFailTip.get()) tip->setActive(false);
    }
}

void MyGameOverPanel::OnClientEventHandler(ClientEventType type, ClientEventParams) {
    if (type != ClientEventType::ShowBtnGroup) return;
    QC_LOG_INFO("++++++ShowBtnGroup+++++++++");
    SDKManager::Instance().ShowFloatIcon(0.715f, 0.2f);
    showLater(ObjBtnGroup, true);
}
