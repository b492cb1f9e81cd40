#pragma once
// Keeps its object through scene changes when it wakes in the first scene of the process.
#include "engine/core/Behaviour.h"

class KeepAcrossScenes final : public eng::Behaviour {
  public:
    void awake() override;
};
