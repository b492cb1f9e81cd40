#pragma once
// Keeps its object at local (0, 0, 0): pins parts of the camera rig against drift.
#include "engine/core/Behaviour.h"

class FixPos : public eng::Behaviour {
  public:
    void lateUpdate() override;
};
