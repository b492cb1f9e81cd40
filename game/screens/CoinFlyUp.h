#pragma once
// Coins that fly from a prize panel up to the HUD's coin counter when the panel shows a coin prize.
// The coins are made once with the panel and only shown and moved here.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace eng {
class Image;
class Transform;
}  // namespace eng

class CoinFlyUp : public eng::Behaviour {
  public:
    static constexpr float kFlightSeconds = 0.6f;
    static constexpr float kStagger = 0.07f;

    std::vector<eng::Ref<eng::Transform>> coins;  // hidden until a flight
    eng::Ref<eng::Image> prizePicture;            // only a coin prize flies
    eng::SpritePtr spr_coin;

    void onEnable() override;
};
