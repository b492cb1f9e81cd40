#pragma once
// An enemy that looses three arrows at every shot.
#include "game/fighters/Enemy.h"

class Gumbor : public Enemy {
  public:
    void idle() override;
};
