#pragma once
// The in-play panel's ad request: a banner on the builds that want one during play.
#include "engine/core/Behaviour.h"

class GamePanel : public eng::Behaviour {
  public:
    void onEnable() override;
};
