/*
 * Assembles the in-game interface in code, with no layout data to load. The helpers at the top
 * make one element each, the builders combine them into groups and pop-ups, and buildHud runs the
 * builders under a root that stays inactive until the end. Each builder also stores the objects it
 * makes in the fields of the UIController, the GameManager or the panel's own component, which is
 * how the game logic finds them. Siblings built later lie over earlier ones, so the order of the
 * builders is part of the design. Presses reach their targets through Ref handles, which are
 * tested when the press happens.
 */
#include "content/screens/HudScene.h"

#include <functional>
#include <memory>
#include <string>

#include "content/art/DuelSprites.h"
#include "content/screens/HudArt.h"
#include "content/screens/meta/RewardScreens.h"
#include "content/sound/Sounds.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FindObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/data/GameDataSoundSettings.h"
#include "game/data/GameSetting.h"
#include "game/framework/EventManager.h"
#include "game/framework/Localization.h"
#include "game/framework/LocalizedText.h"
#include "game/framework/SoundManager.h"
#include "game/match/GameManager.h"
#include "game/match/ToolControl.h"
#include "game/screens/DailyGiftRedNode.h"
#include "game/screens/GamePanel.h"
#include "game/screens/HidePanel.h"
#include "game/screens/MyBtnPause.h"
#include "game/screens/MyContinuePanel.h"
#include "game/screens/MyGameOverPanel.h"
#include "game/screens/MyMenuPanel.h"
#include "game/screens/MyPause.h"
#include "game/screens/MyStarterPackagePanel.h"
#include "game/screens/MyTrySkin.h"
#include "game/screens/MyUIManager.h"
#include "game/screens/NotificationPopup.h"
#include "game/screens/PopupBase.h"
#include "game/screens/RateUs.h"
#include "game/screens/RedNodeControl.h"
#include "game/screens/Setting.h"
#include "game/screens/UIController.h"
#include "game/services/Purchaser.h"

namespace content {

using namespace eng;
using hud::ButtonKind;
using P = VectorArt::Palette;

namespace {

const Color kNavy = P::outline();
const Color kSoftNavy = VectorArt::shade(P::outline(), 0.3f);

// One anchor point serves as both corners, so the size is absolute and does not follow the parent;
// the position is the offset from that point, with y upwards. The coin counter's {1, 1} and {-190,
// -110} put it left of and below the top right corner.
RectTransform* element(std::string name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* go = GameObject::create(std::move(name), &parent);
    auto* rt = go->addComponent<RectTransform>();
    rt->setLayout(anchor, anchor, position, size);
    return rt;
}

RectTransform* stretch(std::string name, Transform& parent) {
    GameObject* go = GameObject::create(std::move(name), &parent);
    auto* rt = go->addComponent<RectTransform>();
    rt->stretchToParent();
    return rt;
}

// Pictures ignore presses unless asked, so decorations such as dots, icons and frames do not block
// the button under them. Button faces, boxes and backdrops pass true.
Image* image(RectTransform& rt, SpritePtr sprite, bool raycast = false) {
    auto* img = rt.gameObject().addComponent<Image>();
    img->setSprite(std::move(sprite));
    img->setRaycastTarget(raycast);
    return img;
}

Text* label(Transform& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size, int fontSize,
            Color color, bool bold = false, TextAnchor align = TextAnchor::MiddleCenter) {
    RectTransform* rt = element(std::move(name), parent, anchor, position, size);
    auto* t = rt->gameObject().addComponent<Text>();
    t->setFontSize(fontSize);
    t->setColor(color);
    t->setBold(bold);
    t->setAlignment(align);
    // A caption lies on its button's picture, which is the part that has to receive the press.
    t->setRaycastTarget(false);
    // Text lengths differ between the languages, so a long string is made smaller instead of
    // spilling out of its fixed box.
    t->setShrinkToFit(true);
    return t;
}

// A label filled from the string table, now and again whenever the language changes.
Text* localized(Transform& parent, std::string name, std::string_view key, Vec2 anchor, Vec2 position,
                Vec2 size, int fontSize, Color color, bool bold = false) {
    Text* t = label(parent, std::move(name), anchor, position, size, fontSize, color, bold);
    // The text is filled in right away, so the label is right even before the component below has
    // run.
    t->setText(Localization::LineBreaks(Localization::GetString(key)));
    auto* loc = t->gameObject().addComponent<LocalizedText>();
    loc->key = std::string(key);
    loc->_text = t;
    return t;
}

void clickSound() {
    // The manager is looked up at each press, not when the button is built, so a button works
    // whichever is created first and stays silent when there is no manager.
    if (SoundManager* sound = SoundManager::ins.get()) sound->play_audioClick();
}

// Adds the click sound ahead of the action, so the sound is started before an action that may
// close the panel. An empty action is left out, because calling an empty std::function throws;
// callers pass {} when a component is handed the button instead.
Button* makeButton(RectTransform& rt, std::function<void()> onClick, bool sound = true) {
    auto* b = rt.gameObject().addComponent<Button>();
    b->setTransition(Selectable::Transition::Scale);
    b->setPressedScale(0.95f);
    if (sound) b->onClick.addListener(clickSound);
    if (onClick) b->onClick.addListener(std::move(onClick));
    return b;
}

// A raised button with a caption from the table.
Button* textButton(Transform& parent, std::string name, ButtonKind kind, Vec2 anchor, Vec2 position,
                   Vec2 size, std::string_view key, std::function<void()> onClick, bool sound = true) {
    RectTransform* rt = element(std::move(name), parent, anchor, position, size);
    image(*rt, hud::button(kind, size), true);
    const bool badge = kind == ButtonKind::Video || kind == ButtonKind::Coin;
    // Video and coin faces carry a badge at the left, so the caption gives up 0.55 of the height
    // there and moves right by half of that. A {640, 150} video button has an inset of 82.5: the
    // caption moves by 41.25 and is 497.5 wide.
    const float inset = badge ? size.y * 0.55f : 0;
    // The 5 units upwards centre the caption on the raised face, which sits 5 above the picture's
    // middle because of the dark lip below it. The font is 0.36 of the height up to 60: 150 gives
    // 54, 180 would give 64 and gets 60.
    localized(rt->transform(), "Label", key, {0.5f, 0.5f}, {inset * 0.5f, 5},
              {size.x - 60 - inset, size.y - 40}, static_cast<int>(std::min(size.y * 0.36f, 60.f)),
              kind == ButtonKind::Coin ? kNavy : P::white(), true);
    return makeButton(*rt, std::move(onClick), sound);
}

// A round icon button with its caption below.
Button* iconButton(Transform& parent, std::string name, std::string_view iconName, Vec2 anchor, Vec2 position,
                   float size, std::string_view key, std::function<void()> onClick) {
    RectTransform* rt = element(std::move(name), parent, anchor, position, {size, size});
    image(*rt, hud::icon(iconName, size), true);
    // An empty key makes a bare icon without the caption and its pill.
    if (!key.empty()) {
        // A white pill behind the caption keeps it readable over the sky and the staircase.
        RectTransform* pill = element("CaptionBack", rt->transform(), {0.5f, 0}, {0, -28}, {230, 58});
        image(*pill, hud::panel({230, 58}));
        localized(pill->transform(), "Caption", key, {0.5f, 0.5f}, {0, 0}, {206, 50}, 36, kNavy, true);
    }
    return makeButton(*rt, std::move(onClick));
}

Button* closeButton(Transform& parent, Vec2 position, std::function<void()> onClick) {
    RectTransform* rt = element("Close", parent, {0.5f, 0.5f}, position, {110, 110});
    image(*rt, hud::icon("close", 110), true);
    // No click sound is added here; a caller that wants one plays it in its own action, as the
    // starter pack does.
    return makeButton(*rt, std::move(onClick), false);
}

// A full-screen dim backdrop that takes every press meant for the play area behind it.
GameObject* modal(std::string name, Transform& root) {
    RectTransform* rt = stretch(std::move(name), root);
    // The picture's key depends on the colour alone, so all the backdrops share one small bake
    // stretched to the screen.
    image(*rt, hud::plain(Color(0.06f, 0.08f, 0.2f, 0.55f)), true);
    return &rt->gameObject();
}

RectTransform* panelBox(Transform& parent, Vec2 position, Vec2 size) {
    RectTransform* rt = element("Box", parent, {0.5f, 0.5f}, position, size);
    image(*rt, hud::panel(size), true);
    return rt;
}

// The quick back-out scale-up a panel opens with, on real time (panels open while the game is paused).
void popOnOpen(RectTransform& box) {
    auto clip = std::make_shared<AnimationClip>("panelOpen", 0.25f);
    // The empty path means the animator's own object. The scale overshoots to 1.06 at 0.17 s and
    // ends at exactly 1, so the box is left at its design size.
    clip->scale("", {{0, {0.6f, 0.6f, 1}}, {0.17f, {1.06f, 1.06f, 1}}, {0.25f, {1, 1, 1}}});
    auto* animator = box.gameObject().addComponent<Animator>();
    animator->setUpdateMode(AnimatorUpdateMode::Unscaled);
    animator->addClip(clip);
    animator->setDefaultState("panelOpen");
}

// The ribbon's centre sits 10 units below the box's top edge: a box 900 tall gives y 440, and the
// 150-unit ribbon sticks out 65 above the edge. The text is returned, not the ribbon, so a caller
// that wants to hide the whole title has to take the text's parent.
Text* title(Transform& box, std::string_view key, Vec2 boxSize, Color ribbonColor) {
    RectTransform* rib = element("Title", box, {0.5f, 0.5f}, {0, boxSize.y / 2 - 10}, {700, 150});
    image(*rib, hud::ribbon({700, 150}, ribbonColor));
    return localized(rib->transform(), "Text", key, {0.5f, 0.5f}, {0, 4}, {520, 100}, 60, P::white(), true);
}

// Turns a target and one of its methods into a press action. The action holds a copy of the Ref
// and looks the target up at each call, so it does nothing once the target is gone.
template <class T>
std::function<void()> call(Ref<T> target, void (T::*op)()) {
    return [target, op] {
        if (T* t = target.get()) (t->*op)();
    };
}

void hide(const Ref<GameObject>& go) {
    if (GameObject* g = go.get()) g->setActive(false);
}

// A clip with a single key at time 0, which switches the object at the path on or off as soon as
// it plays.
AnimationClipPtr activeClip(std::string name, std::string path, bool on) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), 0.05f);
    clip->active(std::move(path), {{0, on}});
    return clip;
}

