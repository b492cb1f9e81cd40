#pragma once
// Opens the trial-skin and starter-pack panels when the match or the HUD asks for them.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/framework/IClientEventListener.h"

namespace eng {
class GameObject;
}

class MyUIManager : public eng::Behaviour, public IClientEventListener {
  public:
    eng::Ref<eng::GameObject> ObjStarterPackagePanel;
    eng::Ref<eng::GameObject> ObjTrySkinPanel;

    void start() override;
    void onDestroy() override;
    void OnClientEventHandler(ClientEventType type, ClientEventParams param) override;

  private:
    bool registered_ = false;
};
