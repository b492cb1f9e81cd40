/*
 * Hooks the button on its own object to a handler that activates the pause panel.
 */
#include "game/screens/MyBtnPause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

void MyBtnPause::start() {
    eng::Button* button = getComponent<eng::Button>();
    if (!button) {
        QC_LOG_ERROR("MyBtnPause on '{}' has no button; the pause panel cannot be opened",
                     gameObject().name());
        return;
    }
    // The listener keeps a reference that it checks on each click, not a raw this, so a click
    // after this component is gone does nothing.
    eng::Ref<MyBtnPause> self = this;
    button->onClick.addListener([self] {
        if (MyBtnPause* p = self.get()) p->onClick();
    });
}

void MyBtnPause::onClick() {
    if (eng::GameObject* panel = ObjPausePanel.get()) panel->setActive(true);
}
