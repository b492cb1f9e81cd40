#pragma once
// Gives a pooled hit effect back to the pool `timeLife` seconds after each activation.
#include "game/data/E_Behaviour.h"

class ObjTimeLife : public E_Behaviour {
  public:
    float timeLife = 0.5f;

    void onEnable() override;
};
