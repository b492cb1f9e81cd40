#pragma once
// The HUD's pause button: opens the pause panel.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

class MyBtnPause : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> ObjPausePanel;

    void start() override;
    void onClick();
};
