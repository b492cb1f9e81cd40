/*
 * Switches a power-up button between its stock count and its price. onShow chooses between the two
 * from the stock, and ShowCoin separately chooses the coin or the video object from the coin
 * total, so a change in either number needs its own call.
 */
#include "game/match/ToolControl.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/framework/EventManager.h"

void ToolControl::awake() {
    EventManager::Instance().RegisterClientEventListener(ClientEventType::RefeshProp, this);
}

void ToolControl::onDestroy() {
    if (EventManager::HasInstance())
        EventManager::Instance().UnRegisterClientEventListener(ClientEventType::RefeshProp, this);
}

// Listening keeps the button on the refresh list; the match controller already redrew it.
void ToolControl::OnClientEventHandler(ClientEventType, ClientEventParams) {}

void ToolControl::onShow(int num) {
    eng::Text* txt = txtNum.get();
    eng::Transform* badge = txt ? txt->transform().parent() : nullptr;
    // At zero or below, the price object replaces the badge and the number is cleared.
    if (badge) badge->gameObject().setActive(num > 0);
    if (eng::GameObject* v = valueObj.get()) v->setActive(num <= 0);
    if (txt) txt->setText(num > 0 ? std::to_string(num) : std::string());
}

void ToolControl::ShowCoin(int totalCoin) {
    const bool canPay = totalCoin >= kPrice;
    if (eng::GameObject* c = ObjCoin.get()) c->setActive(canPay);
    if (eng::GameObject* a = ObjAd.get()) a->setActive(!canPay);
}
