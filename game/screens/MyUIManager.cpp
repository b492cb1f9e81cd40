/*
 * Turns two client events into panel openings: each event activates its own panel object, and an
 * empty panel reference is ignored. It listens from start until it is destroyed.
 */
#include "game/screens/MyUIManager.h"

#include "engine/core/GameObject.h"
#include "game/framework/EventManager.h"

void MyUIManager::start() {
    EventManager& bus = EventManager::Instance();
    bus.RegisterClientEventListener(ClientEventType::ShowStarterPackagePanel, this);
    bus.RegisterClientEventListener(ClientEventType::ShowSkinPanel, this);
    registered_ = true;
}

void MyUIManager::onDestroy() {
    // Covers a component destroyed before its start, which has no listeners to remove.
    if (!registered_) return;
    EventManager& bus = EventManager::Instance();
    bus.UnRegisterClientEventListener(ClientEventType::ShowStarterPackagePanel, this);
    bus.UnRegisterClientEventListener(ClientEventType::ShowSkinPanel, this);
}

void MyUIManager::OnClientEventHandler(ClientEventType type, ClientEventParams) {
    eng::GameObject* panel = nullptr;
    if (type == ClientEventType::ShowSkinPanel)
        panel = ObjTrySkinPanel.get();
    else if (type == ClientEventType::ShowStarterPackagePanel)
        panel = ObjStarterPackagePanel.get();
    if (panel) panel->setActive(true);
}
