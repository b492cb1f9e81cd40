#pragma once
// Closing it reports a finished rewarded video, once per showing.
#include "game/services/UiCanvas_Placeholder.h"

class UiCanvas_RewardVideo final : public UiCanvas_Placeholder {
  public:
    UiCanvas_RewardVideo() : UiCanvas_Placeholder(ClientEventType::OpenRewardVideo, std::nullopt, true) {}

  protected:
    void onClosed() override;
};
