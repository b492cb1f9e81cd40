/*
 * Registers a builder for the start-up scene under its name; the engine gets the function, and the
 * objects are made when it runs. The builder sets up the camera, the channel setting, a canvas
 * with the splash and its texts, the start-up controller, and last the service overlays. One build
 * scope spans all of it, so references can still be filled in after a component has been added.
 */
#include "content/services/StartupScene.h"

#include <string>

#include "content/services/StartupArt.h"
#include "content/services/ui/AdPlaceholderCanvases.h"
#include "content/services/ui/UiBuild.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/data/GameSetting.h"
#include "game/services/FirstIn.h"

namespace content {

namespace {

using P = eng::VectorArt::Palette;

void buildStartupScene() {
    eng::BuildScope build;

    eng::GameObject* cam = eng::GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    auto* camera = cam->addComponent<eng::Camera>();
    camera->setOrthographicSize(5);
    camera->setBackgroundColor(P::sky());

    // The channel of this build; a store build's scene would set its own.
    eng::GameObject::create("GameSetting")->addComponent<GameSetting>();

    eng::GameObject* canvasObject = eng::GameObject::create("Canvas");
    canvasObject->addComponent<eng::Canvas>();
    eng::Transform& root = canvasObject->transform();
    auto* splash = ui::fill("Splash", root)->gameObject().addComponent<eng::Image>();
    splash->setSprite(startupSplashSprite());
    splash->setRaycastTarget(false);
    // Anchored to the top edge and placed to match the banner in the splash: the banner spans 360
    // to 580, so its middle is 470 down, and 1080 - 220 = 860 is its width. Move both together.
    eng::RectTransform* title = ui::element("Title", root, {0, 1}, {1, 1}, {0, -470}, {-220, 200});
    ui::label(title->gameObject(), "QuiverClash", 110, P::white());
    eng::RectTransform* loading = ui::element("Loading", root, {0, 0}, {1, 0}, {0, 300}, {-80, 80});
    ui::label(loading->gameObject(), "加载中…", 48, P::white());
    // The health notice, shown while the first entry of the process waits.
    eng::RectTransform* tip = ui::element("ObjTip", root, {0, 0}, {1, 0}, {0, 160}, {-80, 160});
    ui::label(tip->gameObject(), "抵制不良游戏，拒绝盗版游戏。\n注意自我保护，谨防受骗上当。", 40,
              P::white());

    eng::GameObject* controller = eng::GameObject::create("FirstIn");
    // The controller gets its hint object while the build scope is still open, before the
    // component wakes.
    controller->addComponent<FirstIn>()->ObjTip = &tip->gameObject();

    // Both calls leave existing overlays alone, so entering this scene again adds no duplicates.
    buildAdPlaceholderCanvases();
    buildToastBanner();
}

}  // namespace

void registerStartupScene() {
    eng::Engine::get().registerScene(std::string(kStartupSceneName), buildStartupScene);
}

}  // namespace content
