/*
 * Fills a shop row and forwards its button presses to ShopController, which gets the bow's id and
 * carries out the action. Buying and equipping hand over a callback, and the row changes its
 * buttons only when that callback runs, so a refused purchase leaves them as they were. Every
 * state change goes through show, which keeps the buttons in step with state_.
 */
#include "game/screens/CellShop.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/LocalizedText.h"
#include "game/framework/SoundManager.h"
#include "game/screens/ShopController.h"

using namespace eng;

namespace {

// Skips objects already in the wanted state, so refreshing a row does not toggle them again.
void setShown(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.get())
        if (g->activeSelf() != shown) g->setActive(shown);
}
void playClick() {
    if (SoundManager* s = SoundManager::ins.get()) s->play_audioClick();
}
}  // namespace

void CellShop::onShow(int id_, SpritePtr picture, int prince_, bool bought, int numWatchVideo,
                      int numVideoGetFree, ShopController* shop) {
    id = id_;
    prince = prince_;
    shopController = shop;
    if (Image* a = avatar.get()) {
        a->setSprite(std::move(picture));
        a->setPreserveAspect(true);
    }
    if (Text* t = txtPrince.get()) t->setText(std::to_string(prince));
    // The count stays as given; the suffix follows a language switch.
    if (Text* t = txtBtnWatchVideo.get())
        LocalizedText::setKeyed(*t, "shop_video_suffix", std::string(ShopController::kVideoSuffix),
                                std::to_string(numWatchVideo) + "/" + std::to_string(numVideoGetFree));
    // Filling a row never yields Equipped: the equipped bow needs onEquiped after this call, or it
    // shows the equip button like any owned one.
    show(bought ? State::Owned : State::NotOwned);
}

void CellShop::show(State s) {
    state_ = s;
    setShown(btnBuy, s == State::NotOwned);
    setShown(btnWatchVideo, s == State::NotOwned);
    setShown(btnEquip, s == State::Owned);
    setShown(btnEquiped, s == State::Equipped);
    setShown(btnInfo, s != State::NotOwned);
}

void CellShop::buySuccess() {
    show(State::Owned);
}
void CellShop::onEquiped() {
    show(State::Equipped);
}
// Equipping one row does not touch the others, so the row that loses its place has to be told
// through this call.
void CellShop::onDisEquip() {
    show(State::Owned);
}

void CellShop::btn_onBuy() {
    // The answer may come after the row is gone, so the callback holds a Ref and checks it instead
    // of capturing the raw pointer.
    Ref<CellShop> self = this;
    if (ShopController* s = shopController.get())
        s->onBuy(id, prince, [self] {
            if (CellShop* c = self.get()) c->buySuccess();
        });
    playClick();
}

void CellShop::btn_onWatchVideo() {
    if (ShopController* s = shopController.get()) s->onWatchVideo(id, this);
    playClick();
}

void CellShop::btnOnReview() {
    if (ShopController* s = shopController.get()) s->onReview(id);
    playClick();
}

void CellShop::btn_onEquip() {
    Ref<CellShop> self = this;
    if (ShopController* s = shopController.get())
        s->onEquip(id, [self] {
            if (CellShop* c = self.get()) c->onEquiped();
        });
    playClick();
}

void CellShop::btn_onGetInfo() {
    if (ShopController* s = shopController.get()) s->onShowInfoArchery(id);
}

void CellShop::btn_upgrade() {
    if (ShopController* s = shopController.get()) s->btn_upgradeArchery(id);
}
