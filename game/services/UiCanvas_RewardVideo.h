#pragma once
// Closing it reports a finished rewarded video, once per showing. A canvas that goes away while it
// shows (a scene load takes it) reports the video as not watched, so the reward flow still ends and
// the game does not stay frozen.
#include "game/services/UiCanvas_Placeholder.h"

class UiCanvas_RewardVideo final : public UiCanvas_Placeholder {
  public:
    UiCanvas_RewardVideo() : UiCanvas_Placeholder(ClientEventType::OpenRewardVideo, std::nullopt, true) {}

    void onDestroy() override;

  protected:
    void onClosed() override;
};
