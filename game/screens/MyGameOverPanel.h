#pragma once
// The result panel's pacing: the buttons come a little after the panel (after a defeat, after the
// fail tip; after a win, when the reward pop-up closes) and the replay button's meaning is set here.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/framework/IClientEventListener.h"

namespace eng {
class GameObject;
}

class MyGameOverPanel : public eng::Behaviour, public IClientEventListener {
  public:
    static constexpr float kButtonsDelay = 3.f;

    eng::Ref<eng::GameObject> ObjBtnGroup;
    eng::Ref<eng::GameObject> ObjFailTip;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void OnClientEventHandler(ClientEventType type, ClientEventParams param) override;
};