// The start group slides and fades as it opens and closes.
void addStartClips(Animator& animator) {
    auto close = std::make_shared<AnimationClip>("startGroupClose", 0.3f);
    // These clips change the alpha of a CanvasGroup on the animator's own object, so the group
    // must have that component; buildStartGroup adds it before calling here.
    close->canvasGroupAlpha("", {{0, 1.f}, {0.3f, 0.f}});
    auto open = std::make_shared<AnimationClip>("startGroupOpen", 0.3f);
    open->canvasGroupAlpha("", {{0, 0.f}, {0.3f, 1.f}});
    animator.addClip(close);
    animator.addClip(open);
    animator.setDefaultState("startGroupOpen");
}

// ---------------------------------------------------------------- start group

void buildStartGroup(UIController& ui, Transform& root) {
    RectTransform* group = stretch("StartGroup", root);
    GameObject& g = group->gameObject();
    g.addComponent<MyMenuPanel>();
    // Needed by the fade clips added below, and it lets one alpha value cover the whole group.
    g.addComponent<CanvasGroup>();
    auto* animator = g.addComponent<Animator>();
    animator->setUpdateMode(AnimatorUpdateMode::Unscaled);
    addStartClips(*animator);
    ui.startGroup = &g;
    Transform& t = group->transform();

    RectTransform* rib = element("Title", t, {0.5f, 1}, {0, -330}, {860, 200});
    image(*rib, hud::ribbon({860, 200}, P::orange()));
    localized(rib->transform(), "Text", "game_title", {0.5f, 0.5f}, {0, 6}, {640, 130}, 88, P::white(), true);

    Ref<UIController> u = &ui;
    // Makes a press action for a named screen. The name is kept as a view, so pass one with static
    // storage, such as the kScreen constants; a temporary string would be gone by the time of the
    // press.
    auto open = [u](std::string_view name) {
        return [u, name] {
            if (UIController* c = u.get()) c->openScreen(name);
        };
    };
    constexpr float kIcon = 150;
    // The columns step by 220. An icon reaches 75 below its centre and its caption pill 132, while
    // the next icon begins at 145, so a larger icon or pill would need a larger step.
    iconButton(t, "BtnHero", "hero", {0, 0.5f}, {130, 330}, kIcon, "start_btn_heroes",
               open(UIController::kScreenUpgrade));
    iconButton(t, "BtnSpin", "spin", {0, 0.5f}, {130, 110}, kIcon, "start_btn_spin",
               open(UIController::kScreenSpin));
    Button* daily = iconButton(t, "BtnDaily", "gift", {0, 0.5f}, {130, -110}, kIcon, "start_btn_daily",
                               open(UIController::kScreenDailyGift));
    RectTransform* dailyDot = element("RedNode", daily->transform(), {1, 1}, {-18, -18}, {46, 46});
    image(*dailyDot, hud::icon("reddot", 46));
    // The component is given the dot object itself, so it can switch the dot without touching the
    // button that carries it.
    daily->gameObject().addComponent<DailyGiftRedNode>()->redNode = &dailyDot->gameObject();
    Button* achieve = iconButton(t, "BtnAchievement", "trophy", {0, 0.5f}, {130, -330}, kIcon,
                                 "start_btn_achievements", open(UIController::kScreenAchievement));
    RectTransform* dot = element("RedNode", achieve->transform(), {1, 1}, {-18, -18}, {46, 46});
    image(*dot, hud::icon("reddot", 46));
    auto* red = achieve->gameObject().addComponent<RedNodeControl>();
    red->redNode = &dot->gameObject();

    iconButton(t, "BtnShop", "x3", {1, 0.5f}, {-130, 330}, kIcon, "start_btn_shop",
               call(u, &UIController::btn_openShop));
    iconButton(t, "BtnStarter", "pack", {1, 0.5f}, {-130, 110}, kIcon, "start_btn_starter_pack", [] {
        // The same event the home button sends, so the panel opens through its manager.
        EventManager::Instance().DispatchClientEvent(ClientEventType::ShowStarterPackagePanel);
    });
    iconButton(t, "BtnSetting", "gear", {1, 0.5f}, {-130, -110}, kIcon, "start_btn_settings",
               open(UIController::kScreenSetting));
    iconButton(t, "BtnVideoReward", "coin", {1, 0.5f}, {-130, -330}, kIcon, "start_btn_video_reward",
               open(UIController::kScreenVideoReward));

    Button* tap = textButton(t, "BtnTapToStart", ButtonKind::Green, {0.5f, 0}, {0, 330}, {600, 180},
                             "start_tap_to_start", call(u, &UIController::onClick_btnStart));
    // A gentle pulse, so the way into the match is seen.
    auto pulse = std::make_shared<AnimationClip>("tapPulse", 1.2f, true);
    // The first and last keys are equal, so the loop runs on without a jump.
    pulse->scale("", {{0, {1, 1, 1}}, {0.6f, {1.06f, 1.06f, 1}}, {1.2f, {1, 1, 1}}});
    auto* tapAnim = tap->gameObject().addComponent<Animator>();
    tapAnim->addClip(pulse);
    tapAnim->setDefaultState("tapPulse");
    tapAnim->setUpdateMode(AnimatorUpdateMode::Unscaled);
    // Built hidden; the controller gets the object in the next line, so it can show the button
    // when a start is possible.
    tap->gameObject().setActive(false);
    ui.btnTapToStart = &tap->gameObject();
}

