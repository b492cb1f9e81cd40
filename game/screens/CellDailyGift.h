#pragma once
// One day of the gift calendar: its highlight, done mark and the claim, done and video buttons.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/data/DailyGiftData.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

class CellDailyGift : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> highLight;
    eng::Ref<eng::GameObject> imgDone;
    eng::Ref<eng::Button> btnClaim, btnDone, btnWatchVideo;

    void onShow(TypeOfDaily state);
    TypeOfDaily shownState() const { return shown_; }

  private:
    TypeOfDaily shown_ = TypeOfDaily::Wait;
};
