/*
 * Declares a row that remembers which bow it stands for and which of three states it shows, while
 * the shop logic stays with ShopController. onShow has to run first, since the button handlers use
 * the id, price and controller it stores.
 */
#pragma once
// One bow of the shop's list: its picture, price and the buttons of its state (not owned, owned,
// equipped).
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng
class ShopController;

class CellShop : public eng::Behaviour {
  public:
    int id = 0;
    eng::Ref<eng::Text> txtPrince;
    eng::Ref<eng::Image> avatar;
    eng::Ref<eng::GameObject> btnBuy, btnEquip, btnEquiped, btnWatchVideo, btnInfo;
    eng::Ref<eng::Text> txtBtnWatchVideo;
    // The price: shown in txtPrince and passed to ShopController::onBuy.
    int prince = 0;
    eng::Ref<ShopController> shopController;

    void onShow(int id, eng::SpritePtr avatar, int prince, bool bought, int numWatchVideo,
                int numVideoGetFree, ShopController* shopController);

    void btn_onBuy();
    void btn_onWatchVideo();
    void btnOnReview();
    void btn_onEquip();
    void btn_onGetInfo();
    void btn_upgrade();

    void buySuccess();
    void onEquiped();
    void onDisEquip();

    enum class State { NotOwned, Owned, Equipped };
    State state() const { return state_; }

  private:
    // The one place that writes state_, so the visible buttons and state() agree.
    void show(State s);
    State state_ = State::NotOwned;
};
