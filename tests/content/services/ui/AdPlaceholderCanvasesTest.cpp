/*
 * Builds the ad placeholder canvases and the toast banner under the Test back-end and drives them
 * through SDKManager, as the game would. Lookups go by object name, clicks go straight to the
 * buttons, and two tests also draw offscreen and inspect the frame or the layout. The set built in
 * SetUp is the one that each test works on. Showing a reward stops the clock, so a test that pays
 * one out also checks that time runs again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/services/ui/AdPlaceholderCanvases.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameTool.h"
#include "game/framework/EventManager.h"
#include "game/services/SDKManager.h"
#include "game/services/ToastMgr.h"
#include "game/services/U8SDKInterface.h"
#include "game/services/UiCanvas_Placeholder.h"
#include "game/services/UiCanvas_Setting.h"

namespace {

using namespace eng;

class AdPlaceholderCanvasesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Application::setInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        U8SDKInterface::UseBackend(U8SDKInterface::Backend::Test);
        GameTool::IsFirstIntoGame = true;
        // The tagged orthographic camera stands in for the game scene's, giving the drawing tests
        // something to render with.
        GameObject* cam = GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        cam->addComponent<Camera>()->setOrthographicSize(5);
        content::buildAdPlaceholderCanvases();
        content::buildToastBanner();
    }
    void TearDown() override { U8SDKInterface::UseBackend(std::nullopt); }

    // Returns null when no object has the name or when it has no placeholder component; of several
    // with the same name, the last one visited wins.
    static UiCanvas_Placeholder* canvas(std::string_view name) {
        GameObject* go = nullptr;
        Engine::get().forEachObject([&](GameObject& o) {
            if (o.name() == name) go = &o;
        });
        return go ? go->getComponent<UiCanvas_Placeholder>() : nullptr;
    }

    // The colour at a point of an element (fractions of its rect) on the last frame drawn.
    static Color colourAt(const Texture2D& frame, const RectTransform& rt, Vec2 at) {
        // With a rect at x = 100 that is 50 wide, at.x = 0.2 reads pixel column 110.
        const Rect r = rt.screenRect();
        return frame.getPixel(static_cast<int>(r.x + r.width * at.x),
                              static_cast<int>(r.y + r.height * at.y));
    }

    Engine engine;
    // Initialised from engine, so it must stay declared after it.
    Renderer& renderer = engine.system<Renderer>();
};

// Compares each colour channel on its own and ignores alpha.
bool near(Color a, Color b, float tolerance = 0.12f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
           std::abs(a.b - b.b) < tolerance;
}

}  // namespace

TEST_F(AdPlaceholderCanvasesTest, FiveHiddenPersistentCanvasesWithTheirCloseButtons) {
    for (std::string_view name : {content::kBannerCanvas, content::kBigNativeCanvas, content::kIntersCanvas,
                                  content::kRewardVideoCanvas, content::kSettingCanvas}) {
        UiCanvas_Placeholder* c = canvas(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_FALSE(c->isShown()) << name;
        EXPECT_TRUE(c->gameObject().isPersistent()) << name;
        ASSERT_TRUE(c->BtnClose) << name;
        // The settings canvas must have a close button too, but it isn't held to the shared
        // kClosePath.
        if (name == content::kSettingCanvas) continue;
        EXPECT_EQ(c->transform().find(UiCanvas_Placeholder::kClosePath), &c->BtnClose->transform()) << name;
    }
    // The cast is unchecked and relies on the settings canvas carrying a UiCanvas_Setting; the
    // loop above has already stopped the test if the canvas is null.
    auto* setting = static_cast<UiCanvas_Setting*>(canvas(content::kSettingCanvas));
    EXPECT_TRUE(setting->BtnToggleSound && setting->BtnToggleVertial && setting->ObjSoundSign &&
                setting->ObjVertialSign);
    EXPECT_TRUE(ToastMgr::HasInstance());
}

TEST_F(AdPlaceholderCanvasesTest, AnotherEntryOfTheStartupSceneKeepsOneSet) {
    // SetUp built the first set with this flag true; false makes the builders below run as on a
    // later entry.
    GameTool::IsFirstIntoGame = false;
    engine.registerScene("FirstIn again", [] {
        content::buildAdPlaceholderCanvases();
        content::buildToastBanner();
    });
    // The canvases from SetUp are persistent and survive this load, so a second build that didn't
    // notice them would leave ten.
    engine.loadSceneNow("FirstIn again");
    engine.step(0.02f);
    std::vector<UiCanvas_Placeholder*> all;
    engine.forEachObject([&](GameObject& go) { go.getComponents(all); });
    // The vector gathers the components of all objects across the walk, so its size is the total
    // in the engine.
    EXPECT_EQ(all.size(), 5u);
    int paid = 0;
    // With a single set, the request and the click reach the same canvas, and the callback runs
    // once.
    SDKManager::Instance().ShowReward([&] { ++paid; });
    canvas(content::kRewardVideoCanvas)->BtnClose->click();
    EXPECT_EQ(paid, 1);
}

TEST_F(AdPlaceholderCanvasesTest, TheRewardCanvasDrawsOverTheGameAndItsOrangeButtonPaysOnce) {
    if (!renderer.openOffscreen(540, 960)) GTEST_SKIP() << "no offscreen renderer here";
    int paid = 0;
    SDKManager::Instance().ShowReward([&] { ++paid; });
    UiCanvas_Placeholder* reward = canvas(content::kRewardVideoCanvas);
    ASSERT_TRUE(reward->isShown());
    // The canvas was only just shown; a frame has to be stepped before there is a picture of it to
    // read.
    engine.step(0.02f);
    Texture2D frame;
    ASSERT_TRUE(renderer.readFrame(frame));
    if (const char* dir = std::getenv("QC_SHOT_DIR"))
        frame.savePNG(std::filesystem::path(dir) / "reward_placeholder.png");
    // The close button's red disc, left of its white cross.
    EXPECT_TRUE(near(colourAt(frame, *reward->BtnClose->getComponent<RectTransform>(), {0.2f, 0.5f}),
                     VectorArt::Palette::red(), 0.2f));
    Transform* claim = reward->transform().find("Panel/AD/Claim");
    ASSERT_NE(claim, nullptr);
    claim->gameObject().getComponent<Button>()->click();
    // The first click has already hidden the canvas and used up the reward, so this one must not
    // pay again.
    claim->gameObject().getComponent<Button>()->click();
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(reward->isShown());
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(AdPlaceholderCanvasesTest, TheBannerLeavesTheScreenAboveItFree) {
    if (!renderer.openOffscreen(540, 960)) GTEST_SKIP() << "no offscreen renderer here";
    SDKManager::Instance().ShowBanner();
    UiCanvas_Placeholder* banner = canvas(content::kBannerCanvas);
    ASSERT_TRUE(banner->isShown());
    // The toast is put up alongside the banner so that both are in the drawn frame.
    ToastMgr::Show("暂时没有广告！");
    engine.step(0.02f);
    Texture2D frame;
    ASSERT_TRUE(renderer.readFrame(frame));
    if (const char* dir = std::getenv("QC_SHOT_DIR"))
        frame.savePNG(std::filesystem::path(dir) / "banner.png");
    const Rect strip =
        banner->transform().find("Panel")->gameObject().getComponent<RectTransform>()->screenRect();
    // On the 960-pixel-high frame the strip must stay under 240 pixels.
    EXPECT_LT(strip.height, frame.height() / 4.f);
    // Screen y grows upwards, so a yMin of about 0 means the strip rests on the bottom edge.
    EXPECT_NEAR(strip.yMin(), 0.f, 1.f);
}