// ---------------------------------------------------------------- top bar and in-play HUD

void buildTopBar(UIController& ui, GameManager& gm, Transform& root) {
    Ref<UIController> u = &ui;
    RectTransform* pill = element("CoinCounter", root, {1, 1}, {-190, -110}, {300, 100});
    image(*pill, hud::panel({300, 100}), true);
    // The whole pill is the button, which is why its panel takes presses while the coin picture on
    // it does not.
    makeButton(*pill, call(u, &UIController::btn_openShopCoin), false);
    RectTransform* coin = element("Icon", pill->transform(), {0, 0.5f}, {50, 0}, {90, 90});
    image(*coin, hud::icon("coin", 90));
    // The coin picture itself is handed over as the target position, so moving the counter moves
    // the target with it.
    gm.targetCoinPosition = &coin->gameObject();
    ui.txtCoin = label(pill->transform(), "Coins", {0.5f, 0.5f}, {35, 2}, {190, 80}, 52, kNavy, true);
    auto pop = std::make_shared<AnimationClip>("coinAnimEff", 0.3f);
    // The path is the name of the child made above; renaming that element would leave this clip
    // with nothing to scale.
    pop->scale("Icon", {{0, {1, 1, 1}}, {0.12f, {1.25f, 1.25f, 1}}, {0.3f, {1, 1, 1}}});
    auto* anim = pill->gameObject().addComponent<Animator>();
    // No default state is set, unlike for the panels' opening clips: this one is there to be
    // played on demand through ui.topGoldAnim.
    anim->addClip(pop);
    ui.topGoldAnim = anim;

    // The score hangs on the root, not on the in-play group, so hiding that group leaves it in
    // place.
    ui.txtScore = label(root, "Score", {0.5f, 1}, {0, -110}, {360, 120}, 96, P::white(), true);
    ui.txtScore->setText("0");
}

ToolControl* toolButton(Transform& parent, std::string name, std::string_view iconName, float x,
                        std::string_view key, std::function<void()> onClick) {
    constexpr float kSize = 170;
    Button* b =
        iconButton(parent, std::move(name), iconName, {0.5f, 0}, {x, 200}, kSize, key, std::move(onClick));
    Transform& t = b->transform();
    auto* tool = b->gameObject().addComponent<ToolControl>();
    // The stock badge (top right) and, without stock, the price: 100 coins or a video.
    RectTransform* badge = element("Stock", t, {1, 1}, {-14, -14}, {70, 70});
    image(*badge, hud::icon("reddot", 70));
    tool->txtNum = label(badge->transform(), "Num", {0.5f, 0.5f}, {0, 2}, {64, 60}, 40, P::white(), true);
    // The price holder takes the same corner as the stock badge, so the two are meant to be shown
    // in turn. They are handed to the ToolControl separately for that reason.
    RectTransform* value = element("Value", t, {1, 1}, {-20, -20}, {90, 90});
    tool->valueObj = &value->gameObject();
    RectTransform* coin = element("Coin", value->transform(), {0.5f, 0.5f}, {0, 0}, {70, 70});
    image(*coin, hud::icon("coin", 70));
    // This is text alone; changing it does not change what a use costs.
    label(coin->transform(), "Price", {0.5f, 0.5f}, {0, 0}, {70, 40}, 26, kNavy, true)->setText("100");
    tool->ObjCoin = &coin->gameObject();
    RectTransform* ad = element("Ad", value->transform(), {0.5f, 0.5f}, {0, 0}, {70, 70});
    image(*ad, hud::icon("play", 70));
    tool->ObjAd = &ad->gameObject();
    // The coin and the video mark share one spot, so one of them has to be hidden; the coin is the
    // starting state.
    ad->gameObject().setActive(false);
    return tool;
}

void buildInfoGroup(UIController& ui, GameManager& gm, Transform& root, GameObject& pausePanel) {
    RectTransform* group = stretch("InfoGroup", root);
    GameObject& g = group->gameObject();
    g.addComponent<GamePanel>();
    ui.infoGroup = &g;
    Transform& t = group->transform();

    RectTransform* pause = element("BtnPause", t, {0, 1}, {110, -110}, {130, 130});
    image(*pause, hud::icon("pause", 130), true);
    // The button itself gets just the click sound. MyBtnPause on the same object is given the
    // panel, which is why the pause panel must be built before this group.
    makeButton(*pause, {});
    pause->gameObject().addComponent<MyBtnPause>()->ObjPausePanel = &pausePanel;

    ui.txtLevel = label(t, "Level", {0.5f, 1}, {0, -215}, {520, 70}, 48, P::white(), true);
    ui.txtLevel->setText(Localization::GetString("hud_level_prefix") + "1");

    // The boss bar, shown in boss rounds only.
    RectTransform* bar = element("BossHp", t, {0.5f, 1}, {0, -300}, {700, 60});
    image(*bar, Resources::loadSprite(duelSpritePath("hp_bar_back")));
    // The order of the parts matters: the fill goes over the back, and the frame, made after it,
    // covers the fill's edges.
    RectTransform* fillRect = stretch("fill", bar->transform());
    Image* fill = image(*fillRect, Resources::loadSprite(duelSpritePath("hp_bar_fill")));
    fill->setFillAmount(1);
    image(*stretch("frame", bar->transform()), Resources::loadSprite(duelSpritePath("hp_bar_frame")));
    localized(bar->transform(), "Name", "hud_boss", {0, 0.5f}, {-80, 0}, {140, 56}, 40, P::white(), true);
    // The bar starts hidden, and the controller keeps the fill image to show the boss's health.
    bar->gameObject().setActive(false);
    ui.fillHpBoss = fill;

    Ref<GameManager> m = &gm;
    // The four tools stand 230 apart, at -345, -115, 115 and 345. That is exactly the width of a
    // caption pill, so the pills touch without overlapping; the outer ones end at 460, inside the
    // design's half width of 540.
    gm.tool_healing =
        toolButton(t, "BtnHealing", "heal", -345, "powerup_healing", call(m, &GameManager::btn_healing));
    gm.tool_FireArrow = toolButton(t, "BtnFireArrow", "fire", -115, "powerup_fire_arrow",
                                   call(m, &GameManager::btn_FireArrow));
    gm.tool_Protect = toolButton(t, "BtnProtect", "shield", 115, "powerup_shield",
                                 call(m, &GameManager::btnOnEnableProtect));
    gm.tool_X3 = toolButton(t, "BtnX3", "x3", 345, "powerup_triple_shot", call(m, &GameManager::btn_x3Arrow));

    // The aiming hint at the start of every round.
    RectTransform* help = stretch("Help", t);
    // The animator sits on the parent and its clips switch the child "Hint". On the hint itself it
    // would be turned off together with it and could not play the clip that brings it back.
    auto* helpAnim = help->gameObject().addComponent<Animator>();
    RectTransform* hint = element("Hint", help->transform(), {0.5f, 0}, {0, 470}, {760, 90});
    image(*hint, hud::panel({760, 90}));
    localized(hint->transform(), "Text", "hud_help", {0.5f, 0.5f}, {0, 0}, {720, 70}, 42, kNavy, true);
    helpAnim->addClip(activeClip("HelpOpen", "Hint", true));
    helpAnim->addClip(activeClip("HelpClose", "Hint", false));
    hint->gameObject().setActive(false);
    gm.helpGroup = helpAnim;
    // Hidden last, once its parts are stored in the controller and the manager.
    g.setActive(false);
}

