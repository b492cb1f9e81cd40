/*
 * Stops game time when the pause panel opens and starts it again on each of its three ways out.
 * Opening dispatches EndShowInters and requests ads; Continue and Restart dispatch
 * StartShowInters, while Menu dispatches EndShowInters again and then GameClose. Restart and Menu
 * hand over to the game manager, and Restart follows with a delayed AutoStart event.
 */
#include "game/screens/MyPause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/data/GameTool.h"
#include "game/framework/CoroutineHelper.h"
#include "game/framework/EventManager.h"
#include "game/framework/SoundManager.h"
#include "game/match/GameManager.h"
#include "game/services/SDKManager.h"

namespace {

// One helper serves all three buttons through a member pointer; a missing button is skipped, and a
// click after the panel is gone does nothing.
void bind(const eng::Ref<eng::Button>& button, eng::Ref<MyPause> self, void (MyPause::*handler)()) {
    if (eng::Button* b = button.get())
        b->onClick.addListener([self, handler] {
            if (MyPause* p = self.get()) (p->*handler)();
        });
}

void click() {
    if (SoundManager* sound = SoundManager::ins.get()) sound->play_audioClick();
}

}  // namespace

void MyPause::start() {
    bind(BtnMenu, this, &MyPause::OnClickBtnMenu);
    bind(BtnContinue, this, &MyPause::OnClickBtnContinue);
    bind(BtnRestart, this, &MyPause::OnClickBtnRestart);
}

void MyPause::onEnable() {
    EventManager::Instance().DispatchClientEvent(ClientEventType::EndShowInters);
    SDKManager& sdk = SDKManager::Instance();
    sdk.ShowInters();
    sdk.ShowBigNative();
    // Nothing here restores the scale when the panel is disabled, so each way of closing must set
    // it back to 1 itself.
    eng::Time::setTimeScale(0);
}

void MyPause::OnClickBtnContinue() {
    click();
    EventManager::Instance().DispatchClientEvent(ClientEventType::StartShowInters);
    SDKManager::Instance().ShowBanner("0");
    eng::Time::setTimeScale(1);
    gameObject().setActive(false);
}

void MyPause::OnClickBtnRestart() {
    click();
    EventManager::Instance().DispatchClientEvent(ClientEventType::StartShowInters);
    SDKManager::Instance().ShowBanner("0");
    gameObject().setActive(false);
    // The restart the button names: the mission again from its first round, game time running, and
    // started for the player as the result panel's replay does.
    eng::Time::setTimeScale(1);
    // Set before the replay, so a menu panel enabled during it finds the flag, clears it and skips
    // its interstitial.
    GameTool::IsAutoStart = true;
    if (GameManager* gm = gameManager.get()) gm->replay();
    // The callback captures nothing, so it does not depend on this panel, which is already
    // inactive.
    CoroutineHelper::DelayInvoke(
        [] { EventManager::Instance().DispatchClientEvent(ClientEventType::AutoStart); }, kAutoStartDelay,
        true);
}

void MyPause::OnClickBtnMenu() {
    click();
    EventManager::Instance().DispatchClientEvent(ClientEventType::EndShowInters);
    SDKManager::Instance().ShowBanner("0");
    EventManager::Instance().DispatchClientEvent(ClientEventType::GameClose);
    gameObject().setActive(false);
    // Home: the scene rebuilt from the saved records, game time running.
    eng::Time::setTimeScale(1);
    if (GameManager* gm = gameManager.get()) gm->btn_home();
}
