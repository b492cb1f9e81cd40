#pragma once
// The offer inside the lucky-reward needle: its decline button appears only after 3 s, so the video
// offer is seen first.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/coroutine/Coroutine.h"

namespace eng {
class GameObject;
}

class MyUpgradeReward : public eng::Behaviour {
  public:
    static constexpr float kDeclineDelay = 3.f;

    eng::Ref<eng::GameObject> ObjBtnNo;

    void onEnable() override;
    void onDisable() override;

  private:
    eng::CoroutineHandle reveal_;
};
