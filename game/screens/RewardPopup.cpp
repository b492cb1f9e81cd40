/*
 * Runs a needle over four slots in update until its speed drops below zero, then shows the amount
 * it stopped on and waits for a choice. onEnable resets the round; isRun holds back taking, the
 * video and closing while the needle moves, and taken_ lets one showing pay once, through btn_no
 * or a finished video. The needle's x is the record of the result: getIndex reads it back for the
 * label as well as for the payout.
 */
#include "game/screens/RewardPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/DataHolder.h"
#include "game/data/GameTool.h"
#include "game/framework/EventManager.h"
#include "game/framework/GlobalObject.h"
#include "game/match/GameManager.h"
#include "game/screens/RewardHelpers.h"
#include "game/services/SDKManager.h"

void RewardPopup::awake() {
    if (!gameManager) gameManager = reward::findGameManager();
}

void RewardPopup::onEnable() {
    if (eng::RectTransform* star = effStar.get()) star->gameObject().setActive(false);
    count = 0;
    placeNeedle(posX[0]);
    speed = eng::Random::range(12.f, 22.f);
    isRun = true;
    taken_ = false;
    reward::setShown(btnClaim, false);
    SDKManager::Instance().ShowFloatIcon(0.7f, 0.05f);
}

void RewardPopup::placeNeedle(float x) {
    if (eng::RectTransform* needle = imgSelect.get())
        needle->setAnchoredPosition({x, needle->anchoredPosition().y});
}

void RewardPopup::update() {
    if (!isRun) return;
    // count is a fractional slot number: 2.7 shows slot 2. It must wrap before it is used as an
    // index, since 4 would read past the end of posX.
    if (count >= 4) count = 0;
    placeNeedle(posX[static_cast<int>(count)]);
    const float dt = eng::Time::deltaTime();
    count += dt * speed;
    // Speed falls by 5 a second, so a start at 12 runs for about 2.4 seconds and a start at 22 for
    // about 4.4.
    if (speed > 0) speed -= dt * 5;
    if (speed < 0) {
        isRun = false;
        if (eng::RectTransform* star = effStar.get()) {
            if (const eng::RectTransform* needle = imgSelect.get())
                star->setAnchoredPosition({needle->anchoredPosition().x, star->anchoredPosition().y});
            star->gameObject().setActive(true);
        }
        onDone();
        reward::setShown(btnClaim, true);
    }
}

int RewardPopup::getIndex() const {
    const eng::RectTransform* needle = imgSelect.get();
    if (!needle) return 0;
    // The exact comparison relies on x being one of the posX values written by placeNeedle; any
    // other x counts as slot 0.
    for (int i = 0; i < 4; ++i)
        if (posX[i] == needle->anchoredPosition().x) return i;
    return 0;
}

void RewardPopup::onDone() {
    if (eng::Text* t = txt_before.get()) t->setText("x" + std::to_string(coinReward[getIndex()]));
    reward::setShown(upgradeReward, true);
}

void RewardPopup::btn_no() {
    reward::playClick();
    if (isRun || taken_) {
        QC_LOG_INFO("Lucky reward: nothing to take now; the press is ignored");
        return;
    }
    // Set before paying, so a second press or a video that finishes later finds the prize gone.
    taken_ = true;
    SDKManager::Instance().ShowHidenVideo([] {});
    const int coins = coinReward[getIndex()];
    if (GameManager* gm = gameManager.get()) {
        gm->addCoin(coins);
        gm->saveData();
    }
    reward::setShown(upgradeReward, false);
    showGifSuccess(coins);
}

void RewardPopup::btn_watchVideo() {
    reward::playClick();
    if (isRun || taken_ || videoPending_) {
        QC_LOG_INFO("Lucky reward: no video offer now; the press is ignored");
        return;
    }
    videoPending_ = true;
    // The callbacks look the panel up again when the video answers, because it can be gone by
    // then.
    eng::Ref<RewardPopup> self = this;
    const bool asked = SDKManager::Instance().ShowReward(
        [self] {
            RewardPopup* popup = self.get();
            if (!popup) {
                QC_LOG_WARN("Lucky reward: a video finished after the panel was gone; nothing granted");
                GameTool::AddTotalVidoeCount();
                return;
            }
            popup->videoPending_ = false;
            popup->watchVideoSuccess(true);
            GameTool::AddTotalVidoeCount();
        },
        [self] {
            if (RewardPopup* popup = self.get()) {
                popup->videoPending_ = false;
                popup->watchVideoFail();
            }
        });
    if (!asked) videoPending_ = false;  // nothing will answer: the next press may ask again
}

void RewardPopup::watchVideoSuccess(bool complete) {
    if (!complete) return;
    // btn_no still works while a video is pending, so the prize may have been taken since the
    // video was asked for.
    if (taken_) {
        QC_LOG_WARN("Lucky reward: the prize was already taken; the video grants nothing more");
        return;
    }
    taken_ = true;
    GameManager* gm = gameManager.get();
    if (gm) {
        gm->addCoin(kVideoCoins);
        gm->saveData();
    }
    showGifSuccess(kVideoCoins);
    // Slot 3 is just where the needle and star are shown; the sum paid is kVideoCoins, 500, not
    // coinReward[3], 125.
    placeNeedle(posX[3]);
    if (eng::RectTransform* star = effStar.get()) {
        star->setAnchoredPosition({posX[3], star->anchoredPosition().y});
        star->gameObject().setActive(true);
    }
    reward::setShown(upgradeReward, false);
    if (DataHolder* holder = DataHolder::Instance()) holder->gameData.numWatchVideo += 1;
    // Saves again because numWatchVideo was raised after the first save.
    if (gm) gm->saveData();
}

void RewardPopup::watchVideoFail() {
    reward::setShown(upgradeReward, false);
}

void RewardPopup::showGifSuccess(int getCoin) {
    if (eng::Image* img = img_gifSuccess.get()) img->setSprite(spr_coin);
    if (eng::Text* t = txt_gifSuccess.get()) t->setText("x" + std::to_string(getCoin));
    reward::setShown(giftSuccess, true);
}

void RewardPopup::btn_onClose() {
    if (isRun) return;
    reward::playClick();
    gameObject().setActive(false);
    reward::setShown(fade, true);
    GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::ShowBtnGroup);
}
