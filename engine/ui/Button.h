#pragma once
// A click is a press and a release on the same button; a gesture that starts on the button and is
// released elsewhere is the button's but clicks nothing.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Button final : public Selectable {
  public:
    UiEvent<> onClick;

    // What a click does, for code that presses the button itself (keys, tests).
    void click();

    void onPointerClick(const PointerEventData& e) override;
};

}  // namespace eng
