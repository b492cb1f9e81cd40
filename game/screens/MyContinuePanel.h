#pragma once
// The continue offer's ads; its count-down and buttons belong to the HUD controller.
#include "engine/core/Behaviour.h"

class MyContinuePanel : public eng::Behaviour {
  public:
    void onEnable() override;
};
