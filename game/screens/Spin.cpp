/*
 * Draws the prize of a wheel turn before the wheel moves, then animates to it and pays it out.
 * awake expands the slot weights into a shuffled list of angles. The free, coin and video entries
 * settle their own cost and lead to onSpin, which draws an angle and starts the turn; finishTurn
 * then sets the final angle and getGift credits and saves the prize. isSpinning is true from
 * onSpin to finishTurn and refuses new turns and closing in between.
 */
#include "game/screens/Spin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataHolder.h"
#include "game/data/GameTool.h"
#include "game/match/GameManager.h"
#include "game/screens/RewardHelpers.h"
#include "game/services/SDKManager.h"

void Spin::awake() {
    list.clear();
    listRd.clear();
    // A slot's angle goes in as many times as its weight, so a uniform pick from the list is a
    // weighted pick of slots. The default weights add up to 100, so a weight of 15 is a 15%
    // chance.
    for (int i = 0; i < kSlots; ++i)
        for (int n = 0; n < percent_slot[i]; ++n) list.push_back(rotation_slot[i]);
    listRd.reserve(list.size());
    while (!list.empty()) {
        // Moving random entries across until list is empty shuffles them. The upper bound has to
        // be exclusive, since an index equal to the size would be past the end.
        const int at = eng::Random::range(0, static_cast<int>(list.size()));
        listRd.push_back(list[at]);
        list.erase(list.begin() + at);
    }
    if (!dataHolder) dataHolder = DataHolder::Instance();
    if (!gameManager) gameManager = reward::findGameManager();
}

void Spin::onShowPopup() {
    PopupBase::onShowPopup();
    updateSpin();
    SDKManager& sdk = SDKManager::Instance();
    sdk.ShowBigNative();
    sdk.ShowInters();
}

void Spin::onHidePopup() {
    // Hidden in the middle of a turn (a scene change of the panel, not the close button, which waits):
    // the drawn prize is given now, since the delayed end of the turn dies with the object.
    if (isSpinning) {
        QC_LOG_INFO("The wheel was hidden during a turn; its prize is given at once");
        turn_.kill();
        finishTurn();
    }
    SDKManager& sdk = SDKManager::Instance();
    sdk.ShowBanner("0");
    sdk.ShowInters();
}

void Spin::onClose() {
    if (isSpinning) {
        // A refused close still answers with the click, because PopupBase::onClose, which plays it
        // otherwise, is not reached.
        reward::playClick();
        return;
    }
    PopupBase::onClose();  // plays the click
}

void Spin::btn_spin() {
    reward::playClick();
    if (isSpinning) return;
    DataHolder* holder = dataHolder.get();
    if (!holder) return;
    if (holder->gameData.numSpin < 1) {
        QC_LOG_INFO("No more spin for free. You can spin by Coin or watch video to get spin free");
        return;
    }
    holder->gameData.numSpin -= 1;
    onSpin();
}

void Spin::btn_spinByCoin() {
    reward::playClick();
    if (isSpinning) return;
    DataHolder* holder = dataHolder.get();
    GameManager* gm = gameManager.get();
    if (!holder || !gm) return;
    if (holder->gameData.coin < kSpinPrice) {
        reward::setShown(notifyNotEnough, true);
        return;
    }
    gm->addCoin(-kSpinPrice);
    gm->saveData();
    onSpin();
}

void Spin::btn_spinByVideo() {
    reward::playClick();
    if (isSpinning) return;
    if (videoPending_) {
        QC_LOG_INFO("Spin: a video is already on its way; the second request is ignored");
        return;
    }
    // Set before the request, so that an answer arriving inside ShowReward can clear the flag
    // without it being set again afterwards.
    videoPending_ = true;
    // The answer may come after the wheel is destroyed, so the callbacks hold a Ref and test it.
    eng::Ref<Spin> self = this;
    const bool asked = SDKManager::Instance().ShowReward(
        [self] {
            Spin* spin = self.get();
            if (!spin) {
                // The turn is not lost: it waits in the free stock.
                QC_LOG_WARN(
                    "Spin: a video finished after the wheel was gone; the turn is kept as a free turn");
                if (DataHolder* holder = DataHolder::Instance()) {
                    holder->gameData.numSpin += 1;
                    holder->gameData.numWatchVideo += 1;
                    holder->gameData.writePre();
                }
                GameTool::AddTotalVidoeCount();
                return;
            }
            spin->videoPending_ = false;
            spin->CompleteMethod(true);
            GameTool::AddTotalVidoeCount();
        },
        [self] {
            if (Spin* spin = self.get()) spin->videoPending_ = false;
        });
    if (!asked) videoPending_ = false;  // nothing will answer: the next press may ask again
}

