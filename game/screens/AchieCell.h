#pragma once
// One achievement row: the shown step's progress against its target, a bar over the whole ladder with
// a marker per step, and the claim button (or the done button once every step is claimed).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace eng {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng
struct Achievement;
class GameData;
class DataHolder;
class GameManager;

class AchieCell : public eng::Behaviour {
  public:
    static constexpr float kBarWidth = 433.5f;

    eng::Ref<eng::Text> txtName, txtDescription, txtProgress;
    eng::Ref<eng::Image> imgSlider;
    eng::Ref<eng::Button> btnGet, btnDone;
    // Row `achievementIndex` of the data holder's achievements (the record owns the entry).
    int achievementIndex = -1;
    std::vector<eng::Ref<eng::RectTransform>> divisions;
    int index = 0;
    float witdhPx = kBarWidth;
    eng::Ref<eng::Image> img_btnGet;
    eng::Ref<eng::Text> txt_btnGet;
    eng::SpritePtr spr_coin;
    eng::Ref<eng::Image> img_giftSuccess;
    eng::Ref<eng::Text> txt_gifSuccess;
    eng::Ref<eng::GameObject> giftPanel;  // the panel showing img_giftSuccess and txt_gifSuccess
    eng::Ref<DataHolder> dataHolder;
    eng::Ref<GameManager> gameManager;

    void init();
    int getLevelAchie() const;
    void onShow(int k);
    void btnOnGet();
    void onShowGiftSuccuss();

    Achievement* achievement() const;
    // The lifetime counter an achievement follows, read afresh.
    static int counterValue(const GameData& game, const Achievement& a);
    // Whether some reached step of `a` is not yet claimed (what the menu's red dot tells).
    static bool claimable(const GameData& game, const Achievement& a);
};
