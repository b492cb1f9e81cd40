#pragma once
// Paces interstitials during a match: every 45 s of game time while the match runs it asks the
// facade for one. The match start and the pause panel's continue/restart turn it on; winning, losing,
// pausing and leaving turn it off. Each switch restarts the count from 0, and time scale 0 (pause, a
// video) does not advance it.
#include "engine/core/Behaviour.h"
#include "game/framework/IClientEventListener.h"

class GameManagerAd final : public eng::Behaviour, public IClientEventListener {
  public:
    static constexpr float kInterval = 45.0f;

    float timer = 0;
    bool CanShow = false;

    void awake() override;
    void update() override;
    void onDestroy() override;
    void OnClientEventHandler(ClientEventType type, ClientEventParams param) override;

  private:
    bool registered_ = false;
};
