#pragma once
// The hero screen's object tree: the dimmed backdrop, the panel with the three-figure carousel on
// its pedestal, the stat rows, the main button and the notification box, wired into an Upgrade.
#include <string_view>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace content {

// Figures the carousel shows, in its first order; the last is named after no hero (coming soon).
inline constexpr std::string_view kHeroFigureNames[] = {"morrik", "talvek", "coming_soon"};

// Builds the screen under `parent` (the canvas), hidden; returns its root (the Upgrade's object).
eng::GameObject* buildHeroScreen(eng::Transform& parent);
// Registers the art and the screen's builder with the HUD.
void registerHeroScreen();

}  // namespace content