// ---------------------------------------------------------------- result panel

// The panel is a column of rows over a background of its variant's height: the win carries the coin
// reward with its multiplier needle and video button, the defeat only the tip, so each variant is as
// tall as what it shows and no row can overlap another in either language.
namespace result {
constexpr float kWidth = 900;
constexpr float kTopPad = 95;  // below the title ribbon
constexpr float kBottomPad = 45;
constexpr Vec2 kScoreName{600, 64}, kScore{600, 140}, kLines{700, 150};
// Adds up to 95 + 64 + 140 + 150 = 449, the part that both variants share.
constexpr float kTop = kTopPad + kScoreName.y + kScore.y + kLines.y;
// The win's middle: the reward line, the needle strip, the video button and the granted-coins banner.
constexpr float kRewardH = 90, kStripH = 200, kVideoH = 150, kBannerH = 80;
// Comes to 540. The gaps of 5, 10 and 5 are repeated as arguments of rowAt in buildResult, so the
// two places must be changed together.
constexpr float kMiddleH = kRewardH + 5 + kStripH + 10 + kVideoH + 5 + kBannerH;
// Next level above replay and home; the defeat's tip stands where next level would be.
constexpr float kNextH = 160, kReplayH = 140, kButtonsH = kNextH + 30 + kReplayH;
// 449 + 540 + 330 + 45 = 1364.
constexpr float kWinH = kTop + kMiddleH + kButtonsH + kBottomPad;
// The same sum without the win's middle: 449 + 330 + 45 = 824.
constexpr float kLoseH = kTop + kButtonsH + kBottomPad;
// Balances the title ribbon, which rises 65 above the box. For the win the box spans 647 down to
// -717, and with the ribbon the top is at 712, so the panel looks centred.
constexpr float kCentreY = -35;
}  // namespace result

