// Pictures of the play screen's states as a player sees them (start, a round, the win panel, the
// continue offer, the defeat panel, the pause panel), in Chinese and in English, in a portrait phone
// window and a landscape desktop window. Each is written to QC_SCREENSHOT_DIR (default
// "hud-screens") for a person to look at, and must be a real frame, not a flat colour.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/core/FindObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "game/data/GameTool.h"
#include "game/framework/Localization.h"
#include "game/screens/MyBtnPause.h"
#include "game/screens/UIController.h"
#include "game/services/U8SDKInterface.h"
#include "game/services/UiCanvas_RewardVideo.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"

namespace {

struct Window {
    const char* name;
    int width, height;
};

class HudScreenshotTest : public GameplaySceneFixture, public ::testing::WithParamInterface<Window> {
  protected:
    void SetUp() override {
        const Window w = GetParam();
        eng::Screen::setWindowSize(w.width, w.height);
        renderer = &engine.system<eng::Renderer>();
        ASSERT_TRUE(renderer->openOffscreen(w.width, w.height));
        const char* dir = std::getenv("QC_SCREENSHOT_DIR");
        folder = dir && *dir ? dir : "hud-screens";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        GameplaySceneFixture::TearDown();
        GameTool::IsGameFailed = false;
        GameTool::IsGameSuccess = false;
        GameTool::IsStartGame = false;
        eng::Time::setTimeScale(1);
        Localization::ChangeLanguage(Localization::kDefaultLanguage);
        eng::Screen::setWindowSize(eng::Screen::kDefaultWidth, eng::Screen::kDefaultHeight);
    }
    void loadIn(std::string_view lang) {
        autoStart = false;
        load([lang] { Localization::ChangeLanguage(lang); });
        step(1.2f);
        ui = match->ui_Controller.get();
        ASSERT_NE(ui, nullptr);
    }
    void startRound() {
        ui->onClick_btnStart();
        ASSERT_TRUE(waitForRound());
        step(1.2f);
    }
    void tapPause() {
        eng::Transform* button = ui->infoGroup->transform().find("BtnPause");
        ASSERT_NE(button, nullptr);
        button->gameObject().getComponent<MyBtnPause>()->onClick();
        step(0.3f);  // opened (the panel animates on real time)
    }
    // Writes the frame as <state>-<lang>-<window>.png and checks it is a picture.
    void shoot(const std::string& state, std::string_view lang) {
        const std::filesystem::path file =
            folder / (state + "-" + std::string(lang) + "-" + GetParam().name + ".png");
        renderer->requestScreenshot(file);
        renderer->drawFrame();
        ASSERT_TRUE(renderer->lastScreenshotWritten()) << file;
        eng::Texture2D frame;
        ASSERT_TRUE(renderer->readFrame(frame));
        std::unordered_map<uint32_t, size_t> counts;
        for (uint32_t p : frame.raw()) ++counts[p & 0x00FFFFFFu];
        size_t top = 0;
        for (const auto& [colour, n] : counts) top = std::max(top, n);
        EXPECT_GT(counts.size(), 200u) << file << " has too few colours to be the screen";
        EXPECT_LT(static_cast<double>(top), 0.8 * static_cast<double>(frame.raw().size()))
            << file << " is mostly one colour";
    }

    eng::Renderer* renderer = nullptr;
    std::filesystem::path folder;
    UIController* ui = nullptr;
};

TEST_P(HudScreenshotTest, TheStartScreenAndARoundInBothLanguages) {
    for (std::string_view lang : {"zh-cn", "en"}) {
        SCOPED_TRACE(std::string(lang));
        loadIn(lang);
        shoot("start", lang);
        startRound();
        EXPECT_TRUE(ui->infoGroup->activeSelf());
        shoot("round", lang);
    }
}

TEST_P(HudScreenshotTest, TheWinPanelTheContinueOfferTheDefeatPanelAndThePause) {
    for (std::string_view lang : {"zh-cn", "en"}) {
        SCOPED_TRACE(std::string(lang));
        loadIn(lang);
        startRound();
        match->addScore(230);
        match->gameWin();
        step(6.5f);  // the panel at 3 s, its buttons at 6 s, the count-up done
        ASSERT_TRUE(ui->gameResult->activeSelf());
        shoot("win", lang);
    }
    // The video button stops the needle and marks its segment; with the scene's placeholder removed,
    // the video ends unwatched at once and the panel stays.
    U8SDKInterface::UseBackend(U8SDKInterface::Backend::Test);
    if (auto* canvas = eng::findObjectOfType<UiCanvas_RewardVideo>(true))
        eng::GameObject::destroy(&canvas->gameObject());
    frame();
    match->onWatchVideoGetCoin();
    U8SDKInterface::UseBackend(std::nullopt);
    step(0.3f);
    ASSERT_TRUE(ui->gameResult->activeSelf());
    shoot("win-stopped", "en");

    loadIn("zh-cn");
    startRound();
    tapPause();
    shoot("pause", "zh-cn");
    eng::Time::setTimeScale(1);

    loadIn("zh-cn");
    startRound();
    match->addScore(90);
    match->gameLose();
    step(3.2f);
    ASSERT_TRUE(ui->continuePopup->activeSelf());
    shoot("continue", "zh-cn");
    ui->btn_cancelContinue();
    step(3.5f);
    ASSERT_TRUE(ui->gameResult->activeSelf());
    shoot("defeat", "zh-cn");

    loadIn("en");
    startRound();
    match->gameLose();
    step(1.2f);
    ui->btn_cancelContinue();
    step(3.5f);
    ASSERT_TRUE(ui->gameResult->activeSelf());
    shoot("defeat", "en");
}

TEST_P(HudScreenshotTest, TheStartScreensPopups) {
    for (std::string_view lang : {"zh-cn", "en"}) {
        loadIn(lang);
        for (const char* name : {"SettingPanel", "TrySkinPanel", "StarterPackagePanel"}) {
            eng::Transform* panel = ui->transform().find(name);
            ASSERT_NE(panel, nullptr) << name;
            panel->gameObject().setActive(true);
            step(1.2f);  // opened, and the trial skin's close button is back
            shoot(name, lang);
            panel->gameObject().setActive(false);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, HudScreenshotTest,
                         ::testing::Values(Window{"portrait", 540, 960}, Window{"landscape", 1280, 720}),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
