/*
 * Builds the match's object graph and wires its parts together through pointers on GameManager.
 * Registration stores names and builders; the objects appear when the scene manager calls
 * buildGameplayScene. That function sets up layers and data first, then the pools, the camera rig
 * and the hero, and then GameManager. The aim marker, the touch surface with its HUD, the
 * obstacles and the gift item come after it, because their builders take the GameManager. Touches
 * run from the TouchArea into GameManager's click handlers.
 */
#include "content/gameplay/GameplayScene.h"

#include <string>

#include "content/art/BowArt.h"
#include "content/art/DuelArt.h"
#include "content/art/DuelSprites.h"
#include "content/fighters/FighterFigure.h"
#include "content/fighters/FighterTemplates.h"
#include "content/gameplay/GameplayTemplates.h"
#include "content/screens/HudScene.h"
#include "content/screens/meta/HeroScreen.h"
#include "content/screens/meta/RewardScreens.h"
#include "content/screens/meta/ShopScreen.h"
#include "content/services/ui/AdPlaceholderCanvases.h"
#include "content/obstacles/ObstacleTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchArea.h"
#include "game/data/DataHolder.h"
#include "game/fighters/Coin.h"
#include "game/fighters/Hero.h"
#include "game/fighters/ObjectPooling.h"
#include "game/match/CameraMove.h"
#include "game/match/FixPos.h"
#include "game/match/GameManager.h"
#include "game/screens/UIController.h"

