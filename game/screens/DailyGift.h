#pragma once
// The seven-day gift calendar, Monday to Sunday: today's gift is free, an earlier day missed this week
// can still be claimed with a video, later days wait. The week is worked out from the local date when
// the component starts.
#include <array>
#include <map>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/data/DailyGiftData.h"
#include "game/screens/PopupBase.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng
class CellDailyGift;
class DataHolder;
class GameManager;

class DailyGift : public PopupBase {
  public:
    static constexpr int kDays = 7;

    eng::Ref<DataHolder> dataHolder;
    eng::Ref<GameManager> gameManager;
    std::array<eng::Ref<CellDailyGift>, kDays> cellDailyGifts;
    std::map<std::string, int, std::less<>> indexDayOfWeek;
    eng::Ref<eng::Image> img_gift;
    eng::Ref<eng::Text> txt_gift;
    eng::Ref<eng::GameObject> resultPanel;  // the panel showing img_gift and txt_gift
    eng::SpritePtr spr_coin, spr_arrowFire, spr_protect, spr_spin;
    eng::Ref<eng::GameObject> redNode;
    int TmpIndex = 0;

    void awake() override;
    void start() override;
    void onShowPopup() override;

    void init();
    bool getIndexDay(const eng::LocalDateTime& date) const;
    bool activeRedNode() const;
    void rednodeActive();
    void btn_getGift(int index);
    void btn_watchVideo(int index);

    // Whether the calendar, opened at `now`, would offer a free gift: what the menu's red dot shows
    // before the screen was ever built.
    static bool giftWaiting(const DailyGiftData& data, const eng::LocalDateTime& now);

    // Monday 0 … Sunday 6 of a date, through the day-name table.
    int weekdayIndex(const eng::LocalDateTime& date) const;
    // The date `days` after (or before) `date`.
    static eng::LocalDateTime addDays(const eng::LocalDateTime& date, int days);

  protected:
    void onHidePopup() override;

  private:
    void onGetGift(int index);
    void onVideoSuccess(int index);
    void showCells();
    bool videoPending_ = false;
};
