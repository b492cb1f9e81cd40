/*
 * Builds the overlay canvases that stand in for ads and settings, plus the toast object. Each
 * canvas gets a root at a shared sorting order, a panel, a picture with texts and buttons, and
 * finally the service component that runs it. The public functions register the art first, because
 * pictures are looked up by path while the canvases are built, and then hold a build scope so that
 * the components wake with their children in place. A canvas whose component already exists is
 * skipped.
 */
#include "content/services/ui/AdPlaceholderCanvases.h"

#include <string>

#include "content/services/ui/ServicesUiArt.h"
#include "content/services/ui/UiBuild.h"
#include "engine/core/FindObject.h"
#include "engine/core/GameObject.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/services/ToastMgr.h"
#include "game/services/UiCanvas_Banner.h"
#include "game/services/UiCanvas_BigNative.h"
#include "game/services/UiCanvas_Inters.h"
#include "game/services/UiCanvas_RewardVideo.h"
#include "game/services/UiCanvas_Setting.h"

namespace content {

using namespace eng;
using namespace content::ui;
using P = VectorArt::Palette;

namespace {

// Mostly opaque, so the game stays faintly visible behind a full-screen overlay.
const Color kDim{0.06f, 0.07f, 0.16f, 0.62f};
const Color kMuted = VectorArt::shade(P::outline(), 0.4f);

// Common root of the five overlays. They share one sorting order, so nothing here ranks one
// overlay above another.
GameObject* canvasRoot(std::string_view name) {
    GameObject* root = GameObject::create(std::string(name));
    root->addComponent<Canvas>()->setSortingOrder(kPlaceholderSortingOrder);
    root->addComponent<CanvasGroup>();
    return root;
}

// The full-screen backdrop that stops presses reaching the game below.
RectTransform* backdrop(GameObject& root) {
    RectTransform* panel = fill("Panel", root.transform());
    // The image has a colour but no sprite, and stays a raycast target, unlike the splash and the
    // labels; that is what catches the presses.
    auto* dim = panel->gameObject().addComponent<Image>();
    dim->setColor(kDim);
    return panel;
}

// Puts the button on the top right corner of an ad of the given size, pulled in by 0.35 of its own
// size. For a 920 by 1300 ad and a 110 button the centre is at (460 - 38.5, 650 - 38.5) = (421.5,
// 611.5), so the button sticks out 55 - 38.5 = 16.5 units past both edges.
Button* closeButton(Transform& ad, Vec2 adSize, float size = 110) {
    RectTransform* rt = picture("Close", ad, "close",
                                {adSize.x / 2 - size * 0.35f, adSize.y / 2 - size * 0.35f}, {size, size});
    auto* button = rt->gameObject().addComponent<Button>();
    button->setTransition(Selectable::Transition::Scale);
    button->setPressedScale(0.95f);
    return button;
}

Text* heading(Transform& parent, std::string text, Vec2 position, int size = 64) {
    Text* t = label(centred("Title", parent, position, {760, 100})->gameObject(), std::move(text), size,
                    P::outline());
    t->setBold(true);
    return t;
}

// An "AD" corner tag, as real ad creatives carry.
void adTag(Transform& parent, Vec2 position) {
    RectTransform* tag = centred("Tag", parent, position, {90, 50});
    tag->gameObject().addComponent<Image>()->setColor(Color(0.1f, 0.12f, 0.25f, 0.55f));
    label(fill("Label", tag->transform())->gameObject(), "广告", 32, P::white());
}

void buildBanner() {
    GameObject* root = canvasRoot(kBannerCanvas);
    // A strip along the bottom edge; the game above it stays playable.
    RectTransform* panel = element("Panel", root->transform(), {0, 0}, {1, 0}, {0, 130}, {0, 260});
    // Kept in a variable because the close button is placed from the same size as the picture; the
    // two must agree or the button leaves the corner.
    const Vec2 size{1040, 200};
    RectTransform* ad = picture("AD", panel->transform(), "banner_panel", {0, 0}, size);
    Transform& a = ad->transform();
    picture("Picture", a, "ad_picture_small", {-400, 0}, {150, 150});
    label(centred("Title", a, {40, 28}, {640, 70})->gameObject(), "测试横幅广告", 48, P::outline(),
          TextAnchor::MiddleLeft)
        ->setBold(true);
    label(centred("Text", a, {40, -34}, {640, 60})->gameObject(), "广告位占位 · 点击右上角关闭", 36, kMuted,
          TextAnchor::MiddleLeft);
    adTag(a, {425, -55});
    // Smaller than the default 110, since the banner is just 200 units high.
    closeButton(a, size, 80);
    root->addComponent<UiCanvas_Banner>();
}

void buildBigNative() {
    GameObject* root = canvasRoot(kBigNativeCanvas);
    // The backdrop becomes the parent of the ad, so the ad sits in front of the dimmed area and
    // its buttons stay reachable.
    RectTransform* panel = backdrop(*root);
    const Vec2 size{920, 900};
    Transform& a = picture("AD", panel->transform(), "native_panel", {0, 0}, size)->transform();
    heading(a, "原生大图广告", {0, 360});
    picture("Picture", a, "ad_picture_wide", {0, 20}, {800, 520});
    label(centred("Text", a, {0, -330}, {800, 80})->gameObject(), "测试广告占位，关闭后继续游戏", 42, kMuted);
    adTag(a, {345, -235});
    closeButton(a, size);
    root->addComponent<UiCanvas_BigNative>();
}

void buildInters() {
    GameObject* root = canvasRoot(kIntersCanvas);
    RectTransform* panel = backdrop(*root);
    const Vec2 size{920, 1300};
    Transform& a = picture("AD", panel->transform(), "ad_panel", {0, 0}, size)->transform();
    heading(a, "插屏广告", {0, 540});
    picture("Picture", a, "ad_picture", {0, 50}, {800, 800});
    label(centred("Text", a, {0, -440}, {800, 80})->gameObject(), "测试广告占位，关闭后继续游戏", 42, kMuted);
    adTag(a, {345, -295});
    closeButton(a, size);
    root->addComponent<UiCanvas_Inters>();
}

void buildRewardVideo() {
    GameObject* root = canvasRoot(kRewardVideoCanvas);
    RectTransform* panel = backdrop(*root);
    const Vec2 size{920, 1300};
    Transform& a = picture("AD", panel->transform(), "ad_panel", {0, 0}, size)->transform();
    heading(a, "激励视频", {0, 540});
    picture("Picture", a, "ad_picture", {0, 100}, {800, 800});
    adTag(a, {345, -245});
    label(centred("Text", a, {0, -370}, {800, 70})->gameObject(), "测试视频已播放完毕", 42, kMuted);
    Button* close = closeButton(a, size);

    // The big orange button finishes the video the same way the close button does.
    RectTransform* claim = picture("Claim", a, "btn_video", {0, -510}, {560, 160});
    auto* claimButton = claim->gameObject().addComponent<Button>();
    claimButton->setTransition(Selectable::Transition::Scale);
    claimButton->setPressedScale(0.95f);
    // The label is stretched over the button, then narrowed by 120 and moved 50 to the right to
    // make room for the play badge painted at the left end. The 5 units upwards centre it on the
    // raised face, which spans 8 to 142 of the 160 units and so has its middle at 75, not 80.
    label(element("Label", claim->transform(), {0, 0}, {1, 1}, {50, 5}, {-120, 0})->gameObject(), "领取奖励",
          56, P::white())
        ->setBold(true);
    // The listener keeps a Ref rather than a raw pointer, and checks it on each press, so a close
    // button that is already gone is left alone.
    Ref<Button> closeRef(close);
    claimButton->onClick.addListener([closeRef] {
        // Going through click() runs whatever is attached to the close button, so both buttons
        // share one way out and the claim button needs no logic of its own.
        if (Button* b = closeRef.get()) b->click();
    });
    root->addComponent<UiCanvas_RewardVideo>();
}

// One settings row: its label and a toggle whose sign object marks the on state.
Button* toggleRow(Transform& parent, std::string_view name, std::string text, float y, GameObject*& sign) {
    label(centred(std::string(name) + " Label", parent, {-170, y}, {360, 90})->gameObject(), std::move(text),
          52, P::outline(), TextAnchor::MiddleLeft);
    RectTransform* toggle = picture(std::string(name), parent, "toggle_on", {220, y}, {200, 90});
    auto* button = toggle->gameObject().addComponent<Button>();
    // Placed in the right half of the toggle: 70 wide around x = 55 covers 20 to 90, inside the
    // half width of 100.
    sign = &picture("Sign", toggle->transform(), "toggle_sign", {55, 0}, {70, 70})->gameObject();
    return button;
}

void buildSetting() {
    GameObject* root = canvasRoot(kSettingCanvas);
    RectTransform* panel = backdrop(*root);
    const Vec2 size{860, 820};
    Transform& a = picture("AD", panel->transform(), "setting_panel", {0, 0}, size)->transform();
    heading(a, "设置", {0, 300});
    GameObject* soundSign = nullptr;
    GameObject* verticalSign = nullptr;
    Button* sound = toggleRow(a, "Sound", "音效", 110, soundSign);
    Button* vertical = toggleRow(a, "Vertial", "竖屏锁定", -70, verticalSign);
    label(centred("Text", a, {0, -280}, {760, 70})->gameObject(), "设置占位面板", 40, kMuted);
    Button* close = closeButton(a, size);
    // Unlike the ad components, this one is given its buttons and signs by hand. The fields are
    // set after the component is added, which relies on the caller's build scope to delay its
    // waking until they are filled.
    auto* setting = root->addComponent<UiCanvas_Setting>();
    setting->BtnClose = close;
    setting->BtnToggleSound = sound;
    setting->BtnToggleVertial = vertical;
    setting->ObjSoundSign = soundSign;
    setting->ObjVertialSign = verticalSign;
}

}  // namespace

void buildAdPlaceholderCanvases() {
    registerServicesUiArt();
    // The components wake when the build closes, once their close buttons exist.
    // A later entry of the start-up scene finds the first entry's canvases still there; a second set
    // would answer every ad event twice.
    BuildScope scope;
    // The checks are separate for each canvas, so a partial set is completed. If
    // buildRewardVideoPlaceholder ran earlier in another scene, the rewarded-video canvas is kept
    // and the other missing ones are added.
    if (!findObjectOfType<UiCanvas_Banner>(true)) buildBanner();
    if (!findObjectOfType<UiCanvas_BigNative>(true)) buildBigNative();
    if (!findObjectOfType<UiCanvas_Inters>(true)) buildInters();
    if (!findObjectOfType<UiCanvas_RewardVideo>(true)) buildRewardVideo();
    if (!findObjectOfType<UiCanvas_Setting>(true)) buildSetting();
}

// Uses the same existence check as the full set, so the two functions can be called in either
// order without making a second rewarded-video canvas.
void buildRewardVideoPlaceholder() {
    registerServicesUiArt();
    BuildScope scope;
    if (!findObjectOfType<UiCanvas_RewardVideo>(true)) buildRewardVideo();
}

// Safe to repeat: an existing toast manager ends the call at once. The new object is named after
// the manager's type name.
void buildToastBanner() {
    if (ToastMgr::HasInstance()) return;
    GameObject::create(std::string(ToastMgr::TypeName()))->addComponent<ToastMgr>();
}

}  // namespace content
