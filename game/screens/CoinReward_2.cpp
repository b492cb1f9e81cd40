/*
 * Steps a needle through four fixed positions, frame by frame, and turns the position it stops on
 * into GameTool::RewardRate. onEnable starts a run, update moves the needle, and the StopAnimation
 * event ends the run. After a stop, only enabling the object again restarts it.
 */
#include "game/screens/CoinReward_2.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameTool.h"
#include "game/framework/EventManager.h"
#include "game/framework/GlobalObject.h"

void CoinReward_2::awake() {
    GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::StopAnimation, this);
    registered_ = true;
}

void CoinReward_2::onDestroy() {
    if (registered_)
        GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(ClientEventType::StopAnimation,
                                                                             this);
    registered_ = false;
}

void CoinReward_2::OnClientEventHandler(ClientEventType type, ClientEventParams) {
    if (type == ClientEventType::StopAnimation) StopAnimation();
}

void CoinReward_2::onEnable() {
    if (eng::RectTransform* star = effStar.get()) star->gameObject().setActive(false);
    count = 0;
    if (eng::RectTransform* needle = imgSelect.get())
        needle->setAnchoredPosition({posX[0], needle->anchoredPosition().y});
    // Slots per second, drawn anew for each run: at 12 a full sweep of the four takes a third of a
    // second.
    speed = eng::Random::range(12.f, 22.f);
    isRun = true;
}

void CoinReward_2::update() {
    if (!isRun) return;
    // Wraps before count is used as an index, as the addition below can carry it to 4 or beyond.
    if (count >= 4) count = 0;
    if (eng::RectTransform* needle = imgSelect.get())
        needle->setAnchoredPosition({posX[static_cast<int>(count)], needle->anchoredPosition().y});
    count += eng::Time::deltaTime() * speed;
}

// Reads the slot from the needle, not from count, which update has already advanced for the next
// frame. A needle placed at count 2.7 stands at 88, slot 2, and pays ×4 even if count is now 3.0.
// The exact comparison relies on x having been copied from posX. No needle or no match gives slot
// 0, ×2.
int CoinReward_2::getIndex() const {
    const eng::RectTransform* needle = imgSelect.get();
    if (!needle) return 0;
    for (int i = 0; i < 4; ++i)
        if (posX[i] == needle->anchoredPosition().x) return i;
    return 0;
}

void CoinReward_2::StopAnimation() {
    isRun = false;
    if (eng::RectTransform* star = effStar.get()) {
        if (const eng::RectTransform* needle = imgSelect.get())
            star->setAnchoredPosition({needle->anchoredPosition().x, star->anchoredPosition().y});
        star->gameObject().setActive(true);
    }
    GameTool::RewardRate = coinReward[getIndex()];
}
