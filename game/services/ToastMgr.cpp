/*
 * Puts one line of text on screen for a short time and fades it out. A request is queued to the
 * main thread, where display sets the text, turns the panel on and zeroes the timer that update
 * then counts up until it hides the panel. awake has to run before a toast can appear, because it
 * supplies the panel and text that display returns early without.
 */
#include "game/services/ToastMgr.h"

#include "engine/core/FindObject.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kBannerWidth = 900, kBannerHeight = 150;

eng::SpritePtr bannerSprite() {
    using P = eng::VectorArt::Palette;
    // A function-local static, so the art is drawn on the first call and later calls share it.
    static const eng::SpritePtr sprite = eng::VectorArt::makeSprite(
        "toast", {kBannerWidth / 100, kBannerHeight / 100},
        [](eng::VectorArt& a) {
            a.roundedRect(6, 6, kBannerWidth - 12, kBannerHeight - 12, 40)
                .fill(eng::Color(P::outline().r, P::outline().g, P::outline().b, 0.88f))
                .outline(P::white(), 6);
        },
        {0.5f, 0.5f}, kBannerWidth, kBannerHeight);
    return sprite;
}

}  // namespace

void ToastMgr::Show(std::string mess, std::function<void()> /*callBack*/) {
    eng::MainThreadDispatcher::enqueue(
        [mess = std::move(mess)]() mutable { Instance().display(std::move(mess)); });
}

ToastMgr* ToastMgr::Find() {
    // A hit is cached in instance, so the search runs only until one is found.
    if (instance) return instance.get();
    ToastMgr* found = eng::findObjectOfType<ToastMgr>(true);
    if (found) instance = found;
    return found;
}

bool ToastMgr::isShowing() const {
    return panel && panel->activeSelf();
}

std::string_view ToastMgr::shownText() const {
    return toastText ? std::string_view(toastText->text()) : std::string_view();
}

void ToastMgr::awake() {
    if (!CheckInstance()) return;
    if (!gameObject().transform().parent()) eng::GameObject::dontDestroyOnLoad(&gameObject());
    // Panel and text that are already set are kept; if either is missing, both are built.
    if (!panel || !toastText) buildBanner();
    if (panel) {
        fade_ = panel->getComponent<eng::CanvasGroup>();
        panel->setActive(false);
    }
}

void ToastMgr::buildBanner() {
    using namespace eng;
    if (!gameObject().getComponent<Canvas>())
        gameObject().addComponent<Canvas>()->setSortingOrder(kSortingOrder);
    GameObject* banner = GameObject::create("Panel", &gameObject().transform());
    auto* rt = banner->addComponent<RectTransform>();
    rt->setLayout({0.5f, 0.28f}, {0.5f, 0.28f}, {0, 0}, {kBannerWidth, kBannerHeight});
    auto* image = banner->addComponent<Image>();
    image->setSprite(bannerSprite());
    image->setRaycastTarget(false);  // a toast never takes a press meant for the screen below
    auto* group = banner->addComponent<CanvasGroup>();
    group->setBlocksRaycasts(false);
    GameObject* label = GameObject::create("Text", &banner->transform());
    auto* labelRect = label->addComponent<RectTransform>();
    // Anchored to the banner's full area less 60 by 20, so the text gets 840 by 130.
    labelRect->setLayout({0, 0}, {1, 1}, {0, 0}, {-60, -20});
    auto* text = label->addComponent<Text>();
    text->setFontSize(48);
    text->setColor(VectorArt::Palette::white());
    text->setRaycastTarget(false);
    panel = banner;
    toastText = text;
}

void ToastMgr::display(std::string mess) {
    if (!panel || !toastText) return;
    toastText->setText(std::move(mess));
    panel->setActive(true);
    shownFor_ = 0;
    // A toast that replaces one in mid-fade would otherwise start partly transparent.
    if (fade_) fade_->setAlpha(1);
}

void ToastMgr::update() {
    if (!isShowing()) return;
    shownFor_ += eng::Time::unscaledDeltaTime();
    if (shownFor_ >= kShowSeconds) {
        panel->setActive(false);
        return;
    }
    const float left = kShowSeconds - shownFor_;
    // With 0.1 s left of the 0.25 s fade the alpha is 0.4; left is above 0 here because of the
    // return above.
    if (fade_ && left < kFadeSeconds) fade_->setAlpha(left / kFadeSeconds);
}