void buildResult(UIController& ui, GameManager& gm, Transform& root) {
    using namespace result;
    GameObject* panel = modal("GameResult", root);
    Transform& r = panel->transform();
    auto* pacing = panel->addComponent<MyGameOverPanel>();
    ui.gameResult = panel;
    // A bare element instead of panelBox, because each variant brings its own background. Scaling
    // this one box on opening moves the backgrounds, the titles and the rows together.
    RectTransform* box = element("Box", r, {0.5f, 0.5f}, {0, kCentreY}, {kWidth, kWinH});
    popOnOpen(*box);
    Transform& b = box->transform();
    // Objects that belong to one outcome go into one of these two lists, and the controller holds
    // both. An object in neither list is common to the win and the defeat.
    auto addWin = [&ui](GameObject& go) { ui.objGameWin.push_back(Ref<GameObject>(&go)); };
    auto addLose = [&ui](GameObject& go) { ui.objGameOver.push_back(Ref<GameObject>(&go)); };

    RectTransform* backWin = element("BackWin", b, {0.5f, 0.5f}, {0, 0}, {kWidth, kWinH});
    image(*backWin, hud::panel({kWidth, kWinH}), true);
    addWin(backWin->gameObject());
    RectTransform* backLose = element("BackLose", b, {0.5f, 0.5f}, {0, 0}, {kWidth, kLoseH});
    image(*backLose, hud::panel({kWidth, kLoseH}), true);
    addLose(backLose->gameObject());
    // Each title is placed by its own background's height, so the win's ribbon is at y 672 and the
    // defeat's at 402.
    Text* win = title(b, "result_win_title", {kWidth, kWinH}, P::green());
    Text* lose = title(b, "result_lose_title", {kWidth, kLoseH}, P::red());
    // title returns the text; its parent is the ribbon, and listing that one hides both.
    addWin(win->transform().parent()->gameObject());
    addLose(lose->transform().parent()->gameObject());

    RectTransform* rows = element("Rows", b, {0.5f, 0.5f}, {0, 0}, {kWidth, kWinH});
    // The rows are stacked in the order they are created, so moving a block of code below moves it
    // on the panel. The fitter sets the column's height from its rows: with the win's middle
    // hidden they add up to 824 with the padding, which is the height of the defeat's background.
    auto* column = rows->gameObject().addComponent<VerticalLayoutGroup>();
    column->setChildAlignment(LayoutGroup::Align::Center);
    column->setPadding({0, 0, kTopPad, kBottomPad});
    rows->gameObject().addComponent<ContentSizeFitter>()->setFitHeight(true);
    Transform& c = rows->transform();

    // The positions of the direct rows are left at zero because the layout group places them.
    localized(c, "ScoreName", "result_score", {0.5f, 0.5f}, {0, 0}, kScoreName, 48, kSoftNavy, true);
    ui.over_txtScore = label(c, "Score", {0.5f, 0.5f}, {0, 0}, kScore, 128, P::orange(), true);
    // The two lines share a holder, so the column counts them as one row of 150. At 37 above and
    // below the middle, with heights of 70, they stay 4 units apart.
    RectTransform* lines = element("Lines", c, {0.5f, 0.5f}, {0, 0}, kLines);
    ui.over_txtCoin = label(lines->transform(), "Coin", {0.5f, 0.5f}, {0, 37}, {700, 70}, 50, kNavy, true);
    ui.over_txtBest = label(lines->transform(), "Best", {0.5f, 0.5f}, {0, -37}, {700, 70}, 50, kNavy, true);

    RectTransform* middle = element("WinReward", c, {0.5f, 0.5f}, {0, 0}, {860, kMiddleH});
    addWin(middle->gameObject());
    Transform& m = middle->transform();
    // rowAt hands out centres from the top edge downwards, and each call moves y on, so the rows
    // must be asked for in the order they are shown. Starting at 270, the heights 90, 200, 150 and
    // 80 give centres of 225, 75, -110 and -230, and y ends at -270, the bottom edge.
    float y = kMiddleH / 2;
    auto rowAt = [&y](float h, float gap) {
        y -= h / 2;
        const float at = y;
        y -= h / 2 + gap;
        return at;
    };
    // The level reward, with the amount a reward event names beside it.
    RectTransform* reward = element("CoinReward", m, {0.5f, 0.5f}, {0, rowAt(kRewardH, 5)}, {760, kRewardH});
    image(*element("Icon", reward->transform(), {0.5f, 0.5f}, {-170, 0}, {86, 86}), hud::icon("coin", 86));
    localized(reward->transform(), "Text", "result_reward_coins", {0.5f, 0.5f}, {40, 0}, {320, 76}, 46, kNavy,
              true)
        ->setAlignment(TextAnchor::MiddleLeft);
    gm._objCoinReweard = &reward->gameObject();
    RectTransform* rewardText =
        element("RewardText", reward->transform(), {0.5f, 0.5f}, {245, 0}, {200, kRewardH});
    gm._txtRewrad =
        label(rewardText->transform(), "Amount", {0.5f, 0.5f}, {0, 0}, {200, 76}, 50, P::orange(), true);
    gm._objRewardText = &rewardText->gameObject();

    // The strip with the needle is built elsewhere; here it just gets its parent and the row
    // reserved for it.
    buildCoinReward2(m, {0, rowAt(kStripH, 10)});

    Ref<GameManager> gmRef = &gm;
    Button* video =
        textButton(m, "BtnWatchVideo", ButtonKind::Video, {0.5f, 0.5f}, {0, rowAt(kVideoH, 5)},
                   {640, kVideoH}, "result_btn_multiply", call(gmRef, &GameManager::onWatchVideoGetCoin));
    gm._objBtnWatchVideo = &video->gameObject();
    RectTransform* banner =
        element("RewardBanner", m, {0.5f, 0.5f}, {0, rowAt(kBannerH, 0)}, {500, kBannerH});
    image(*element("Icon", banner->transform(), {0.5f, 0.5f}, {-110, 0}, {76, 76}), hud::icon("coin", 76));
    gm.txtReward =
        label(banner->transform(), "Amount", {0.5f, 0.5f}, {40, 0}, {200, 76}, 56, P::orange(), true);
    gm.rewardParrent = &banner->gameObject();
    // These four start hidden and are known to the manager through the fields set above. The
    // amount is hidden separately although it lies inside the reward row, so showing the row does
    // not bring up the amount as well.
    for (GameObject* go :
         {&banner->gameObject(), &reward->gameObject(), &video->gameObject(), &rewardText->gameObject()})
        go->setActive(false);

    RectTransform* buttonRow = element("Buttons", c, {0.5f, 0.5f}, {0, 0}, {840, kButtonsH});
    Transform& row = buttonRow->transform();
    // The upper slot is centred at 85 and the lower at -95. With heights of 160 and 140 that
    // leaves the 30 units between them that kButtonsH counts.
    const float nextY = kButtonsH / 2 - kNextH / 2, replayY = -kButtonsH / 2 + kReplayH / 2;
    Text* tip = localized(row, "FailTip", "result_fail_tip", {0.5f, 0.5f}, {0, nextY}, {780, kNextH}, 40,
                          kSoftNavy, true);
    // The tip is a sibling of the button group, not a part of it, so the pacing component can show
    // one while the other is hidden.
    pacing->ObjFailTip = &tip->gameObject();
    tip->gameObject().setActive(false);

    RectTransform* buttons = stretch("BtnGroup", row);
    Transform& bt = buttons->transform();
    Ref<UIController> u = &ui;
    // The next-level grant is paid before the button moves on to the next mission.
    Button* nextLevel = textButton(bt, "BtnNext", ButtonKind::Green, {0.5f, 0.5f}, {0, nextY}, {600, kNextH},
                                   "result_btn_next", [gmRef, u] {
                                       if (GameManager* g = gmRef.get()) g->OnClickBtnNextLevel();
                                       if (UIController* c = u.get()) c->onClickPlay();
                                   });
    // Listed for the win alone, which frees the upper slot for the tip after a defeat. Replay and
    // home are in neither list and so serve both outcomes.
    addWin(nextLevel->gameObject());
    textButton(bt, "BtnReplay", ButtonKind::Blue, {0.5f, 0.5f}, {-200, replayY}, {360, kReplayH},
               "result_btn_replay", call(u, &UIController::onClickReplay));
    textButton(bt, "BtnHome", ButtonKind::Grey, {0.5f, 0.5f}, {200, replayY}, {360, kReplayH},
               "result_btn_home", call(u, &UIController::onHome));
    // The same group is given to the pacing component and to the manager, so either of them can
    // change whether it is shown.
    pacing->ObjBtnGroup = &buttons->gameObject();
    gm._objBtnGroup = &buttons->gameObject();
    panel->setActive(false);
}

void buildContinue(UIController& ui, Transform& root) {
    GameObject* panel = modal("ContinuePopup", root);
    panel->addComponent<MyContinuePanel>();
    constexpr Vec2 kBox{860, 900};
    RectTransform* box = panelBox(panel->transform(), {0, 0}, kBox);
    popOnOpen(*box);
    Transform& b = box->transform();
    title(b, "continue_title", kBox, P::blue());
    RectTransform* ring = element("Ring", b, {0.5f, 0.5f}, {0, 120}, {260, 260});
    image(*ring, hud::icon("spin", 260));
    // The white disc covers the middle of the 260-unit wheel and leaves a ring of colours 35 units
    // wide around the number.
    RectTransform* disc = element("Disc", ring->transform(), {0.5f, 0.5f}, {0, 0}, {190, 190});
    image(*disc, hud::panel({190, 190}));
    ui.txt_timeContinue =
        label(disc->transform(), "Seconds", {0.5f, 0.5f}, {0, 4}, {170, 150}, 120, P::red(), true);
    Ref<UIController> u = &ui;
    textButton(b, "BtnVideo", ButtonKind::Video, {0.5f, 0.5f}, {0, -130}, {640, 160}, "continue_btn_video",
               call(u, &UIController::btn_watchVideoToContinue));
    textButton(b, "BtnCancel", ButtonKind::Grey, {0.5f, 0.5f}, {0, -300}, {400, 120}, "continue_btn_cancel",
               call(u, &UIController::btn_cancelContinue));
    // The controller keeps both the panel and the seconds text, so it can open the pop-up and
    // count down in it.
    ui.continuePopup = panel;
    panel->setActive(false);
}

// ---------------------------------------------------------------- pop-ups