// Calls onSpin directly, past btn_spin, so the turn takes nothing from numSpin. The video is
// counted before the paths split, ahead of saveData on either one.
void Spin::CompleteMethod(bool completed) {
    if (!completed) return;
    DataHolder* holder = dataHolder.get();
    if (!holder) return;
    holder->gameData.numWatchVideo += 1;
    if (!gameObject().activeInHierarchy() || isSpinning) {
        // A hidden wheel cannot turn: the paid turn goes to the free stock instead.
        QC_LOG_INFO("Spin: the video's turn is kept as a free turn");
        holder->gameData.numSpin += 1;
        if (GameManager* gm = gameManager.get()) gm->saveData();
        updateSpin();
        return;
    }
    onSpin();
    if (GameManager* gm = gameManager.get()) gm->saveData();
}

void Spin::onSpin() {
    isSpinning = true;
    const int rd = eng::Random::rangeInclusiveShared(0, static_cast<int>(listRd.size()) - 1);
    // An empty listRd falls back to angle 0, which is the first slot with the default angles.
    targetAngle_ = listRd.empty() ? 0 : listRd[rd];
    drawnSlot_ = getIndex(targetAngle_);
    if (eng::GameObject* wheel = objSpin.get()) {
        turn_.kill();
        // Taking off 3600 degrees adds ten full turns without changing where the wheel stops: a
        // drawn 90 gives -3510, the same direction as 90.
        turn_ = eng::Tweens::localRotateTo(wheel->transform(), static_cast<float>(targetAngle_ - 3600),
                                           kTurnSeconds)
                    .setEase(eng::Ease::InOutCirc);
    }
    updateSpin();
    // The prize hangs on this delay and not on the tween, so it is paid even when objSpin is not
    // set.
    delayFunction(kTurnSeconds, [this] { finishTurn(); });
}

// Reached from the delayed call and from onHidePopup. The isSpinning test makes the later of the
// two do nothing, so a turn pays once.
void Spin::finishTurn() {
    if (!isSpinning) return;
    isSpinning = false;
    // The turn ends exactly on the slot, whichever of the tween and the delayed call comes first.
    turn_.kill();
    if (eng::GameObject* wheel = objSpin.get())
        wheel->transform().setLocalRotationZ(static_cast<float>(targetAngle_));
    getGift(getIndex(targetAngle_));
    // Comes after the gift, since the prize of slot 5 adds to numSpin itself.
    updateSpin();
}

// Maps an angle back to its slot by exact match, so 135 gives 3 with the default angles; an angle
// not in the table gives slot 0.
int Spin::getIndex(int value) const {
    for (int i = 0; i < kSlots; ++i)
        if (rotation_slot[i] == value) return i;
    return 0;
}

void Spin::getGift(int index) {
    DataHolder* holder = dataHolder.get();
    GameManager* gm = gameManager.get();
    if (!holder) return;
    GameData& g = holder->gameData;
    struct Prize {
        int coins;
        int* stock;
        int count;
        const char* text;
        const eng::SpritePtr* picture;
    };
    // Rows follow the order of rotation_slot: row 2 is what the wheel pays at 90 degrees, 25
    // coins. A row gives either coins or a count added to a stock, and the stock pointers lead
    // straight into the holder's GameData.
    const Prize prizes[kSlots] = {
        {500, nullptr, 0, "500", &spr_coin},
        {0, &g.numProtect, 1, "x1", &spr_protect},
        {25, nullptr, 0, "25", &spr_coin},
        {0, &g.numHealing, 3, "x3", &spr_healing},
        {75, nullptr, 0, "75", &spr_coin},
        {0, &g.numSpin, 1, "x1", &spr_spin},
        {0, &g.numFireArrow, 1, "x1", &spr_arrowFire},
        {50, nullptr, 0, "50", &spr_coin},
    };
    const Prize& p = prizes[index >= 0 && index < kSlots ? index : 0];
    if (p.coins > 0) {
        if (gm) gm->addCoin(p.coins);
    } else if (p.stock) {
        *p.stock += p.count;
    }
    if (eng::Image* img = img_gift.get()) img->setSprite(*p.picture);
    if (eng::Text* t = txt_gift.get()) t->setText(p.text);
    reward::setShown(resultPanel, true);
    if (gm) {
        gm->saveData();
        gm->initTool();
    } else {
        // Without a manager to save through, the record is written directly.
        g.writePre();
    }
}

void Spin::updateSpin() {
    DataHolder* holder = dataHolder.get();
    if (eng::Text* t = txtNumSpin.get()) t->setText(std::to_string(holder ? holder->gameData.numSpin : 0));
}
