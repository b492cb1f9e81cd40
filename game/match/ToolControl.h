#pragma once
// One power-up button's display: the stock badge while the player holds some, otherwise the price
// (100 coins) or, when the player cannot pay it, the video badge. Presses are bound to the match
// controller, which decides the payment.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/framework/IClientEventListener.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class ToolControl : public eng::Behaviour, public IClientEventListener {
  public:
    static constexpr int kPrice = 100;  // coins per use; below it the button offers a video

    eng::Ref<eng::Text> txtNum;  // its parent object is the stock badge
    eng::Ref<eng::GameObject> valueObj;
    eng::Ref<eng::GameObject> ObjCoin;
    eng::Ref<eng::GameObject> ObjAd;

    void awake() override;
    void onDestroy() override;
    void OnClientEventHandler(ClientEventType type, ClientEventParams param) override;

    void onShow(int num);
    void ShowCoin(int totalCoin);
};
