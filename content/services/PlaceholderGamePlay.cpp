/*
 * Builds a small scene under the name GamePlay for trying out the ad flows by hand. Four buttons
 * start a rewarded video, a hidden video, an interstitial or the way back to the start scene.
 * Results come back through callbacks, which add coins to the saved data where a reward is due and
 * then refresh a Board that shows the balance and the last message.
 */
#include "content/services/PlaceholderGamePlay.h"

#include <functional>
#include <string>

#include "content/services/StartupScene.h"
#include "content/services/ui/ServicesUiArt.h"
#include "content/services/ui/UiBuild.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/data/DataHolder.h"
#include "game/data/GameSetting.h"
#include "game/services/SDKManager.h"

namespace content {

namespace {

using P = eng::VectorArt::Palette;

// Shows the saved coins and the last service result, so the reward flows can be tried by hand.
// Lives on the canvas; it wakes after the data holder, which the scene builds first.
struct Board final : eng::Behaviour {
    eng::Ref<eng::Text> coins;
    eng::Ref<eng::Text> result;
    void show(const std::string& what) const {
        // The balance is read afresh from the data holder at each call, so coins must be added
        // before calling this. Without a holder the old text stays, while the result line is still
        // updated.
        if (DataHolder* holder = DataHolder::Instance(); holder && coins)
            coins->setText("金币：" + std::to_string(holder->gameData.coin));
        if (result) result->setText(what);
    }
    // Shows the saved balance at the start and leaves the result line empty.
    void awake() override { show(""); }
};

// The new balance is written and saved at once, so a reward survives even if the app is closed
// straight after. Without a data holder nothing is added.
void addCoins(int n) {
    if (DataHolder* holder = DataHolder::Instance()) {
        holder->gameData.coin += n;
        holder->gameData.writePre();
        eng::PlayerPrefs::save();
    }
}

void button(eng::Transform& root, const char* name, const char* sprite, const char* text, float y,
            std::function<void()> onClick) {
    eng::RectTransform* rt = ui::picture(name, root, sprite, {0, y}, {560, 160});
    // The handler is moved into the button, which then owns everything it captured.
    rt->gameObject().addComponent<eng::Button>()->onClick.addListener(std::move(onClick));
    eng::RectTransform* label = ui::fill("Text", rt->transform());
    ui::label(label->gameObject(), text, 48, P::white());
}

void buildPlaceholderGamePlay() {
    registerServicesUiArt();
    // Stays in force until this function returns, so it has to be declared before the first object
    // is created.
    eng::BuildScope build;
    eng::GameObject::create("DataHolder")->addComponent<DataHolder>();
    eng::GameObject::create("GameSetting")->addComponent<GameSetting>();
    eng::GameObject* cam = eng::GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    // Set back along z, so that objects at z 0 are in front of the camera.
    cam->transform().setPosition({0, 0, -10});
    auto* camera = cam->addComponent<eng::Camera>();
    camera->setOrthographicSize(5);
    camera->setBackgroundColor(P::sky());
    eng::GameObject* canvasObject = eng::GameObject::create("Canvas");
    canvasObject->addComponent<eng::Canvas>();
    eng::Transform& root = canvasObject->transform();
    ui::label(ui::centred("Title", root, {0, 700}, {1000, 120})->gameObject(), "GamePlay（对局尚未接入）", 56,
              P::outline());
    auto* board = canvasObject->addComponent<Board>();
    board->coins =
        ui::label(ui::centred("Coins", root, {0, 560}, {900, 80})->gameObject(), "", 48, P::outline());
    board->result =
        ui::label(ui::centred("Result", root, {0, 460}, {900, 80})->gameObject(), "", 44, P::outline());
    // Ad callbacks can arrive after the scene has been left, so they hold a Ref and check it
    // before touching the board.
    const eng::Ref<Board> ref(board);
    // The handlers keep only the pointer to the text, so callers must pass string literals or
    // other text that lives as long as the callback.
    auto say = [ref](const char* text) {
        return [ref, text] {
            if (ref) ref->show(text);
        };
    };
    // Coins are added first, so the board shows the new balance: with 50 saved, a video worth 100
    // shows 150. The reward is also paid when the board is already gone.
    auto paid = [ref](int coins, const char* text) {
        return [ref, coins, text] {
            addCoins(coins);
            if (ref) ref->show(text);
        };
    };

    // The first callback pays the reward and the second only reports an unfinished video, so the
    // order of the two arguments matters.
    button(root, "Reward_Bt", "btn_video", "看视频 +100", 240,
           [=] { SDKManager::Instance().ShowReward(paid(100, "视频看完，+100 金币"), say("视频未看完")); });
    button(root, "Hidden_Bt", "btn_video", "隐藏视频 +10", 40, [=] {
        SDKManager::Instance().ShowHidenVideo(paid(10, "隐藏视频完成，+10 金币"), say("隐藏视频未完成"));
    });
    button(root, "Inters_Bt", "btn_green", "插屏广告", -160,
           [=] { SDKManager::Instance().ShowInters(say("插屏已关闭")); });
    button(root, "Home_Bt", "btn_green", "回到启动页", -360,
           [] { eng::SceneManager::loadScene(std::string(kStartupSceneName)); });
    QC_LOG_INFO("GamePlay stand-in scene built (the match is not part of this build)");
}

}  // namespace

void registerPlaceholderGamePlay() {
    // A GamePlay scene that is already registered is kept. Code that brings its own must therefore
    // register it before this call.
    if (eng::Engine::get().hasScene("GamePlay")) return;
    eng::Engine::get().registerScene("GamePlay", buildPlaceholderGamePlay);
}

}  // namespace content
