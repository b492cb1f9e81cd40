#pragma once
// Turns its object about its own z axis at a steady rate.
#include "engine/core/Behaviour.h"

class MyRotate : public eng::Behaviour {
  public:
    float Speed = 20.f;  // degrees per second

    void update() override;
};
