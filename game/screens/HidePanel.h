#pragma once
// Hides its own object; the end of the object's closing animation (or of the fade) calls it.
#include "engine/core/Behaviour.h"

class HidePanel : public eng::Behaviour {
  public:
    void DeActive();
};