GameObject* buildPause(GameManager& gm, Transform& root) {
    GameObject* panel = modal("PausePanel", root);
    constexpr Vec2 kBox{780, 820};
    RectTransform* box = panelBox(panel->transform(), {0, 0}, kBox);
    popOnOpen(*box);
    Transform& b = box->transform();
    title(b, "pause_title", kBox, P::blue());
    auto* pause = panel->addComponent<MyPause>();
    pause->gameManager = &gm;
    // The three buttons get neither an action nor a click sound here; MyPause receives them as
    // fields to work with.
    pause->BtnContinue = textButton(b, "BtnContinue", ButtonKind::Green, {0.5f, 0.5f}, {0, 150}, {520, 150},
                                    "pause_btn_continue", {}, false);
    pause->BtnRestart = textButton(b, "BtnRestart", ButtonKind::Blue, {0.5f, 0.5f}, {0, -20}, {520, 150},
                                   "pause_btn_restart", {}, false);
    pause->BtnMenu = textButton(b, "BtnMenu", ButtonKind::Grey, {0.5f, 0.5f}, {0, -190}, {520, 150},
                                "pause_btn_menu", {}, false);
    panel->setActive(false);
    // Returned because the pause button, built later in the in-play group, needs to know which
    // panel to open.
    return panel;
}

// Shared frame for the pop-ups with a PopupBase kind of component: backdrop, box and title. The
// box comes back through the last parameter for the caller to fill, and T must have a box field.
// No opening clip is added here, unlike for panels that call popOnOpen.
template <class T>
T* popup(std::string name, Transform& root, Vec2 boxSize, std::string_view titleKey, Color ribbon,
         RectTransform*& box) {
    GameObject* panel = modal(std::move(name), root);
    box = panelBox(panel->transform(), {0, 0}, boxSize);
    title(box->transform(), titleKey, boxSize, ribbon);
    // Added last, and the object is built inactive: the pop-up wakes with its controls wired.
    panel->setActive(false);
    auto* p = panel->addComponent<T>();
    p->box = &box->gameObject();
    return p;
}

GameObject* buildTrySkin(Transform& root) {
    GameObject* panel = modal("TrySkinPanel", root);
    constexpr Vec2 kBox{920, 1000};
    RectTransform* box = panelBox(panel->transform(), {0, 0}, kBox);
    Transform& b = box->transform();
    title(b, "tryskin_title", kBox, P::purple());
    Image* imgs[2];
    Button* buttons[2];
    for (int i = 0; i < 2; ++i) {
        // Cards 360 wide at 210 to either side leave 60 between them; the buttons below are 400
        // wide and leave 20.
        const float x = i == 0 ? -210.f : 210.f;
        RectTransform* card = element("Card" + std::to_string(i + 1), b, {0.5f, 0.5f}, {x, 90}, {360, 420});
        image(*card, hud::panel({360, 420}));
        RectTransform* pic = element("Img", card->transform(), {0.5f, 0.5f}, {0, 10}, {300, 300});
        // The picture starts empty, and MyTrySkin gets the image to fill. The aspect is kept
        // because a skin's picture need not be square like its 300 by 300 frame.
        imgs[i] = image(*pic, nullptr);
        imgs[i]->setPreserveAspect(true);
        buttons[i] = textButton(b, "SkinBtn" + std::to_string(i + 1), ButtonKind::Video, {0.5f, 0.5f},
                                {x, -220}, {400, 140}, "tryskin_btn_video", {}, true);
    }
    localized(b, "Tip", "tryskin_tip", {0.5f, 0.5f}, {0, -350}, {760, 70}, 42, kSoftNavy, true);
    // The close button has no action of its own; it is passed on to MyTrySkin below.
    Button* close = closeButton(b, {kBox.x / 2 - 40, kBox.y / 2 - 40}, {});
    // Switched off before the component is added, so that MyTrySkin wakes with its pictures and
    // buttons already set.
    panel->setActive(false);
    auto* skin = panel->addComponent<MyTrySkin>();
    skin->box = &box->gameObject();
    skin->Img1 = imgs[0];
    skin->Img2 = imgs[1];
    skin->SkinBtn1 = buttons[0];
    skin->SkinBtn2 = buttons[1];
    skin->BtnClose = close;
    return panel;
}

GameObject* buildStarterPack(Transform& root) {
    GameObject* panel = modal("StarterPackagePanel", root);
    constexpr Vec2 kBox{900, 900};
    RectTransform* box = panelBox(panel->transform(), {0, 0}, kBox);
    popOnOpen(*box);
    Transform& b = box->transform();
    title(b, "starter_title", kBox, P::pink());
    RectTransform* gift = element("Gift", b, {0.5f, 0.5f}, {0, 150}, {260, 260});
    image(*gift, hud::icon("pack", 260));
    localized(b, "Contents", "starter_contents", {0.5f, 0.5f}, {0, -50}, {620, 130}, 44, kNavy, true);

    GameObject* purchaserObject = GameObject::create("Purchaser", &b);
    auto* purchaser = purchaserObject->addComponent<Purchaser>();
    // The component is needed for the claim button's action, so it is added before that button
    // exists. With the panel inactive it can wait for the fields that are filled in afterwards.
    panel->setActive(false);
    auto* starter = panel->addComponent<MyStarterPackagePanel>();
    starter->purchaser = purchaser;
    Ref<MyStarterPackagePanel> s = starter;
    Button* claim = textButton(b, "BtnClaim", ButtonKind::Green, {0.5f, 0.5f}, {0, -250}, {560, 160},
                               "starter_btn_claim", call(s, &MyStarterPackagePanel::btn_claim));
    RectTransform* ad = element("Ad", claim->transform(), {0, 0.5f}, {70, 6}, {90, 90});
    image(*ad, hud::icon("play", 90));
    starter->ObjClaimBtn = &claim->gameObject();
    starter->ObjAd = &ad->gameObject();
    // Closing hides the panel directly, so the action needs a handle to the panel itself and plays
    // the click sound by hand.
    Ref<GameObject> self = panel;
    closeButton(b, {kBox.x / 2 - 40, kBox.y / 2 - 40}, [self] {
        clickSound();
        hide(self);
    });
    return panel;
}

Slider* slider(Transform& parent, std::string name, Vec2 position) {
    constexpr Vec2 kSize{460, 56};
    RectTransform* rt = element(std::move(name), parent, {0.5f, 0.5f}, position, kSize);
    // Both the track and the handle take presses, so a drag can begin on either; the fill lies on
    // the track and lets presses through.
    image(*rt, hud::sliderTrack(kSize), true);
    RectTransform* area = stretch("FillArea", rt->transform());
    RectTransform* fill = stretch("Fill", area->transform());
    image(*fill, hud::sliderFill(kSize));
    RectTransform* handle = element("Handle", rt->transform(), {0, 0.5f}, {0, 0}, {84, 84});
    image(*handle, hud::icon("coin", 84), true);
    // Added once the fill and the handle exist, since the slider moves and resizes these two to
    // show its value.
    auto* s = rt->gameObject().addComponent<Slider>();
    s->setFillRect(fill);
    s->setHandleRect(handle);
    return s;
}

