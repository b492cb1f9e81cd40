#include "game/services/UiCanvas_Setting.h"

eng::Button* UiCanvas_Setting::findCloseButton() {
    // The settings placeholder has no behaviour of its own yet; its toggles take presses and do nothing.
    if (BtnToggleSound) BtnToggleSound->onClick.addListener([] {});
    if (BtnToggleVertial) BtnToggleVertial->onClick.addListener([] {});
    return BtnClose.get();
}
