/*
 * Runs the start-up scene from three engine callbacks. awake connects the listeners and asks for
 * login, then onEnable starts two independent sequences, one that loads the game scene and one
 * that waits to ask for a banner. The handle cor links the banner sequence to the event handler
 * that can cancel it.
 */
#include "game/services/FirstIn.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/data/GameTool.h"
#include "game/framework/EventManager.h"
#include "game/framework/Localization.h"
#include "game/services/CloudArchive.h"
#include "game/services/SDKManager.h"
#include "game/services/U8SDKCallback.h"
#include "game/services/U8SDKInterface.h"

void FirstIn::awake() {
    GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::StopShowBanner, this);
    registered_ = true;

    // The facade first: it brings up the native receiver the answers below arrive through.
    SDKManager& sdk = SDKManager::Instance();
    U8SDKInterface& backend = U8SDKInterface::Instance();
    // These callbacks capture nothing, so they stay usable after this component is destroyed.
    backend.OnLoginSuccess = [] {
        QC_LOG_INFO("登录成功,进入游戏...");
        U8SDKCallback::IsLogin = true;
    };
    backend.OnLoginFail = [] { QC_LOG_ERROR("登录失败！"); };
    backend.OnInitSDKSuccessful = [] { QC_LOG_INFO("初始化成功，登录游戏"); };
    backend.OnInitSDKFail = [] { QC_LOG_INFO("SDK初始化失败！"); };

    // While either flag is set, a later FirstIn skips the whole block, even if the login has
    // failed. It then also does not mark its own object to survive the scene change.
    if (!U8SDKCallback::IsLogin && !U8SDKCallback::IsShowLogin) {
        sdk.Login();
        U8SDKCallback::IsShowLogin = true;
        sdk.ShowSplash();
        CloudArchive::Instance().RestoreFreshInstall();
        eng::GameObject::dontDestroyOnLoad(&gameObject());
    }

    Localization::Init();
}

void FirstIn::onEnable() {
    // Sequences run only on an enabled component, so they start here, right after awake.
    if (sequencesStarted_) return;
    sequencesStarted_ = true;
    startCoroutine(loadGame());
    cor = startCoroutine(delayedBanner());
}

void FirstIn::onDestroy() {
    // Asking HasInstance first keeps teardown from reaching for an event manager that no longer
    // exists.
    if (registered_ && EventManager::HasInstance())
        GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(ClientEventType::StopShowBanner,
                                                                             this);
    registered_ = false;
}

void FirstIn::OnClientEventHandler(ClientEventType type, ClientEventParams) {
    if (type != ClientEventType::StopShowBanner || !cor) return;
    stopCoroutine(cor);
    // An empty handle makes a second StopShowBanner return early.
    cor = {};
}

eng::Coroutine FirstIn::loadGame() {
    if (GameTool::IsFirstIntoGame) {
        const eng::WaitForSeconds wait{kFirstEntryWait};
        co_await wait;
        // Cleared before the scene loads, so a KeepAcrossScenes that wakes in the game scene reads
        // false.
        GameTool::IsFirstIntoGame = false;
    } else {
        if (ObjTip) ObjTip->setActive(false);
        const eng::WaitForSeconds wait{0.f};
        co_await wait;
    }
    GameTool::ADTime = SDKManager::kAdCycleSeconds;
    QC_LOG_INFO("Start-up: loading {}", kGameScene);
    eng::SceneManager::loadScene(std::string(kGameScene));
}

eng::Coroutine FirstIn::delayedBanner() {
    const eng::WaitForSeconds wait{kBannerDelay};
    co_await wait;
    // Emptied before the banner request, so a StopShowBanner from here on does not try to stop
    // this sequence.
    cor = {};
    SDKManager::Instance().ShowBanner("0");
}