namespace content {

using namespace eng;

namespace {

// Sprites are loaded in order for ids 0 to 23, so an index into arrow_sprs is the arrow's id, and
// each of those ids needs a picture at arrowSpritePath.
constexpr int kArrowSprites = 24;
constexpr int kBackgroundOrder = -1000;
constexpr int kStairOrder = -60;  // behind pinned arrows (-50), which sit behind their target
constexpr int kAimOrder = 80;

GameObject* spriteObject(std::string name, Transform* parent, std::string_view sprite, Vec3 local,
                         int order) {
    GameObject* go = GameObject::create(std::move(name), parent);
    go->transform().setLocalPosition(local);
    go->addComponent<SpriteRenderer>(Resources::loadSprite(duelSpritePath(sprite)))->setSortingOrder(order);
    return go;
}

ObjectPooling* buildPools() {
    GameObject* go = GameObject::create("ObjectPooling");
    auto* pool = go->addComponent<ObjectPooling>();
    pool->arrowTemplate = std::string(kArrowTemplate);
    pool->platformTemplate = std::string(kPlatformTemplate);
    pool->effHeadshotTemplate = std::string(kHeadshotEffectTemplate);
    pool->effHealth = std::string(kHitEffectTemplate);
    pool->effNumTemplate = std::string(kNumberTemplate);
    // This template has to carry a Coin component, which the warm-up loop below looks for. It is a
    // different constant from kCoinTemplate, whose coin is built with an Animator and an AnimEvent
    // but no Coin.
    pool->coinTemplate = std::string(kCoinItemTemplate);
    for (int id = 0; id < kArrowSprites; ++id)
        pool->arrow_sprs.push_back(Resources::loadSprite(arrowSpritePath(id)));
    // A death throws up to 7 coins that stay out about 3 s (bounce, rest, flight), and the next death
    // comes after the hero's climb: at most two deaths' coins are out at once. All built now, so
    // no round builds one.
    constexpr int kWarmCoins = 14;
    // Coins are switched off before they enter listCoin. The loop stops at the first failure,
    // since the same template would fail again; the list then holds the coins made so far and no
    // null.
    for (int i = 0; i < kWarmCoins; ++i) {
        GameObject* c = Resources::instantiate(pool->coinTemplate);
        Coin* coin = c ? c->getComponent<Coin>() : nullptr;
        if (!coin) break;  // the template's absence is logged where a coin is asked for
        c->setActive(false);
        pool->listCoin.push_back(coin);
    }
    return pool;
}

// Handles that buildGameplayScene passes on: root and shake go to GameManager, and follow gets its
// hero once that exists. The struct owns none of them.
struct Rig {
    GameObject* root;
    Animator* shake;
    CameraMove* follow;
};

Rig buildCameraRig() {
    GameObject* rig = GameObject::create("CameraRig");
    rig->transform().setPosition({0, 0, -10});
    // The name is the path that the cameraVir clip animates, and the clip's keys start and end at
    // local zero. If the child were renamed, the shake would miss it; if it had an offset, the
    // shake would pull it back to the rig's centre.
    GameObject* camObject = GameObject::create("Main Camera", &rig->transform());
    camObject->setTag("MainCamera");
    auto* camera = camObject->addComponent<Camera>();
    camera->setBackgroundColor(VectorArt::Palette::sky());

    // The sky stays with the view; the shake moves only the camera, so the world shakes against it.
    GameObject* sky = GameObject::create("Background", &rig->transform());
    sky->addComponent<FixPos>();
    spriteObject("sky", &sky->transform(), "background", {0, 0, 20}, kBackgroundOrder);
    spriteObject("cloud_a", &sky->transform(), "cloud", {-1.6f, 3.4f, 19}, kBackgroundOrder + 1);
    spriteObject("cloud_b", &sky->transform(), "cloud", {1.5f, 1.2f, 19}, kBackgroundOrder + 1)
        ->transform()
        .setLocalScale({0.7f, 0.7f, 1});

    GameObject* left = GameObject::create("zoneLeft", &rig->transform());
    GameObject* right = GameObject::create("zoneRight", &rig->transform());
    // The animator sits on the rig but its clip writes the camera child's position, so the shake
    // and whatever moves the rig itself do not overwrite each other.
    auto* shake = rig->addComponent<Animator>();
    shake->addClip(gameplayClip("cameraVir"));
    shake->setEnabled(true);
    auto* follow = rig->addComponent<CameraMove>();
    follow->zoneLeft = left;
    follow->zoneRight = right;
    return {rig, shake, follow};
}

void buildAimMarker(GameManager& gm) {
    GameObject* start = spriteObject("dotStart", nullptr, "aim_dot_start", {}, kAimOrder + 1);
    GameObject* end = spriteObject("dotEnd", nullptr, "aim_dot_end", {}, kAimOrder + 1);
    GameObject* lineObject = GameObject::create("lineDot");
    auto* line = lineObject->addComponent<LineRenderer>();
    line->setUseWorldSpace(true);
    line->setPositionCount(2);
    line->setWidth(0.02f);
    line->setStartColor(Color(1, 1, 1, 0.35f));
    line->setEndColor(Color(1, 1, 1, 0.15f));
    line->setSortingOrder(kAimOrder);
    constexpr int kLineDots = 7;
    for (int i = 0; i < kLineDots; ++i)
        gm.lineDots.push_back(
            spriteObject("dot_" + std::to_string(i), &lineObject->transform(), "aim_dot", {}, kAimOrder));
    // The line's dots hang under lineObject and are hidden with it, while dotStart and dotEnd are
    // separate roots and need their own switch.
    start->setActive(false);
    end->setActive(false);
    lineObject->setActive(false);
    gm.dotStart = start;
    gm.dotEnd = end;
    gm.lineDot = line;
}

// Anchors are fractions of the parent's rectangle, and size is added to the span between them:
// anchors {0, 0} to {1, 1} with size {0, 0}, as the touch area uses, fill the parent whatever the
// screen size.
RectTransform* uiElement(std::string name, Transform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                         Vec2 position, Vec2 size) {
    GameObject* go = GameObject::create(std::move(name), &parent);
    auto* rt = go->addComponent<RectTransform>();
    rt->setAnchors(anchorMin, anchorMax);
    rt->setPivot(pivot);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return rt;
}

void buildScreen(GameManager& gm) {
    GameObject* canvasObject = GameObject::create("Canvas");
    canvasObject->addComponent<Canvas>();
    Transform& root = canvasObject->transform();

    // The aiming surface: the whole play area, below every panel.
    RectTransform* area = uiElement("TouchArea", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* touch = area->gameObject().addComponent<TouchArea>();
    // The listeners keep a Ref and look it up at each touch, so a touch that arrives after the
    // GameManager is destroyed does nothing. Capturing the gm reference instead would leave it
    // dangling. The touch position is dropped, as the handlers take none.
    Ref<GameManager> match = &gm;
    touch->onPress.addListener([match](Vec2) {
        if (GameManager* m = match.get()) m->onClickDown();
    });
    touch->onDragged.addListener([match](Vec2) {
        if (GameManager* m = match.get()) m->onClickDrag();
    });
    touch->onRelease.addListener([match](Vec2) {
        if (GameManager* m = match.get()) m->onClickUp();
    });

    // The HUD and every panel, above the aiming surface.
    gm.ui_Controller = buildHud(gm, root);
}

}  // namespace

void buildGameplayScene() {
    setUpFighterLayers();
    GameObject::create("DataHolder")->addComponent<DataHolder>();
    buildPools();
    Rig rig = buildCameraRig();

    GameObject* heroObject = Resources::instantiate(kHeroTemplate);
    // A missing template or Hero component does not stop the build: it is logged, GameManager gets
    // a null hero, and the rest of the scene is still put together.
    Hero* hero = heroObject ? heroObject->getComponent<Hero>() : nullptr;
    if (!hero)
        QC_LOG_ERROR("GamePlay: the \"{}\" template gives no hero; the match cannot start", kHeroTemplate);
    rig.follow->hero = heroObject;

    GameObject* gmObject = GameObject::create("GameManager");
    auto* gm = gmObject->addComponent<GameManager>();
    gm->_camera = rig.root;
    gm->camAnim = rig.shake;
    gm->hero = hero;
    gm->startSorting = kStairOrder;
    // Saturated hues that still read after several 0.8 steps darker up the stack.
    gm->colorStarts = {Color::hex(0xFFB347), Color::hex(0x7ED957), Color::hex(0x5CC8FF),
                       Color::hex(0xFF7EB6), Color::hex(0xC3A6FF), Color::hex(0xFFE066)};
    buildAimMarker(*gm);
    buildScreen(*gm);
    buildObstacles(*gm);
    buildGiftItem(*gm);
    // Opened without the start-up scene (tests, replays), the test back-end's videos would have no
    // placeholder to close them.
    buildRewardVideoPlaceholder();
}

void registerGameplayScene() {
    // The template builders load sprites by path when they run, so the art must be registered
    // before the first instantiate, and the scene already makes one in buildPools.
    registerDuelArt();
    registerGameplayTemplates();
    registerObstacleContent();
    registerFighterTemplates();
    registerHeroScreen();
    registerShopScreen();
    registerRewardScreens();
    SceneManager::registerScene(std::string(kGamePlayScene), buildGameplayScene);
}

}  // namespace content
