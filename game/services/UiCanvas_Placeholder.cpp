/*
 * Shows and hides a placeholder canvas on client events. awake subscribes to the bus and then
 * hides the object, so from then on show is reached through the event handler. Close is the shared
 * way down for the button and the hide event, and onDestroy takes the subscriptions back.
 */
#include "game/services/UiCanvas_Placeholder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/data/GameTool.h"
#include "game/framework/EventManager.h"

UiCanvas_Placeholder::UiCanvas_Placeholder(ClientEventType showOn, std::optional<ClientEventType> hideOn,
                                           bool logsShow)
    : showOn_(showOn), hideOn_(hideOn), logsShow_(logsShow) {}

eng::Button* UiCanvas_Placeholder::findCloseButton() {
    eng::Transform* close = transform().find(kClosePath);
    return close ? close->gameObject().getComponent<eng::Button>() : nullptr;
}

void UiCanvas_Placeholder::awake() {
    EventManager& bus = EventManager::Instance();
    bus.RegisterClientEventListener(showOn_, this);
    if (hideOn_) bus.RegisterClientEventListener(*hideOn_, this);
    registered_ = true;
    BtnClose = findCloseButton();
    if (!BtnClose) QC_LOG_ERROR("{}: no close button under {}", gameObject().name(), kClosePath);
    if (auto* group = getComponent<eng::CanvasGroup>()) group->setAlpha(1);
    // Only a canvas without a parent, woken while IsFirstIntoGame is set, is kept across scenes.
    if (GameTool::IsFirstIntoGame && !transform().parent()) eng::GameObject::dontDestroyOnLoad(&gameObject());
    gameObject().setActive(false);
}

void UiCanvas_Placeholder::onDestroy() {
    // registered_ is false if awake never ran; HasInstance is asked before Instance() so that a
    // bus already gone is left alone.
    if (!registered_ || !EventManager::HasInstance()) return;
    EventManager& bus = EventManager::Instance();
    bus.UnRegisterClientEventListener(showOn_, this);
    if (hideOn_) bus.UnRegisterClientEventListener(*hideOn_, this);
    registered_ = false;
}

bool UiCanvas_Placeholder::isShown() const {
    return gameObject().activeSelf();
}

void UiCanvas_Placeholder::OnClientEventHandler(ClientEventType type, ClientEventParams) {
    if (type == showOn_)
        show();
    else if (hideOn_ && type == *hideOn_)
        Close();
}

void UiCanvas_Placeholder::show() {
    // Already up: one showing, one close handler, one close action.
    if (isShown()) return;
    gameObject().setActive(true);
    if (logsShow_) QC_LOG_INFO("show");
    if (BtnClose) {
        // Captured in place of this; the handler does nothing if the Ref no longer yields the
        // canvas.
        eng::Ref<UiCanvas_Placeholder> self(this);
        BtnClose->onClick.addListener([self] {
            if (UiCanvas_Placeholder* canvas = self.get()) canvas->Close();
        });
    }
}

void UiCanvas_Placeholder::Close() {
    if (BtnClose) BtnClose->onClick.removeAllListeners();
    // Read before onClosed, which runs with the object still active: a show event raised from
    // there is ignored, and the canvas ends up hidden.
    const bool wasShown = isShown();
    // The action belongs to a showing: a close of a hidden canvas only makes sure it stays hidden.
    if (wasShown) onClosed();
    gameObject().setActive(false);
}
