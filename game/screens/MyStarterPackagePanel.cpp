/*
 * Requests ads as the starter-pack panel opens and closes, and lets two events drive its look:
 * HiddenClaimBtn hides the claim button, HiddenStarterPanckagePanel the whole panel. A claim press
 * is simply passed to the purchaser. Each enable shows the claim button again, so an earlier
 * hiding lasts for one showing.
 */
#include "game/screens/MyStarterPackagePanel.h"

#include "engine/core/GameObject.h"
#include "game/data/GameTool.h"
#include "game/framework/EventManager.h"
#include "game/services/Purchaser.h"
#include "game/services/SDKManager.h"

void MyStarterPackagePanel::start() {
    EventManager& bus = EventManager::Instance();
    bus.RegisterClientEventListener(ClientEventType::HiddenStarterPanckagePanel, this);
    bus.RegisterClientEventListener(ClientEventType::HiddenClaimBtn, this);
    registered_ = true;
}

void MyStarterPackagePanel::onDestroy() {
    // If start never ran, there is nothing to unregister.
    if (!registered_) return;
    EventManager& bus = EventManager::Instance();
    bus.UnRegisterClientEventListener(ClientEventType::HiddenStarterPanckagePanel, this);
    bus.UnRegisterClientEventListener(ClientEventType::HiddenClaimBtn, this);
}

void MyStarterPackagePanel::onEnable() {
    SDKManager& sdk = SDKManager::Instance();
    sdk.ShowBigNative();
    sdk.ShowInters();
    if (eng::GameObject* claim = ObjClaimBtn.get()) claim->setActive(true);
    // The menu panel's next enable consumes this flag and skips its own ads once.
    GameTool::IsShowSpecialRewardPanel = true;
    if (eng::GameObject* ad = ObjAd.get()) ad->setActive(GameTool::GetStarPackage());
}

// Closing by the hide event leads here too, so the closing ads need no call in the event handler.
void MyStarterPackagePanel::onDisable() {
    SDKManager& sdk = SDKManager::Instance();
    sdk.ShowBanner("0");
    sdk.ShowInters();
}

void MyStarterPackagePanel::OnClientEventHandler(ClientEventType type, ClientEventParams) {
    if (type == ClientEventType::HiddenClaimBtn) {
        if (eng::GameObject* claim = ObjClaimBtn.get()) claim->setActive(false);
    } else if (type == ClientEventType::HiddenStarterPanckagePanel) {
        gameObject().setActive(false);
    }
}

void MyStarterPackagePanel::btn_claim() {
    if (Purchaser* p = purchaser.get()) p->BuykProduct_starterPack();
}
