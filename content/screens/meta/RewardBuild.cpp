/*
 * Builds UI objects in layers: node() makes a centred rectangle, picture() and label() put an
 * image or a text on it, and localized() and button() build on those. popupShell() and
 * prizePanel() assemble larger panels from the same pieces and return pointers to the parts a
 * screen script needs, with the panel root still inactive. Sprites are looked up by name through
 * rewardSprite() and nothing here registers them, so callers run registerRewardArt() first.
 */
#include "content/screens/meta/RewardBuild.h"

#include "content/screens/meta/RewardArt.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tweens.h"
#include "game/framework/GiftSuccessSound.h"
#include "game/framework/Localization.h"
#include "game/framework/LocalizedText.h"
#include "game/screens/CoinFlyUp.h"
#include "game/screens/RewardHelpers.h"

namespace content::rewards {

using namespace eng;

RectTransform* node(std::string name, Transform& parent, Vec2 position, Vec2 size) {
    GameObject* go = GameObject::create(std::move(name), &parent);
    auto* rt = go->addComponent<RectTransform>();
    // Both anchors sit at the parent's centre, so position is an offset from the middle and size
    // is absolute, whatever the parent measures.
    rt->setLayout({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return rt;
}

Image* picture(std::string name, Transform& parent, std::string_view sprite, Vec2 position, Vec2 size) {
    RectTransform* rt = node(std::move(name), parent, position, size);
    auto* img = rt->gameObject().addComponent<Image>();
    img->setSprite(rewardSprite(sprite));
    // Decoration must not take presses meant for what lies beneath it; button() and popupShell()
    // switch raycasts back on where presses are wanted.
    img->setRaycastTarget(false);
    return img;
}

Text* label(std::string name, Transform& parent, Vec2 position, Vec2 size, std::string text, int fontSize,
            Color color) {
    RectTransform* rt = node(std::move(name), parent, position, size);
    auto* t = rt->gameObject().addComponent<Text>();
    t->setText(std::move(text));
    t->setFontSize(fontSize);
    t->setColor(color);
    t->setAlignment(TextAnchor::MiddleCenter);
    t->setRaycastTarget(false);
    return t;
}

Text* localized(std::string name, Transform& parent, Vec2 position, Vec2 size, std::string_view key,
                int fontSize, Color color) {
    Text* t = label(std::move(name), parent, position, size, Localization::GetString(key), fontSize, color);
    // A longer translation breaks into lines instead of running past the given width.
    t->setWrap(true);
    auto* l = t->gameObject().addComponent<LocalizedText>();
    // The component keeps its own copy of the key, so the view passed in need not outlive this
    // call.
    l->key = std::string(key);
    l->_text = t;
    return t;
}

Button* button(std::string name, Transform& parent, std::string_view sprite, Vec2 position, Vec2 size,
               std::string_view key, int fontSize, std::function<void()> onClick) {
    Image* img = picture(std::move(name), parent, sprite, position, size);
    img->setRaycastTarget(true);
    auto* b = img->gameObject().addComponent<Button>();
    b->setTransition(Selectable::Transition::Scale);
    b->setPressedScale(0.95f);
    // Buttons with a badge on their left (video, coin price) keep their caption clear of it.
    const bool badge =
        sprite.find("video") != std::string_view::npos || sprite.find("yellow") != std::string_view::npos;
    // A 460 wide button with a badge moves its caption 69 to the right and narrows it to about
    // 304, so the text ends near 221, inside the right edge at 230. Without a badge the caption
    // stays centred and gets 84% of the width.
    const float shift = badge ? size.x * 0.15f : 0.f;
    if (!key.empty())
        localized("Label", img->transform(), {shift, 6}, {size.x * (badge ? 0.66f : 0.84f), size.y * 0.7f},
                  key, fontSize, Color::white())
            ->setBold(true);
    // With a null handler the button has no listener yet, and the caller wires the returned
    // pointer.
    if (onClick) b->onClick.addListener(std::move(onClick));
    return b;
}

PopupShell popupShell(std::string name, Transform& parent, std::string_view panelSprite, Vec2 size,
                      std::string_view titleKey) {
    PopupShell s;
    s.root = GameObject::create(std::move(name), &parent);
    // Switched off before any component is added, so the caller can add its script and fill the
    // fields before the pop-up first becomes active.
    s.root->setActive(false);
    auto* rt = s.root->addComponent<RectTransform>();
    // Anchors at opposite corners with zero offset and size stretch the root over its whole
    // parent, unlike the fixed rectangles of node().
    rt->setLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The backdrop takes every press behind the pop-up.
    auto* dim = s.root->addComponent<Image>();
    dim->setColor(Color(0.05f, 0.06f, 0.15f, 0.65f));
    dim->setRaycastTarget(true);
    Image* panel = picture("Box", s.root->transform(), panelSprite, {0, 0}, size);
    panel->setRaycastTarget(true);
    s.box = &panel->transform();
    // The ribbon's centre lies 10 below the panel's top edge: a panel 1100 high puts it at y =
    // 540.
    Image* ribbon = picture("Ribbon", *s.box, "ribbon", {0, size.y / 2 - 10}, {720, 150});
    localized("Title", ribbon->transform(), {0, 10}, {560, 100}, titleKey, 56, Color::white())->setBold(true);
    // Built without caption or handler; each screen attaches its own closing action through
    // s.close.
    s.close =
        button("Close", *s.box, "close", {size.x / 2 - 40, size.y / 2 - 40}, {110, 110}, "", 0, nullptr);
    return s;
}

PrizePanel prizePanel(Transform& parent) {
    PrizePanel p;
    // The cover has a fixed size instead of stretching, so it reaches past a smaller parent such
    // as the 900 × 1000 reward pop-up.
    RectTransform* cover = node("GiftSuccess", parent, {0, 0}, {1080, 1920});
    p.root = &cover->gameObject();
    auto* dim = p.root->addComponent<Image>();
    dim->setColor(Color(0, 0, 0, 0.45f));
    dim->setRaycastTarget(true);
    Image* shine = picture("Shine", cover->transform(), "shine", {0, 40}, {600, 600});
    // Turns slowly behind the prize, also while the game stands still.
    Tweens::localRotateTo(shine->transform(), -360.f, 8.f).setLoops(-1).setUnscaled();
    Image* box = picture("Panel", cover->transform(), "panel_result", {0, 0}, {640, 560});
    localized("Title", box->transform(), {0, 190}, {560, 90}, "common_congrats", 54, Color::hex(0xC2410C))
        ->setBold(true);
    p.picture = picture("Img", box->transform(), "coin", {0, 40}, {170, 170});
    p.text = label("Txt", box->transform(), {0, -90}, {400, 90}, "", 64);
    p.text->setBold(true);
    GameObject* root = p.root;
    // The handler holds a Ref and tests it on each click instead of keeping the raw pointer.
    Ref<GameObject> self(root);
    button("Ok", box->transform(), "btn_green", {0, -210}, {360, 126}, "common_ok", 50, [self] {
        reward::playClick();
        if (GameObject* g = self.get()) g->setActive(false);
    });
    // The jingle plays each time the panel is shown.
    p.root->setActive(false);
    auto* source = p.root->addComponent<AudioSource>();
    source->setClip(Resources::loadAudioClip("Sounds/gift"));
    p.root->addComponent<GiftSuccessSound>()->audioSource = source;
    auto* fly = p.root->addComponent<CoinFlyUp>();
    fly->prizePicture = p.picture;
    fly->spr_coin = rewardSprite("coin");
    for (int i = 0; i < 6; ++i) {
        // The coins wait hidden at the point where the prize picture is, since the panel is
        // centred on the cover. Being created after the panel, they draw in front of it.
        Image* coin = picture("FlyCoin" + std::to_string(i), cover->transform(), "coin", {0, 40}, {80, 80});
        coin->gameObject().setActive(false);
        fly->coins.emplace_back(&coin->transform());
    }
    p.root->setActive(false);
    return p;
}

}  // namespace content::rewards
