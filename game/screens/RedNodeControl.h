#pragma once
// The red dot on the achievements button: shown while a step's gift waits to be claimed. It looks
// again each time its object is shown.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}
class DataHolder;

class RedNodeControl : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> redNode;
    eng::Ref<DataHolder> dataHolder;

    void onEnable() override;
    static bool giftWaiting(const DataHolder& holder);
};
