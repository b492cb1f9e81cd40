#include "content/services/PlaceholderGamePlay.h"

#include "content/services/ui/UiBuild.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Canvas.h"
#include "game/data/DataHolder.h"
#include "game/data/GameSetting.h"

namespace content {

namespace {

void buildPlaceholderGamePlay() {
    using P = eng::VectorArt::Palette;
    eng::BuildScope build;
    eng::GameObject::create("DataHolder")->addComponent<DataHolder>();
    eng::GameObject::create("GameSetting")->addComponent<GameSetting>();
    eng::GameObject* cam = eng::GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    auto* camera = cam->addComponent<eng::Camera>();
    camera->setOrthographicSize(5);
    camera->setBackgroundColor(P::sky());
    eng::GameObject* canvasObject = eng::GameObject::create("Canvas");
    canvasObject->addComponent<eng::Canvas>();
    eng::RectTransform* label = ui::centred("Label", canvasObject->transform(), {0, 0}, {900, 120});
    ui::label(label->gameObject(), "GamePlay", 72, P::outline());
    QC_LOG_INFO("GamePlay stand-in scene built (the match is not part of this build)");
}

}  // namespace

void registerPlaceholderGamePlay() {
    if (eng::Engine::get().hasScene("GamePlay")) return;
    eng::Engine::get().registerScene("GamePlay", buildPlaceholderGamePlay);
}

}  // namespace content
