#pragma once
// The trial-skin offer: two bows the player does not own, each tried for one match by a video. It
// holds a start request pending; closing it (by its button or the back key) lets the start go on.
#include "engine/core/Ref.h"
#include "game/screens/PopupBase.h"

namespace eng {
class Button;
class GameObject;
class Image;
}  // namespace eng

class MyTrySkin : public PopupBase {
  public:
    static constexpr float kCloseDelay = 1.f;

    int ArrowIndex1 = 0;
    int ArrowIndex2 = 0;
    eng::Ref<eng::Image> Img1;
    eng::Ref<eng::Image> Img2;
    eng::Ref<eng::Button> BtnClose;
    eng::Ref<eng::Button> SkinBtn1;
    eng::Ref<eng::Button> SkinBtn2;

    void awake() override;
    void onShowPopup() override;
    void onClose() override;
    void onShow();
    void btn_vibrate();
    void OnClickSkinBtn1();
    void OnClickSkinBtn2();

  protected:
    void onHidePopup() override;

  private:
    void tryBow(int id);
};
