/*
 * Turns a calendar day's state into the set of buttons and marks the cell shows. DailyGift decides
 * the state and calls onShow at every change; the cell itself changes no gift data.
 */
#include "game/screens/CellDailyGift.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/screens/RewardHelpers.h"

namespace {
void show(const eng::Ref<eng::Button>& b, bool on) {
    if (eng::Button* button = b.get()) button->gameObject().setActive(on);
}
void show(const eng::Ref<eng::GameObject>& g, bool on) {
    if (eng::GameObject* go = g.get()) go->setActive(on);
}
}  // namespace

void CellDailyGift::onShow(TypeOfDaily state) {
    shown_ = state;
    // Everything a state may alter is reset before the switch, so a cell can go from any state to
    // any other. Without this reset, the claim button greyed by Wait would stay greyed once the
    // day becomes Get.
    reward::setPressable(btnClaim.get(), true);
    show(btnClaim, true);
    show(btnDone, false);
    show(btnWatchVideo, false);
    show(highLight, false);
    switch (state) {
        case TypeOfDaily::Wait:
            show(imgDone, false);
            reward::setPressable(btnClaim.get(), false);
            break;
        case TypeOfDaily::Get:
            show(imgDone, false);
            show(highLight, true);
            break;
        case TypeOfDaily::Done:
            show(imgDone, true);
            show(btnClaim, false);
            show(btnDone, true);
            break;
        case TypeOfDaily::Miss:
            show(imgDone, false);
            show(btnClaim, false);
            show(btnWatchVideo, true);
            break;
    }
}
