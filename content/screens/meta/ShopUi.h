#pragma once
// Small builders the hero screen and the bow shop share: their pictures come from the shop's art
// (the close cross from the other pop-ups'), their texts from the table with a built-in fallback.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace eng {
class Button;
class Image;
class RectTransform;
class GameObject;
class Transform;
}  // namespace eng
class CoinFlyUp;

namespace content::shopui {

// The key's text in the current language, or `fallback` when the table has none.
std::string text(std::string_view key, std::string_view fallback);
// Keeps a label of the table in the current language when the player switches it.
eng::Text* keyed(eng::Text* t, std::string_view key);
eng::Image* image(eng::RectTransform& rt, std::string_view sprite, bool raycast = false);
eng::Button* button(std::string name, eng::Transform& parent, std::string_view sprite, eng::Vec2 pos,
                    eng::Vec2 size, std::function<void()> onClick);
eng::Text* label(std::string name, eng::Transform& parent, eng::Vec2 pos, eng::Vec2 size, std::string s,
                 int fontSize, eng::Color c, eng::TextAnchor align = eng::TextAnchor::MiddleCenter);

// The coins that fly between the screen and the HUD's coin counter, drawn over everything on
// `root`, with the "-price" mark and the coin sound.
CoinFlyUp* coinFlyUp(eng::GameObject& root);

}  // namespace content::shopui
