#pragma once
// The daily video ladder: five rewards, one per video, starting over on each calendar day. The day is
// kept in "day_reward_video" as "YYYY-MM-DD hh:mm:ss" and the step in "index_reward_video".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "game/screens/PopupBase.h"

namespace eng {
class Button;
class GameObject;
class RectTransform;
}  // namespace eng
class GameManager;

class VideoRewardPopup : public PopupBase {
  public:
    static constexpr int kSteps = 5;
    static constexpr float kEffectSeconds = 3.f;

    eng::Ref<eng::GameObject> ObjTip;
    eng::Ref<eng::Button> btnClaim;
    eng::Ref<eng::GameObject> btnDone;
    std::vector<eng::Ref<eng::RectTransform>> btnTabs;
    std::vector<eng::Ref<eng::GameObject>> giftGroups;
    int index = 0;
    eng::Ref<GameManager> gameManager;
    eng::Ref<eng::GameObject> effectSuccess;

    static std::string formatDate(const eng::LocalDateTime& t);
    // Empty when the text is not a date written by formatDate.
    static std::optional<eng::LocalDateTime> parseDate(std::string_view text);

    void awake() override;
    void onShowPopup() override;

    void onShow(int i);
    void btn_watchVideo();
    void watchVideoSuccess();
    void getGift();
    void disableEff();

  protected:
    void onHidePopup() override;

  private:
    bool videoPending_ = false;
};
