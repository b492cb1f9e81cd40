#pragma once
// The level-end multiplier needle: it runs over ×2…×5 until the match asks it to stop (the
// StopAnimation event), and the multiplier under it becomes GameTool::RewardRate.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/framework/IClientEventListener.h"

namespace eng {
class RectTransform;
}

class CoinReward_2 : public eng::Behaviour, public IClientEventListener {
  public:
    eng::Ref<eng::RectTransform> imgSelect;
    std::array<float, 4> posX{-262, -88, 88, 262};
    std::array<int, 4> coinReward{2, 3, 4, 5};
    bool isRun = false;
    float count = 0;
    float speed = 0;
    eng::Ref<eng::RectTransform> effStar;

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;
    void OnClientEventHandler(ClientEventType type, ClientEventParams param) override;

    int getIndex() const;
    void StopAnimation();

  private:
    bool registered_ = false;
};
