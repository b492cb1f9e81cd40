#pragma once
// The lucky wheel: eight prize slots drawn by weight before the wheel moves, then a 3 s turn that stops
// on the drawn slot. Turns are free (GameData.numSpin), bought for 100 coins or paid by a video.
#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "game/screens/PopupBase.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng
class DataHolder;
class GameManager;

class Spin : public PopupBase {
  public:
    static constexpr int kSlots = 8;
    static constexpr int kSpinPrice = 100;
    static constexpr float kTurnSeconds = 3.f;

    std::array<int, kSlots> rotation_slot{0, 45, 90, 135, 180, 225, 270, 315};
    std::array<int, kSlots> percent_slot{10, 15, 15, 10, 10, 15, 15, 10};
    std::vector<int> list;
    std::vector<int> listRd;
    bool isSpinning = false;
    eng::Ref<eng::GameObject> objSpin;
    eng::Ref<DataHolder> dataHolder;
    eng::Ref<eng::Image> img_gift;
    eng::Ref<eng::Text> txt_gift;
    eng::Ref<eng::GameObject> resultPanel;  // the panel showing img_gift and txt_gift
    eng::SpritePtr spr_coin, spr_protect, spr_healing, spr_spin, spr_arrowFire;
    eng::Ref<eng::Text> txtNumSpin;
    eng::Ref<GameManager> gameManager;
    eng::Ref<eng::GameObject> notifyNotEnough;

    void awake() override;
    void onShowPopup() override;
    void onClose() override;

    void btn_spin();
    void btn_spinByCoin();
    void btn_spinByVideo();
    void onSpin();
    int getIndex(int value) const;
    void getGift(int index);
    void updateSpin();
    void CompleteMethod(bool completed);

    // The slot the running (or last) turn was drawn on; -1 before the first turn.
    int drawnSlot() const { return drawnSlot_; }

  protected:
    void onHidePopup() override;

  private:
    void finishTurn();
    int drawnSlot_ = -1;
    int targetAngle_ = 0;
    bool videoPending_ = false;
    eng::Tween turn_;
};
