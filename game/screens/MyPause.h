#pragma once
// The pause panel: game time stands still while it is open. Restart and Menu go on to the match's
// replay and home.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
}
class GameManager;

class MyPause : public eng::Behaviour {
  public:
    static constexpr float kAutoStartDelay = 1.5f;  // real seconds

    eng::Ref<eng::Button> BtnMenu;
    eng::Ref<eng::Button> BtnContinue;
    eng::Ref<eng::Button> BtnRestart;
    eng::Ref<GameManager> gameManager;

    void start() override;
    void onEnable() override;
    void OnClickBtnMenu();
    void OnClickBtnContinue();
    void OnClickBtnRestart();
};
