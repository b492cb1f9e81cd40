#pragma once
// The starter-pack panel; the purchase flow hides its claim button and the panel.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/framework/IClientEventListener.h"

namespace eng {
class GameObject;
}
class Purchaser;

class MyStarterPackagePanel : public eng::Behaviour, public IClientEventListener {
  public:
    eng::Ref<eng::GameObject> ObjClaimBtn;
    eng::Ref<eng::GameObject> ObjAd;
    eng::Ref<Purchaser> purchaser;  // grants the pack (free the first time, by video after)

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void OnClientEventHandler(ClientEventType type, ClientEventParams param) override;
    // The claim button: buys the pack through the purchase flow.
    void btn_claim();

  private:
    bool registered_ = false;
};
