/*
 * Links a button's click to an analytics event: awake attaches the listener, and each click looks
 * up the object's current name and sends the event found.
 */
#include "game/services/GameButtons.h"

#include <array>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/services/CustomeEventName.h"
#include "game/services/SDKManager.h"

std::string_view GameButtons::EventNameFor(std::string_view objectName) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kRules{{
        {"HomeReturn_Bt", CustomeEventName::MainUI_show},
        {"StartGame_Bt", CustomeEventName::MainUI_Start_Click},
        {"SelectLv_Bt", CustomeEventName::MainUI_GameSel_Click},
        {"TiShi_Bt", CustomeEventName::promote_Vclick},
        {"GetAnswerTip_Bt", CustomeEventName::video_promote_Vclick},
    }};
    // Matching is by substring and case-sensitive, and the array order decides when a name
    // contains two parts: "StartGame_Bt_SelectLv_Bt" gives MainUI_Start_Click.
    for (const auto& [part, event] : kRules)
        if (objectName.find(part) != std::string_view::npos) return event;
    return {};
}

void GameButtons::awake() {
    if (auto* button = getComponent<eng::Button>()) {
        // The listener holds a Ref and tests it on each click, so a click does nothing once the
        // component is gone.
        eng::Ref<GameButtons> self(this);
        button->onClick.addListener([self] {
            if (self) self->OnClick();
        });
    }
}

void GameButtons::OnClick() {
    std::string_view event = EventNameFor(gameObject().name());
    if (!event.empty()) SDKManager::Instance().UmCustomeEvent(std::string(event));
}
