/*
 * Offers two bows for a video while a game start may be waiting. onShow takes two ids from the
 * data holder and keeps them in ArrowIndex1 and ArrowIndex2, which the skin buttons pass to
 * tryBow. A finished video dispatches ChangeSprite with the chosen id and closes the offer;
 * closing, with or without a video, sends the pending GameStart.
 */
#include "game/screens/MyTrySkin.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/DataHolder.h"
#include "game/data/GameTool.h"
#include "game/framework/CoroutineHelper.h"
#include "game/framework/EventManager.h"
#include "game/services/SDKManager.h"

void MyTrySkin::awake() {
    eng::Ref<MyTrySkin> self = this;
    auto bind = [self](const eng::Ref<eng::Button>& button, void (MyTrySkin::*handler)()) {
        if (eng::Button* b = button.get())
            b->onClick.addListener([self, handler] {
                if (MyTrySkin* p = self.get()) (p->*handler)();
            });
    };
    bind(BtnClose, &MyTrySkin::onClose);
    bind(SkinBtn1, &MyTrySkin::OnClickSkinBtn1);
    bind(SkinBtn2, &MyTrySkin::OnClickSkinBtn2);
}

void MyTrySkin::onShowPopup() {
    PopupBase::onShowPopup();
    onShow();
    SDKManager& sdk = SDKManager::Instance();
    sdk.ShowBigNative();
    sdk.ShowInters();
}

void MyTrySkin::onShow() {
    DataHolder* holder = DataHolder::Instance();
    // Without a data holder both ids are 0 and the images keep the sprites they have.
    const std::array<int, 2> ids = holder ? holder->GetTryId() : std::array<int, 2>{};
    ArrowIndex1 = ids[0];
    ArrowIndex2 = ids[1];
    if (holder) {
        if (eng::Image* img = Img1.get()) img->setSprite(holder->getArcherySpr(ArrowIndex1));
        if (eng::Image* img = Img2.get()) img->setSprite(holder->getArcherySpr(ArrowIndex2));
    }
    // The close button waits a moment, so the offer is seen before it can be dismissed.
    if (eng::Button* b = BtnClose.get()) {
        b->gameObject().setActive(false);
        // Real time, so the button appears even while the game clock is stopped.
        CoroutineHelper::DelayInvoke(
            [close = BtnClose] {
                if (eng::Button* c = close.get()) c->gameObject().setActive(true);
            },
            kCloseDelay, true);
    }
}

void MyTrySkin::btn_vibrate() {
    onShow();
}

void MyTrySkin::OnClickSkinBtn1() {
    tryBow(ArrowIndex1);
}

void MyTrySkin::OnClickSkinBtn2() {
    tryBow(ArrowIndex2);
}

void MyTrySkin::tryBow(int id) {
    eng::Ref<MyTrySkin> self = this;
    // The id is fixed at the press, so a later onShow cannot change which bow the video earns.
    SDKManager::Instance().ShowReward([self, id] {
        std::vector<ClientEventParam> payload{static_cast<int32_t>(id)};
        EventManager::Instance().DispatchClientEvent(ClientEventType::ChangeSprite, payload);
        // The bow change goes out before the close, since closing may start the game. An offer
        // already closed is not closed twice.
        if (MyTrySkin* p = self.get(); p && p->isOpen()) p->onClose();
        GameTool::AddTotalVidoeCount();
    });
}

void MyTrySkin::onClose() {
    PopupBase::onClose();
    // Only a pending start is released, and the flag is then cleared so a later close does not
    // start the game again.
    if (GameTool::IsStartGame) {
        EventManager::Instance().DispatchClientEvent(ClientEventType::GameStart);
        GameTool::IsStartGame = false;
    }
}

void MyTrySkin::onHidePopup() {
    SDKManager::Instance().ShowBanner("0");
}
