/*
 * Shared building blocks for the shop's screens: each helper creates or extends one UI object,
 * adds its component and returns it, so that a caller can go on adjusting it. button and coinFlyUp
 * are built on image, which picks the sprite by name. coinFlyUp prepares a hidden set of coins for
 * the CoinFlyUp component to move.
 */
#include "content/screens/meta/ShopUi.h"

#include "content/screens/meta/ShopArt.h"
#include "content/services/ui/ServicesUiArt.h"
#include "content/services/ui/UiBuild.h"
#include "content/sound/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/framework/Localization.h"
#include "game/framework/LocalizedText.h"
#include "game/screens/CoinFlyUp.h"

namespace content::shopui {

using namespace eng;

std::string text(std::string_view key, std::string_view fallback) {
    return Localization::GetStringOr(key, fallback);
}

// Adds to the label's object and returns the same label, so calls can be nested. The text shown at
// first is the one the caller has already set, which should come from the same key.
Text* keyed(Text* t, std::string_view key) {
    auto* l = t->gameObject().addComponent<LocalizedText>();
    l->key = std::string(key);
    l->_text = t;
    return t;
}

Image* image(RectTransform& rt, std::string_view sprite, bool raycast) {
    auto* img = rt.gameObject().addComponent<Image>();
    // The close cross is the one the other pop-ups use.
    img->setSprite(sprite == "close" ? servicesUiSprite(sprite) : shopUiSprite(sprite));
    img->setRaycastTarget(raycast);
    return img;
}

Button* button(std::string name, Transform& parent, std::string_view sprite, Vec2 pos, Vec2 size,
               std::function<void()> onClick) {
    RectTransform* rt = ui::centred(std::move(name), parent, pos, size);
    // The picture must take raycasts here, or the button would have nothing to be tapped on.
    image(*rt, sprite, true);
    auto* b = rt->gameObject().addComponent<Button>();
    // An empty function is skipped, so a button may be built without a handler.
    if (onClick) b->onClick.addListener(std::move(onClick));
    return b;
}

Text* label(std::string name, Transform& parent, Vec2 pos, Vec2 size, std::string s, int fontSize, Color c,
            TextAnchor align) {
    RectTransform* rt = ui::centred(std::move(name), parent, pos, size);
    return ui::label(rt->gameObject(), std::move(s), fontSize, c, align);
}

// All the parts are made once and start inactive, six coins and the price mark, so a flight needs
// no new objects. The root gets the component and its audio source.
CoinFlyUp* coinFlyUp(GameObject& root) {
    auto* fly = root.addComponent<CoinFlyUp>();
    fly->spr_coin = shopUiSprite("coin");
    for (int i = 0; i < 6; ++i) {
        RectTransform* coin = ui::centred("FlyCoin" + std::to_string(i), root.transform(), {0, 0}, {80, 80});
        image(*coin, "coin");
        coin->gameObject().setActive(false);
        fly->coins.emplace_back(&coin->transform());
    }
    Text* mark = label("SpendMark", root.transform(), {0, 0}, {260, 80}, "", 52, Color::hex(0xE5484D));
    mark->setBold(true);
    mark->gameObject().setActive(false);
    fly->spendText = mark;
    fly->audioSource = root.addComponent<AudioSource>();
    fly->clip = Resources::loadAudioClip(soundPath("coin"));
    return fly;
}

}  // namespace content::shopui
