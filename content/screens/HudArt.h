#pragma once
// The HUD's and panels' pictures in the game's style, baked once at the canvas size they are shown
// (one canvas unit of the 1080 × 1920 design is one design unit of the picture).
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace content::hud {

enum class ButtonKind { Green, Video, Coin, Blue, Grey };

// A white rounded panel with the navy outline.
eng::SpritePtr panel(eng::Vec2 size);
// A raised button face; Video carries the play badge at its left, Coin the coin icon.
eng::SpritePtr button(ButtonKind kind, eng::Vec2 size);
// A square icon by name: "coin", "pause", "hero", "spin", "gift", "trophy", "gear", "pack", "heal",
// "fire", "shield", "x3", "tick", "close", "reddot", "play", "lang".
eng::SpritePtr icon(std::string_view name, float size);
// Plain fills: the dim backdrop behind pop-ups and the fade flash.
eng::SpritePtr plain(eng::Color c);
// The slider's track, fill and knob.
eng::SpritePtr sliderTrack(eng::Vec2 size);
eng::SpritePtr sliderFill(eng::Vec2 size);
// A ribbon for panel titles.
eng::SpritePtr ribbon(eng::Vec2 size, eng::Color c);

}  // namespace content::hud
