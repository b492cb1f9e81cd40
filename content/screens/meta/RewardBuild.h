#pragma once
// Builders shared by the reward screens: pictures, labels filled from the string table, raised
// buttons with their click, the pop-up shell (dim backdrop, panel, ribbon title, close button) and the
// prize panel.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::rewards {

eng::RectTransform* node(std::string name, eng::Transform& parent, eng::Vec2 position, eng::Vec2 size);
eng::Image* picture(std::string name, eng::Transform& parent, std::string_view sprite, eng::Vec2 position,
                    eng::Vec2 size);
// A label showing `text` as it is.
eng::Text* label(std::string name, eng::Transform& parent, eng::Vec2 position, eng::Vec2 size,
                 std::string text, int fontSize, eng::Color color = eng::Color::hex(0x1B1F3B));
// A label filled from the string table by `key` (and again when the language changes).
eng::Text* localized(std::string name, eng::Transform& parent, eng::Vec2 position, eng::Vec2 size,
                     std::string_view key, int fontSize, eng::Color color = eng::Color::hex(0x1B1F3B));
// A raised button that presses down; `key` names its caption (none when empty).
eng::Button* button(std::string name, eng::Transform& parent, std::string_view sprite, eng::Vec2 position,
                    eng::Vec2 size, std::string_view key, int fontSize, std::function<void()> onClick);

struct PopupShell {
    eng::GameObject* root = nullptr;  // left inactive until every component is wired
    eng::Transform* box = nullptr;    // the panel that scales on open
    eng::Button* close = nullptr;
};
PopupShell popupShell(std::string name, eng::Transform& parent, std::string_view panelSprite, eng::Vec2 size,
                      std::string_view titleKey);

struct PrizePanel {
    eng::GameObject* root = nullptr;  // hidden; its OK button hides it again
    eng::Image* picture = nullptr;
    eng::Text* text = nullptr;
};
PrizePanel prizePanel(eng::Transform& parent);

}  // namespace content::rewards
