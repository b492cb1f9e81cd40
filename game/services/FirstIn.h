#pragma once
// The start-up scene's controller: wires the channel SDK's start-up answers, asks for login and a
// splash once per process, loads the string table, starts the ad countdown and loads "GamePlay"
// (after 2 s on the first entry of the process, at once on later ones). A banner is asked for 5 s
// after it woke unless StopShowBanner arrives first. On the first entry it survives into the game
// scene, so that banner still comes there.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/framework/IClientEventListener.h"

class FirstIn final : public eng::Behaviour, public IClientEventListener {
  public:
    static constexpr std::string_view kGameScene = "GamePlay";
    static constexpr float kFirstEntryWait = 2.0f;
    static constexpr float kBannerDelay = 5.0f;

    eng::Ref<eng::GameObject> ObjTip;
    eng::CoroutineHandle cor;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void OnClientEventHandler(ClientEventType type, ClientEventParams param) override;

  private:
    eng::Coroutine loadGame();
    eng::Coroutine delayedBanner();

    bool registered_ = false;
    bool sequencesStarted_ = false;
};