GameObject* buildSettings(Transform& root, RateUs& rate) {
    // Filled in by popup, and valid only after that call.
    RectTransform* box = nullptr;
    constexpr Vec2 kBox{880, 1180};
    auto* setting = popup<Setting>("SettingPanel", root, kBox, "setting_title", P::teal(), box);
    Transform& b = box->transform();
    Ref<Setting> s = setting;
    localized(b, "MusicName", "setting_music", {0.5f, 0.5f}, {-280, 350}, {220, 70}, 46, kNavy, true);
    setting->musicSlider = slider(b, "MusicSlider", {100, 350});
    localized(b, "SoundName", "setting_sound", {0.5f, 0.5f}, {-280, 210}, {220, 70}, 46, kNavy, true);
    setting->soundSlider = slider(b, "SoundSlider", {100, 210});
    // The new value is not passed on: the handler takes no argument, and the component holds the
    // slider it can read it from.
    setting->musicSlider->onValueChanged.addListener([s](float) {
        if (Setting* p = s.get()) p->sliderMusicDrag();
    });
    setting->soundSlider->onValueChanged.addListener([s](float) {
        if (Setting* p = s.get()) p->sliderSoundDrag();
    });
    // Releases are reported apart from changes: a drag can raise many changes but ends once, and
    // both sliders share this handler.
    setting->musicSlider->onReleased.addListener(call(s, &Setting::sliderClickUp));
    setting->soundSlider->onReleased.addListener(call(s, &Setting::sliderClickUp));

    localized(b, "VibrateName", "setting_vibration", {0.5f, 0.5f}, {-280, 70}, {220, 70}, 46, kNavy, true);
    RectTransform* box2 = element("Vibrate", b, {0.5f, 0.5f}, {100, 70}, {110, 110});
    image(*box2, hud::panel({110, 110}), true);
    makeButton(*box2, call(s, &Setting::btn_vibrate), false);
    RectTransform* tick = element("Tick", box2->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    image(*tick, hud::icon("tick", 100));
    // The tick is a separate object on the square button, so the setting can be shown by switching
    // it alone.
    setting->imgTick = &tick->gameObject();

    localized(b, "LanguageName", "setting_language", {0.5f, 0.5f}, {-280, -80}, {220, 70}, 46, kNavy, true);
    // Builds one language button and returns its tick mark, which the component needs to show the
    // choice. The caption is fixed text, not a table key, so each language stays readable in its
    // own script whichever one is active.
    auto langButton = [&](std::string name, std::string caption, float x, std::string lang) {
        RectTransform* rt = element(std::move(name), b, {0.5f, 0.5f}, {x, -80}, {230, 110});
        image(*rt, hud::button(ButtonKind::Blue, {230, 110}), true);
        label(rt->transform(), "Label", {0.5f, 0.5f}, {0, 5}, {200, 70}, 44, P::white(), true)
            ->setText(caption);
        makeButton(
            *rt,
            [s, lang] {
                if (Setting* p = s.get()) p->btn_language(lang);
            },
            false);
        RectTransform* mark = element("Selected", rt->transform(), {1, 1}, {-10, -10}, {60, 60});
        image(*mark, hud::icon("tick", 60));
        return &mark->gameObject();
    };
    // At 20 and 270 with a width of 230, the two buttons leave 20 between them and end at 385,
    // inside the box's half width of 440.
    setting->tickChinese = langButton("BtnChinese", "中文", 20, "zh-cn");
    setting->tickEnglish = langButton("BtnEnglish", "English", 270, "en");

    Ref<RateUs> r = &rate;
    // The rating panel opens over the settings without closing them, which works because buildHud
    // moves it in front of them.
    textButton(b, "BtnRate", ButtonKind::Green, {0.5f, 0.5f}, {0, -260}, {480, 140}, "rate_title", [r] {
        if (RateUs* p = r.get()) p->gameObject().setActive(true);
    });
    // The conversion to Ref<PopupBase> is required: onClose is a member of PopupBase, and call
    // deduces a single type from both the handle and the method, so a Ref<Setting> would not
    // compile.
    closeButton(b, {kBox.x / 2 - 40, kBox.y / 2 - 40}, call(Ref<PopupBase>(setting), &PopupBase::onClose));
    return &setting->gameObject();
}

RateUs& buildRateUs(Transform& root) {
    GameObject* panel = modal("RateUs", root);
    constexpr Vec2 kBox{840, 760};
    RectTransform* box = panelBox(panel->transform(), {0, 0}, kBox);
    popOnOpen(*box);
    Transform& b = box->transform();
    title(b, "rate_title", kBox, P::yellow());
    localized(b, "Message", "rate_message", {0.5f, 0.5f}, {0, 120}, {720, 160}, 46, kNavy, true);
    auto* rate = panel->addComponent<RateUs>();
    Ref<RateUs> r = rate;
    textButton(b, "BtnRate", ButtonKind::Green, {0.5f, 0.5f}, {0, -80}, {480, 150}, "rate_btn_rate",
               call(r, &RateUs::btn_rate), false);
    textButton(b, "BtnLater", ButtonKind::Grey, {0.5f, 0.5f}, {0, -240}, {400, 120}, "rate_btn_later",
               call(r, &RateUs::btn_cancel), false);
    panel->setActive(false);
    // Returned as a reference because the settings panel must have it for its own button; this
    // fixes the building order of the two.
    return *rate;
}

GameObject* buildQuit(GameManager& gm, Transform& root) {
    RectTransform* box = nullptr;
    constexpr Vec2 kBox{800, 640};
    auto* quit = popup<PopupBase>("QuitGamePopup", root, kBox, "quit_title", P::red(), box);
    Transform& b = box->transform();
    localized(b, "Message", "quit_message", {0.5f, 0.5f}, {0, 90}, {700, 120}, 48, kNavy, true);
    Ref<GameManager> m = &gm;
    Ref<PopupBase> q = quit;
    // Confirming goes to the manager, while cancelling closes just this pop-up.
    textButton(b, "BtnOk", ButtonKind::Green, {0.5f, 0.5f}, {-180, -130}, {320, 140}, "common_ok",
               call(m, &GameManager::btn_QuitGame));
    textButton(b, "BtnCancel", ButtonKind::Grey, {0.5f, 0.5f}, {180, -130}, {320, 140}, "common_cancel",
               call(q, &PopupBase::onClose), false);
    return &quit->gameObject();
}

GameObject* buildPlaceholder(Transform& root) {
    RectTransform* box = nullptr;
    constexpr Vec2 kBox{800, 600};
    auto* holder = popup<PopupBase>("ComingSoon", root, kBox, "common_loading", P::purple(), box);
    Transform& b = box->transform();
    localized(b, "Message", "hero_coming_soon", {0.5f, 0.5f}, {0, 40}, {700, 120}, 60, kNavy, true);
    Ref<PopupBase> p = holder;
    textButton(b, "BtnOk", ButtonKind::Green, {0.5f, 0.5f}, {0, -160}, {360, 140}, "common_ok",
               call(p, &PopupBase::onClose), false);
    return &holder->gameObject();
}

void buildNotification(Transform& root) {
    // The holder stays active and carries the animator and the component, while the modal child is
    // what gets shown and hidden. Put on the child, both would be switched off with it.
    RectTransform* holder = stretch("NotificationPopup", root);
    GameObject* panel = modal("Parrent", holder->transform());
    constexpr Vec2 kBox{820, 560};
    RectTransform* box = panelBox(panel->transform(), {0, 0}, kBox);
    Transform& b = box->transform();
    Text* content = label(b, "Content", {0.5f, 0.5f}, {0, 80}, {720, 240}, 48, kNavy, true);
    Button* ok = textButton(b, "BtnOk", ButtonKind::Green, {0.5f, 0.5f}, {0, -170}, {360, 140}, "common_ok",
                            {}, false);
    auto* animator = holder->gameObject().addComponent<Animator>();
    animator->setUpdateMode(AnimatorUpdateMode::Unscaled);
    auto open = std::make_shared<AnimationClip>("notificationOpen", 0.25f);
    // The path is made of the child's names, so "Parrent" must stay spelled as it is where the
    // modal is created above.
    open->scale("Parrent/Box", {{0, {0.6f, 0.6f, 1}}, {0.18f, {1.06f, 1.06f, 1}}, {0.25f, {1, 1, 1}}});
    auto close = std::make_shared<AnimationClip>("notificationClose", 0.05f);
    // Puts the scale back to 1, so that the box is not left at an in-between size.
    close->scale("Parrent/Box", {{0, {1, 1, 1}}});
    animator->addClip(open);
    animator->addClip(close);
    auto* note = holder->gameObject().addComponent<NotificationPopup>();
    note->txtContent = content;
    note->parrent = panel;
    note->btnOk = ok;
    note->animator = animator;
    panel->setActive(false);
}

GameObject* buildFade(Transform& root) {
    RectTransform* rt = stretch("Fade", root);
    Image* img = image(*rt, hud::plain(Color(1, 1, 1, 1)));
    // Starts fully clear, so nothing shows before the clip sets the alpha. The picture takes no
    // presses, so the flash does not block the buttons under it.
    img->setColor(Color(1, 1, 1, 0));
    auto* animator = rt->gameObject().addComponent<Animator>();
    animator->setUpdateMode(AnimatorUpdateMode::Unscaled);
    auto flash = std::make_shared<AnimationClip>("fade", 0.5f);
    flash->color("", {{0, Color(1, 1, 1, 0.9f)}, {0.5f, Color(1, 1, 1, 0)}});
    // The event is raised with the last key, when the alpha has reached 0, so hiding the object at
    // that moment cannot be seen.
    flash->event(0.5f, "DeActive");
    animator->addClip(flash);
    animator->setDefaultState("fade");
    rt->gameObject().addComponent<HidePanel>();
    rt->gameObject().setActive(false);
    return &rt->gameObject();
}

void buildShopGroup(UIController& ui, Transform& root) {
    RectTransform* group = stretch("ShopGroup", root);
    GameObject& g = group->gameObject();
    auto* animator = g.addComponent<Animator>();
    animator->setUpdateMode(AnimatorUpdateMode::Unscaled);
    auto open = std::make_shared<AnimationClip>("shopOpen", 0.3f);
    // Slides the whole group up from 400 units below its place.
    open->anchoredPosition("", {{0, {0, -400}}, {0.3f, {0, 0}}});
    animator->addClip(open);
    ui.shopGroup = &g;
    // When a shop screen is registered, the group is left empty here apart from its animator.
    if (!UIController::hasScreen(UIController::kScreenShop)) {
        // No shop yet: a panel that says so, and the way back.
        constexpr Vec2 kBox{860, 700};
        RectTransform* box = panelBox(group->transform(), {0, -200}, kBox);
        title(box->transform(), "shop_title", kBox, P::orange());
        localized(box->transform(), "Message", "hero_coming_soon", {0.5f, 0.5f}, {0, 40}, {700, 120}, 60,
                  kNavy, true);
        Ref<UIController> u = &ui;
        closeButton(box->transform(), {kBox.x / 2 - 40, kBox.y / 2 - 40},
                    call(u, &UIController::btn_closeShop));
    }
    g.setActive(false);
}

}  // namespace

