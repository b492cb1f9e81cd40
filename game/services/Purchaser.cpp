/*
 * Handles presses of the shop's buy buttons, claims of the starter pack and the crediting of
 * bought coins. The price buttons share one path, buyAndReport, which tries the purchase and then
 * reports the click. The starter pack runs through grantStarterPack, reached at once for a free
 * claim or from the reward callback otherwise. Pack coins and bought coins both end in
 * creditCoins, which picks between the running match and the saved data in DataHolder as the place
 * to add them.
 */
#include "game/services/Purchaser.h"

#include "engine/core/FindObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/DataHolder.h"
#include "game/data/GameTool.h"
#include "game/framework/CoroutineHelper.h"
#include "game/framework/EventManager.h"
#include "game/match/GameManager.h"
#include "game/services/FireBaseAnalyticControl.h"
#include "game/services/SDKManager.h"

namespace {

void dispatch(ClientEventType type) {
    GlobalObject<EventManager>::Instance().DispatchClientEvent(type);
}

}  // namespace

// The id is copied into a string because both calls get it as one. The report doesn't depend on
// the purchase attempt, which returns nothing, so it counts clicks and not sales.
void Purchaser::buyAndReport(std::string_view productId) {
    std::string id(productId);
    BuyProductID(id);
    FireBaseAnalyticControl::AnalyticClickBuyIAP(id);
}

void Purchaser::BuykProduct_099() {
    buyAndReport(kProduct_099);
}
void Purchaser::BuykProduct_299() {
    buyAndReport(kProduct_299);
}
void Purchaser::BuykProduct_499() {
    buyAndReport(kProduct_499);
}
void Purchaser::BuykProduct_999() {
    buyAndReport(kProduct_999);
}
void Purchaser::BuykProduct_1999() {
    buyAndReport(kProduct_1999);
}
void Purchaser::BuykProduct_4999() {
    buyAndReport(kProduct_4999);
}

void Purchaser::BuyProductID(const std::string&) {
    QC_LOG_INFO("BuyProductID FAIL. Not initialized.");
}

void Purchaser::RestorePurchases() {
    QC_LOG_INFO("RestorePurchases FAIL. Not initialized.");
}

// With no store to ask, the price text is empty for any key.
std::string Purchaser::getLocalizePrice(const std::string&) {
    return {};
}

void Purchaser::BuykProduct_starterPack() {
    // Sent before the claim path is chosen, so it goes out for both the free claim and the video
    // claim.
    dispatch(ClientEventType::HiddenClaimBtn);
    if (!GameTool::GetStarPackage()) {
        grantStarterPack(true);
        return;
    }
    // The reward may arrive after this method has returned, so the callback holds a Ref and tests
    // it. If the component is gone by then, nothing is granted.
    eng::Ref<Purchaser> self(this);
    SDKManager::Instance().ShowReward([self] {
        if (self) self->grantStarterPack(false);
    });
}

void Purchaser::grantStarterPack(bool freeClaim) {
    // Only the free claim sets the flag that BuykProduct_starterPack tests; a claim paid with a
    // video leaves it alone.
    if (freeClaim) GameTool::SetStarPackage();
    GameTool::AddTotalVidoeCount();
    QC_LOG_INFO("购买礼包成功");
    if (DataHolder* holder = DataHolder::Instance()) {
        GameData& data = holder->gameData;
        // These goods are raised before creditCoins because, with no match running, that call
        // writes gameData to the prefs. Goods added after it would miss that write.
        data.numSpin += kPackSpins;
        data.numProtect += kPackShields;
        data.numFireArrow += kPackFireArrows;
        creditCoins(*holder, kPackCoins);
    } else {
        QC_LOG_ERROR("Starter pack: no saved game data in this scene; goods not granted");
    }
    if (effectBuySuccess) {
        effectBuySuccess->setActive(true);
        delayFunction(kEffectSeconds, [this] { disableEffectBuySuccess(); });
    }
    // The lambda captures nothing, so closing the panel doesn't depend on this component. The wait
    // runs in real time and so still ends while game time is stopped.
    CoroutineHelper::DelayInvoke([] { dispatch(ClientEventType::HiddenStarterPanckagePanel); }, kPanelSeconds,
                                 true);
}

void Purchaser::purchaserSuccess(int numCoin) {
    // Sprite and text are filled in before eff is switched on, so the effect appears with its
    // content. An amount of 500 shows as "+500".
    if (img) img->setSprite(spr_coin);
    if (txt) txt->setText("+" + std::to_string(numCoin));
    if (eff) eff->setActive(true);
    if (DataHolder* holder = DataHolder::Instance()) {
        creditCoins(*holder, numCoin);
    } else {
        QC_LOG_ERROR("Bought coins: no saved game data in this scene; " + std::to_string(numCoin) +
                     " coins not credited");
    }
}

void Purchaser::creditCoins(DataHolder& holder, int numCoin) {
    // Coins go through the match, whose next save would otherwise write its own count over them.
    if (GameManager* match = eng::findObjectOfType<GameManager>(true)) {
        match->addCoin(numCoin);
        match->saveData();
    } else {
        // With no match, the saved count is changed directly: 100 coins plus a pack of 500 gives
        // 600. writePre must come before save, so that the save includes the new count.
        holder.gameData.coin += numCoin;
        holder.gameData.writePre();
        eng::PlayerPrefs::save();
    }
}

void Purchaser::disableEffectBuySuccess() {
    if (effectBuySuccess) effectBuySuccess->setActive(false);
}
