#pragma once
// Small builders for the service screens' UI, in canvas units.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::ui {

eng::RectTransform* element(std::string name, eng::Transform& parent, eng::Vec2 anchorMin,
                            eng::Vec2 anchorMax, eng::Vec2 position, eng::Vec2 size);
// Centred on the parent's centre.
eng::RectTransform* centred(std::string name, eng::Transform& parent, eng::Vec2 position, eng::Vec2 size);
// Covers the parent.
eng::RectTransform* fill(std::string name, eng::Transform& parent);
// An image of a registered services picture.
eng::RectTransform* picture(std::string name, eng::Transform& parent, std::string_view sprite,
                            eng::Vec2 position, eng::Vec2 size);
eng::Text* label(eng::GameObject& go, std::string text, int size, eng::Color color,
                 eng::TextAnchor align = eng::TextAnchor::MiddleCenter);

}  // namespace content::ui
