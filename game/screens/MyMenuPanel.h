#pragma once
// The main menu's ad requests each time it is shown.
#include "engine/core/Behaviour.h"

class MyMenuPanel : public eng::Behaviour {
  public:
    void onEnable() override;
};
