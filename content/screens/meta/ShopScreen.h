#pragma once
// The bow shop's object tree: tab buttons over the bow list (info panel, upgrade button, a scrolling
// grid of bow cells) and the coin tab (coin packs over the video coin bundles), wired into a
// ShopController.
#include <functional>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class CellShop;

namespace content {

// Builds the shop under `parent` (the HUD's shop group, or any canvas object), hidden; returns its
// root (the ShopController's object).
eng::GameObject* buildShopScreen(eng::Transform& parent);
// One bow cell, as the shop's template; the shop fills it with onShow.
CellShop* buildShopCell(eng::Transform& parent);
// Registers the art and the shop's builder with the HUD.
void registerShopScreen();

}  // namespace content
