/*
 * Turns two bus events into a switch and lets update count frame time while it is on. The handler
 * and update share CanShow and timer.
 */
#include "game/services/GameManagerAd.h"

#include "engine/core/Time.h"
#include "game/framework/EventManager.h"
#include "game/services/SDKManager.h"

void GameManagerAd::awake() {
    EventManager& bus = EventManager::Instance();
    bus.RegisterClientEventListener(ClientEventType::StartShowInters, this);
    bus.RegisterClientEventListener(ClientEventType::EndShowInters, this);
    registered_ = true;
}

void GameManagerAd::onDestroy() {
    // registered_ keeps this from removing listeners that were not added, and HasInstance from
    // using a bus that is already gone.
    if (!registered_ || !EventManager::HasInstance()) return;
    EventManager& bus = EventManager::Instance();
    bus.UnRegisterClientEventListener(ClientEventType::StartShowInters, this);
    bus.UnRegisterClientEventListener(ClientEventType::EndShowInters, this);
    registered_ = false;
}

void GameManagerAd::OnClientEventHandler(ClientEventType type, ClientEventParams) {
    if (type == ClientEventType::StartShowInters) {
        CanShow = true;
        timer = 0;
    } else if (type == ClientEventType::EndShowInters) {
        CanShow = false;
        timer = 0;
    }
}

void GameManagerAd::update() {
    if (!CanShow) return;
    timer += eng::Time::deltaTime();
    if (timer >= kInterval) {
        // The overshoot is dropped, not carried over: reaching 45.02 restarts at 0, so the real
        // gap is 45 s plus up to a frame.
        timer = 0;
        SDKManager::Instance().ShowInters();
    }
}
