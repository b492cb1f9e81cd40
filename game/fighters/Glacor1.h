#pragma once
// An enemy whose every volley burns.
#include "game/fighters/Enemy.h"

class Glacor1 : public Enemy {
  public:
    void idle() override;
};