// The music and the button click, with the volumes kept in the progress record.
void buildSoundManager() {
    GameObject* go = GameObject::create("SoundManager");
    // Kept inactive while the sources and the data are assigned, so the manager does not wake with
    // empty fields.
    go->setActive(false);
    auto* music = go->addComponent<AudioSource>();
    music->setClip(Resources::loadAudioClip(soundPath(kMusicName)));
    music->setLoop(true);
    auto* click = go->addComponent<AudioSource>();
    click->setClip(Resources::loadAudioClip(soundPath("click")));
    auto* sound = go->addComponent<SoundManager>();
    // Both sources sit on one object, so they are told apart by these fields and not by looking up
    // the component.
    sound->bg_audioSource = music;
    sound->audioClick = click;
    sound->dataHolder = std::make_shared<GameDataSoundSettings>();
    go->setActive(true);
}

UIController* buildHud(GameManager& gm, Transform& root) {
    // The channel flags the ad requests of the panels read; the start-up scene's copy is gone by now.
    if (!findObjectOfType<GameSetting>(true)) GameObject::create("GameSetting")->addComponent<GameSetting>();
    // A manager that already exists is kept, so building the HUD again does not start a second
    // copy of the music.
    if (!SoundManager::ins) buildSoundManager();
    GameObject* uiObject = GameObject::create("UIController", &root);
    uiObject->addComponent<RectTransform>()->stretchToParent();
    // Built inactive and woken once every field is wired.
    uiObject->setActive(false);
    auto* ui = uiObject->addComponent<UIController>();
    Transform& r = uiObject->transform();
    ui->gameManager = &gm;
    // Screens get the same parent as the groups built here, so they stack with them as siblings.
    ui->screenParent = &r;
    ui->_camera = findObjectOfType<Camera>(true);

    buildTopBar(*ui, gm, r);
    buildStartGroup(*ui, r);
    // Built ahead of the in-play group, whose pause button needs it, and then moved to the end so
    // that it still covers that group.
    GameObject* pause = buildPause(gm, r);
    buildInfoGroup(*ui, gm, r, *pause);
    pause->transform().setAsLastSibling();
    buildShopGroup(*ui, r);
    buildContinue(*ui, r);
    buildResult(*ui, gm, r);

    // The manager lives on the controller's object and is given the two panels it looks after; its
    // fields are set while the object is still inactive.
    auto* manager = uiObject->addComponent<MyUIManager>();
    manager->ObjTrySkinPanel = buildTrySkin(r);
    manager->ObjStarterPackagePanel = buildStarterPack(r);
    // The rating panel comes first because the settings button refers to it. Left in that order it
    // would lie under the settings that open it, hence the move to the end after both exist.
    RateUs& rate = buildRateUs(r);
    GameObject* settings = buildSettings(r, rate);
    rate.transform().setAsLastSibling();
    gm.quitGamePopup = buildQuit(gm, r);
    ui->placeholderPopup = buildPlaceholder(r);
    buildNotification(r);
    // Built last so that the flash lies over all the panels made before it.
    ui->fade = buildFade(r);

    // The settings pop-up is a screen of this scene: the start group's gear opens it by name.
    ui->setBuiltScreen(UIController::kScreenSetting, settings);
    // Wakes the whole tree in one step, after the controller, the manager and the panels have
    // their fields. Parts that were switched off on their own stay hidden until something shows
    // them.
    uiObject->setActive(true);
    return ui;
}

}  // namespace content
