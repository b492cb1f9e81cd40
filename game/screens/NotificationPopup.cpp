/*
 * Shows one message box at a time, reachable through the static ins that awake sets. A show
 * replaces the text and the OK handlers, then activates the box; OK closes it and runs the
 * optional action.
 */
#include "game/screens/NotificationPopup.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/Localization.h"
#include "game/framework/SoundManager.h"

void NotificationPopup::awake() {
    if (eng::GameObject* box = parrent.get()) box->setActive(false);
    ins = this;
    animator = getComponent<eng::Animator>();
}

void NotificationPopup::onShow(const std::string& content) {
    onShow(content, {});
}

void NotificationPopup::onShow(const std::string& content, std::function<void()> action) {
    if (eng::Text* t = txtContent.get()) t->setText(Localization::LineBreaks(content));
    if (eng::Button* b = btnOk.get()) {
        // Cleared first, or an earlier message's action would run again on this OK.
        b->onClick.removeAllListeners();
        eng::Ref<NotificationPopup> self = this;
        b->onClick.addListener([self] {
            if (NotificationPopup* p = self.get()) p->btnOnClose();
        });
        if (action) b->onClick.addListener(std::move(action));
    }
    if (eng::GameObject* box = parrent.get()) box->setActive(true);
    // The animation is optional: without the animator or the state, the box simply appears.
    if (eng::Animator* a = animator.get(); a && a->hasState("notificationOpen")) a->play("notificationOpen");
}

void NotificationPopup::btnOnClose() {
    if (eng::Animator* a = animator.get(); a && a->hasState("notificationClose"))
        a->play("notificationClose");
    if (eng::GameObject* box = parrent.get()) box->setActive(false);
    if (SoundManager* sound = SoundManager::ins.get()) sound->play_audioClick();
}
