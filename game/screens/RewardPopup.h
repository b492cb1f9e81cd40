#pragma once
// The lucky-reward needle: it runs over four coin amounts and slows to a stop by itself; the player
// takes the amount it stopped on, or watches a video for 500 coins instead.
#include <array>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/data/E_Behaviour.h"

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng
class GameManager;

class RewardPopup : public E_Behaviour {
  public:
    static constexpr int kVideoCoins = 500;

    eng::Ref<eng::RectTransform> imgSelect;
    std::array<float, 4> posX{-262, -88, 88, 262};
    std::array<int, 4> coinReward{25, 50, 75, 125};
    bool isRun = false;
    float count = 0;
    float speed = 0;
    eng::Ref<eng::RectTransform> effStar;
    eng::Ref<GameManager> gameManager;
    eng::Ref<eng::GameObject> upgradeReward;
    eng::Ref<eng::Text> txt_before;
    eng::Ref<eng::GameObject> giftSuccess;
    eng::Ref<eng::Text> txt_gifSuccess;
    eng::Ref<eng::Image> img_gifSuccess;
    eng::SpritePtr spr_coin;
    eng::Ref<eng::GameObject> fade;
    eng::Ref<eng::GameObject> btnClaim;

    void awake() override;
    void onEnable() override;
    void update() override;

    int getIndex() const;
    void onDone();
    void btn_no();
    void btn_watchVideo();
    void btn_onClose();
    void watchVideoSuccess(bool complete);
    void watchVideoFail();
    void showGifSuccess(int getCoin);

  private:
    void placeNeedle(float x);
    bool taken_ = false;  // this showing's prize was paid
    bool videoPending_ = false;
};
