/*
 * Runs one shop card that trades watched videos for coins. The stored count for Id decides which
 * of two buttons shows: the video button below Max, the claim button from Max on. A finished video
 * raises that count and the lifetime total; a claim pays through the match controller and resets
 * the count, so the card starts over. ShowButton redraws the card from the stored count.
 */
#include "game/screens/MyCoinItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameTool.h"
#include "game/match/GameManager.h"
#include "game/screens/CoinFlyUp.h"
#include "game/screens/RewardHelpers.h"
#include "game/services/SDKManager.h"

int MyCoinItem::bundleCoins(int id) {
    switch (id) {
        case 1:
            return 500;
        case 2:
            return 2550;
        case 3:
            return 4500;
        default:
            return 0;
    }
}

void MyCoinItem::start() {
    if (!gameManager) gameManager = reward::findGameManager();
    eng::Ref<MyCoinItem> self = this;
    if (eng::Button* b = BtnAd.get())
        b->onClick.addListener([self] {
            if (MyCoinItem* item = self.get()) item->OnClickAdBtn();
        });
    if (eng::Button* b = BtnClaim.get())
        b->onClick.addListener([self] {
            if (MyCoinItem* item = self.get()) item->OnClickCliamBtn();
        });
    ShowButton();
}

void MyCoinItem::onEnable() {
    ShowButton();
}

// With Max at 3, counts 0 to 2 show the video button and "0/3" to "2/3"; at 3 the text hides and
// the claim button takes over.
void MyCoinItem::ShowButton() {
    const int c = GameTool::GetCoinVideoCount(Id);
    const bool waiting = c < Max;
    if (eng::Button* b = BtnAd.get()) b->gameObject().setActive(waiting);
    if (eng::Button* b = BtnClaim.get()) b->gameObject().setActive(!waiting);
    if (eng::Text* t = TxtCount.get()) {
        if (waiting) t->setText(std::to_string(c) + "/" + std::to_string(Max));
        t->gameObject().setActive(waiting);
    }
}

void MyCoinItem::OnClickAdBtn() {
    reward::playClick();
    if (videoPending_) {
        QC_LOG_INFO("Coin bundle {}: a video is already on its way; the second request is ignored", Id);
        return;
    }
    // Set before the request, so an answer that arrives inside the call clears the flag instead of
    // being overwritten by it.
    videoPending_ = true;
    eng::Ref<MyCoinItem> self = this;
    // Copied, since the card may no longer exist when the video ends.
    const int id = Id;
    const bool asked = SDKManager::Instance().ShowReward(
        [self, id] {
            // The count is the bundle's own stored counter, so a video that ends after the shop closed
            // still counts towards it.
            GameTool::AddCoinVideoCount(id);
            if (MyCoinItem* item = self.get()) {
                item->videoPending_ = false;
                item->ShowButton();
            } else {
                QC_LOG_INFO("Coin bundle {}: the video finished after the shop was gone; it is counted", id);
            }
            GameTool::AddTotalVidoeCount();
        },
        [self] {
            if (MyCoinItem* item = self.get()) item->videoPending_ = false;
        });
    if (!asked) videoPending_ = false;  // nothing will answer: the next press may ask again
}

void MyCoinItem::OnClickCliamBtn() {
    reward::playClick();
    if (GameTool::GetCoinVideoCount(Id) < Max) {
        QC_LOG_INFO("Coin bundle {} is not ready; the claim is ignored", Id);
        return;
    }
    const int coins = bundleCoins(Id);
    if (coins > 0) {
        GameManager* gm = gameManager.get();
        // Returning before the reset keeps the earned videos, so the claim can be tried again.
        if (!gm) {
            QC_LOG_ERROR("Coin bundle {}: no match controller to pay through; the videos stay counted", Id);
            return;
        }
        // Bundle 2 adds 2550 coins here, and they are saved before the count goes back.
        gm->addCoin(coins);
        gm->saveData();
        reward::playGift();
        if (CoinFlyUp* fly = coinFlyUp.get()) fly->flyToCounter(transform().position());
    } else {
        QC_LOG_WARN("Coin bundle id {} pays nothing; its count starts over", Id);
    }
    GameTool::ResetVideoCount(Id);
    ShowButton();
}
