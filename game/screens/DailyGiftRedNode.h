#pragma once
// The red dot on the daily-gift button: shown while today's gift waits. It looks again each time its
// object is shown, and the calendar takes it as its own dot once it is built, so a claim hides it at once.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}
class DataHolder;

class DailyGiftRedNode : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> redNode;
    eng::Ref<DataHolder> dataHolder;

    void onEnable() override;
    void refresh();
};
