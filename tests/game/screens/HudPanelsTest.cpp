// The HUD and the panels around the match, in the real game scene: presses go through the headless
// pointer onto the buttons a player sees.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/FindObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/GameTool.h"
#include "game/framework/EventManager.h"
#include "game/framework/Localization.h"
#include "game/framework/LocalizedText.h"
#include "game/screens/MyGameOverPanel.h"
#include "game/screens/MyPause.h"
#include "game/screens/MyTrySkin.h"
#include "game/screens/NotificationPopup.h"
#include "game/screens/PopupBase.h"
#include "game/screens/RateUs.h"
#include "game/screens/Setting.h"
#include "game/screens/UIController.h"
#include "game/services/Purchaser.h"
#include "game/services/SDKManager.h"
#include "game/services/ToastMgr.h"
#include "tests/game/match/MatchFlowFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using eng::GameObject;

// Drives the panels with presses at the place where a button is drawn, or by calling a handler
// directly when the button itself isn't the point. A test loads the scene first, since ui and the
// element paths exist only after that.
class HudPanelsTest : public MatchFlowFixture {
  protected:
    void SetUp() override {
        MatchFlowFixture::SetUp();
        // The rating test asks for a store page. With opening switched off the address is only
        // recorded, and no outside program starts.
        eng::Application::setOpenUrlEnabled(false);
    }
    void TearDown() override {
        MatchFlowFixture::TearDown();
        // The language is global and outlives the scene, so it is put back for the tests that
        // follow.
        Localization::ChangeLanguage(Localization::kDefaultLanguage);
    }
    // The scene with the start screen waiting for the tap.
    void loadStartScreen() {
        // This must be set before the load, or the match would start without waiting for the tap.
        autoStart = false;
        load();
        step(1.2f);
        ui = match->ui_Controller.get();
        ASSERT_NE(ui, nullptr);
    }
    // An element of the screen by its path below the HUD's root, shown or not.
    GameObject* object(const std::string& path) {
        eng::Transform* t = match->ui_Controller->transform().find(path);
        // A function that returns a value can't use ASSERT, so the missing path is recorded as a
        // failure and null is returned.
        if (!t) ADD_FAILURE() << "no " << path;
        return t ? &t->gameObject() : nullptr;
    }
    // A tap on the element's centre, through the pointer, as a finger would.
    void tap(GameObject& target) {
        auto* rt = target.getComponent<eng::RectTransform>();
        ASSERT_NE(rt, nullptr) << target.name();
        // The point comes from the element's laid-out rectangle, so the tap follows a button that
        // is moved in the layout. Whatever lies at that point gets the press.
        eng::Vec2 c = rt->screenRect().center();
        eng::Input::injectPointerDown(c);
        // Press and release fall in separate frames, so the interface sees the button go down
        // before it comes up, which makes a click.
        frame();
        eng::Input::injectPointerUp(c);
        frame();
    }
    void tapChild(GameObject& parent, const std::string& path) {
        eng::Transform* t = parent.transform().find(path);
        ASSERT_NE(t, nullptr) << path;
        tap(t->gameObject());
    }
    // A missing label gives a text that no test expects, so the comparison fails and the test
    // doesn't crash.
    std::string text(const eng::Ref<eng::Text>& label) { return label ? label->text() : "<none>"; }

    UIController* ui = nullptr;
};

TEST_F(HudPanelsTest, TheTapToStartButtonStartsTheMatchAndTheHudFollowsASecondLater) {
    loadStartScreen();
    ASSERT_TRUE(ui->btnTapToStart->activeInHierarchy());
    EXPECT_FALSE(ui->infoGroup->activeSelf());
    tap(*ui->btnTapToStart.get());
    EXPECT_FALSE(ui->btnTapToStart->activeSelf());
    // The start request is counted even when no skin is offered; the test of every fourth request
    // depends on this count.
    EXPECT_EQ(GameTool::GetSkinPanleCount(), 1);
    ASSERT_TRUE(waitForRound());
    step(1.1f);
    EXPECT_FALSE(ui->startGroup->activeSelf());
    EXPECT_TRUE(ui->infoGroup->activeSelf());
    // Missions are stored from 0 and shown from 1.
    EXPECT_EQ(text(ui->txtLevel), "关卡 : " + std::to_string(holder->gameData.missionNum + 1));
}

// Every fourth start request from the second on offers the trial skin first; closing the offer (by
// the back key too) lets the start go on.
TEST_F(HudPanelsTest, EveryFourthStartRequestOffersTheTrialSkinAndClosingItStarts) {
    struct Case {
        int storedBefore;
        bool offer;
    };
    // The request being made is number storedBefore + 1, and it brings the offer when that is a
    // multiple of 4: 3 stored makes the fourth and 7 the eighth, while 6 makes only the seventh.
    for (Case c :
         {Case{0, false}, Case{1, false}, Case{2, false}, Case{3, true}, Case{6, false}, Case{7, true}}) {
        SCOPED_TRACE(c.storedBefore);
        // The game's static flags survive a new scene, so those left by the previous pass are
        // cleared before loading.
        resetFlags();
        autoStart = false;
        load([c] { eng::PlayerPrefs::setInt(GameTool::kSkinPanelCount, c.storedBefore); });
        step(1.2f);
        ui = match->ui_Controller.get();
        GameObject* skin = object("TrySkinPanel");
        ui->onClick_btnStart();
        frame();
        EXPECT_EQ(GameTool::GetSkinPanleCount(), c.storedBefore + 1);
        EXPECT_EQ(skin->activeSelf(), c.offer);
        // The flag marks a start that is held up by the offer. It is cleared on closing, when the
        // start goes on.
        EXPECT_EQ(GameTool::IsStartGame, c.offer);
        if (c.offer) {
            EXPECT_EQ(GameManager::popupBase.get(), skin->getComponent<MyTrySkin>());
            // Half a second is allowed to pass, to show that the match is really held back and not
            // just a frame late.
            step(0.5f);
            EXPECT_FALSE(GameManager::is_gameStart) << "the start waits for the offer";
            pressKey(eng::Key::Escape);
            EXPECT_FALSE(skin->activeSelf());
            EXPECT_FALSE(GameTool::IsStartGame);
        }
        EXPECT_TRUE(waitForRound());
    }
}

TEST_F(HudPanelsTest, ATrialBowVideoDressesTheHeroAndStartsTheMatch) {
    U8SDKInterface::UseBackend(U8SDKInterface::Backend::NoAd);  // every video is watched at once
    loadStartScreen();
    GameObject* skinObject = object("TrySkinPanel");
    auto* skin = skinObject->getComponent<MyTrySkin>();
    // The panel is opened directly here and not by a start request, so the flag that lets the
    // match start on closing has to be set by hand.
    GameTool::IsStartGame = true;
    skinObject->setActive(true);
    EXPECT_FALSE(skin->BtnClose->gameObject().activeSelf()) << "the close button waits a second";
    step(1.1f);
    EXPECT_TRUE(skin->BtnClose->gameObject().activeSelf());
    EXPECT_NE(skin->Img1->sprite(), nullptr);
    // The count is read before the press, so the check below sees exactly one more video, whatever
    // the store held.
    const int videos = GameTool::GetTotalVideoCount();
    skin->OnClickSkinBtn2();
    step(2.f);  // the test back-end's video plays and pays
    EXPECT_FALSE(skinObject->activeSelf());
    EXPECT_EQ(GameTool::GetTotalVideoCount(), videos + 1);
    EXPECT_FALSE(GameTool::IsStartGame);
    EXPECT_TRUE(waitForRound());
}

TEST_F(HudPanelsTest, PauseStopsGameTimeUntilContinueAndRestartReplaysWithTimeRunning) {
    loadStartScreen();
    ui->onClick_btnStart();
    ASSERT_TRUE(waitForRound());
    step(1.1f);
    GameObject* pause = object("PausePanel");
    tap(*object("InfoGroup/BtnPause"));
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    const float before = eng::Time::time();
    // Frames go on running during this step, and only the game's clock stands still. The panel's
    // own buttons must therefore work at time scale 0.
    step(0.5f);
    EXPECT_EQ(eng::Time::time(), before) << "game time stands still behind the pause panel";
    tapChild(*pause, "Box/BtnContinue");
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 1.f);

    tap(*object("InfoGroup/BtnPause"));
    ASSERT_EQ(eng::Time::timeScale(), 0.f);
    // A score is added so that the reset by the restart can be seen; it would be 0 anyway
    // otherwise.
    match->addScore(50);
    tapChild(*pause, "Box/BtnRestart");
    EXPECT_FALSE(pause->activeSelf());
    // The restart must set the time scale back to 1, as the new round could not get going on a
    // stopped clock.
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_EQ(match->score, 0);
    EXPECT_TRUE(waitForRound()) << "the restarted mission starts by itself";
    step(1.1f);
    EXPECT_TRUE(ui->infoGroup->activeSelf());
    EXPECT_FALSE(ui->startGroup->activeSelf());
}

TEST_F(HudPanelsTest, TheResultCountsUpToTheScoreAndShowsTheVariantOfTheOutcome) {
    loadStartScreen();
    // The arguments are the outcome, the coins, the score and the best score. Coins and best are
    // shown at once, and only the score counts up.
    ui->gameResultOnShow(true, 120, 345, 900);
    EXPECT_TRUE(ui->gameResult->activeSelf());
    EXPECT_EQ(text(ui->over_txtCoin), "金币 : 120");
    EXPECT_EQ(text(ui->over_txtBest), "最高 : 900");
    for (auto& go : ui->objGameWin) EXPECT_TRUE(go->activeSelf());
    for (auto& go : ui->objGameOver) EXPECT_FALSE(go->activeSelf());
    step(0.3f);
    // After 0.3 s the number must lie strictly between 0 and 345. The later step gives it 1.3 s in
    // all, enough to land on the exact score.
    const int midway = std::stoi(text(ui->over_txtScore));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 345);
    step(1.f);
    EXPECT_EQ(text(ui->over_txtScore), "345");
    EXPECT_FALSE(ui->is_count);

    // Defeat with no score: 0 at once, the defeat parts only.
    ui->gameResult->setActive(false);
    // With a score of 0 there is nothing to count, so the text must be right and is_count false
    // after a single frame.
    ui->gameResultOnShow(false, 5, 0, 900);
    frame();
    EXPECT_EQ(text(ui->over_txtScore), "0");
    EXPECT_FALSE(ui->is_count);
    for (auto& go : ui->objGameWin) EXPECT_FALSE(go->activeSelf());
    for (auto& go : ui->objGameOver) EXPECT_TRUE(go->activeSelf());
}

TEST_F(HudPanelsTest, ADefeatShowsTheFailTipAndTheButtonsThreeSecondsLaterAWinNoTip) {
    loadStartScreen();
    auto* pacing = ui->gameResult->getComponent<MyGameOverPanel>();
    // Raised beforehand so that the check further down can show it being cleared when the result
    // is shown.
    GameTool::IsGameFailed = true;
    ui->gameResultOnShow(false, 0, 10, 10);
    EXPECT_TRUE(pacing->ObjFailTip->activeSelf());
    EXPECT_FALSE(pacing->ObjBtnGroup->activeSelf());
    EXPECT_FALSE(GameTool::IsGameSuccess);
    EXPECT_FALSE(GameTool::IsGameFailed);
    // The two steps bracket the delay: 2.8 s is just short of three seconds, and 3.2 s is just
    // past them.
    step(2.8f);
    EXPECT_FALSE(pacing->ObjBtnGroup->activeSelf());
    step(0.4f);
    EXPECT_TRUE(pacing->ObjBtnGroup->activeSelf());

    ui->gameResult->setActive(false);
    // The same panel is shown a second time, so the buttons must be hidden again and wait their
    // three seconds anew; those left visible by the defeat must not carry over.
    ui->gameResultOnShow(true, 0, 10, 10);
    EXPECT_FALSE(pacing->ObjFailTip->activeSelf());
    EXPECT_FALSE(pacing->ObjBtnGroup->activeSelf());
    EXPECT_TRUE(GameTool::IsGameSuccess);
    LogCapture log;
    // This event's arrival is checked by its log line; the buttons are checked after the delay, as
    // before.
    EventManager::Instance().DispatchClientEvent(ClientEventType::ShowBtnGroup);
    EXPECT_TRUE(log.contains("++++++ShowBtnGroup+++++++++"));
    step(3.2f);
    EXPECT_TRUE(pacing->ObjBtnGroup->activeSelf());
}

TEST_F(HudPanelsTest, TheContinueOfferCountsDownOnGameTimeAndDeclinesItselfOnceAtZero) {
    loadStartScreen();
    ui->onShowContinue();
    EXPECT_EQ(text(ui->txt_timeContinue), "10");
    // Three whole seconds have passed at 3.05 s, so 10 has gone down to 7. The extra 0.05 keeps
    // the check clear of the tick itself.
    step(3.05f);
    EXPECT_EQ(text(ui->txt_timeContinue), "7");
    // At time scale 0 the offer must not run out behind the video: two seconds of frames pass and
    // the number stays at 7.
    eng::Time::setTimeScale(0);  // a video is showing
    step(2.f);
    EXPECT_EQ(text(ui->txt_timeContinue), "7");
    eng::Time::setTimeScale(1);
    // The frozen time doesn't count: 3.05 + 6.9 = 9.95 s have run, which is nine ticks and shows
    // 1. The next 0.2 s crosses the tenth tick and closes the offer.
    step(6.9f);
    EXPECT_EQ(text(ui->txt_timeContinue), "1");
    EXPECT_TRUE(ui->continuePopup->activeSelf());
    step(0.2f);
    EXPECT_FALSE(ui->continuePopup->activeSelf());
    step(0.1f);
    EXPECT_TRUE(ui->gameResult->activeSelf()) << "the defeat panel";
    for (auto& go : ui->objGameOver) EXPECT_TRUE(go->activeSelf());
    // The timer is gone: nothing declines a second time.
    ui->gameResult->setActive(false);
    // The result was hidden by hand, so a further decline would bring it back and be seen.
    step(2.f);
    EXPECT_FALSE(ui->gameResult->activeSelf());
}

TEST_F(HudPanelsTest, APressOnTheContinueOfferStopsItsTimerAtOnce) {
    loadStartScreen();
    ui->onShowContinue();
    step(1.05f);
    tapChild(*ui->continuePopup.get(), "Box/BtnCancel");
    EXPECT_FALSE(ui->continuePopup->activeSelf());
    EXPECT_TRUE(ui->gameResult->activeSelf());
    ui->gameResult->setActive(false);
    // About nine seconds were left at the press, so ten are enough for a forgotten timer to run
    // out and show the result again.
    step(10.f);
    EXPECT_FALSE(ui->gameResult->activeSelf()) << "the count-down does not run on after a decline";
}

TEST_F(HudPanelsTest, SettingsApplyTheVolumesSaveThemAndFlipVibrationInTheRecord) {
    loadStartScreen();
    tap(*object("StartGroup/BtnSetting"));
    GameObject* panel = object("SettingPanel");
    ASSERT_TRUE(panel->activeSelf());
    step(0.3f);  // opened
    auto* setting = panel->getComponent<Setting>();
    EXPECT_EQ(GameManager::popupBase.get(), setting);
    EXPECT_EQ(setting->imgTick->activeSelf(), holder->gameData.is_vibrate);

    // The starting value is kept and the checks ask for its opposite, so the test holds whichever
    // way the record begins.
    const bool vibrate = holder->gameData.is_vibrate;
    tapChild(*panel, "Box/Vibrate");
    EXPECT_EQ(holder->gameData.is_vibrate, !vibrate);
    EXPECT_EQ(setting->imgTick->activeSelf(), !vibrate);
    GameData stored;
    // The stored text is parsed into a separate record, so a change made only in memory would fail
    // here.
    ASSERT_TRUE(stored.overwriteFromText(eng::PlayerPrefs::getString(holder->gameData.namePre), nullptr));
    EXPECT_EQ(stored.is_vibrate, !vibrate);

    // Moving a slider changes the live record at once. The stored volumes are read only after
    // sliderClickUp, the point where they are saved.
    setting->musicSlider->setValue(0.25f);
    setting->soundSlider->setValue(0.4f);
    EXPECT_FLOAT_EQ(holder->gameData.musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(holder->gameData.soundVolume, 0.4f);
    setting->sliderClickUp();
    ASSERT_TRUE(stored.overwriteFromText(eng::PlayerPrefs::getString(holder->gameData.namePre), nullptr));
    EXPECT_FLOAT_EQ(stored.musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(stored.soundVolume, 0.4f);

    pressKey(eng::Key::Escape);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(GameManager::popupBase);
}

TEST_F(HudPanelsTest, TheLanguageSwitchRelabelsTheScreenAndIsKeptForTheNextStart) {
    loadStartScreen();
    tap(*object("StartGroup/BtnSetting"));
    GameObject* panel = object("SettingPanel");
    step(0.3f);
    tapChild(*panel, "Box/BtnEnglish");
    step(0.1f);
    EXPECT_EQ(Localization::CurrentLanguage(), "en");
    EXPECT_EQ(eng::PlayerPrefs::getString(Localization::kLanguagePref), "en");
    // The label is looked up once and used again after the switch back to Chinese, so the same
    // object must be given a new text both times.
    auto* caption = ui->btnTapToStart->transform().find("Label")->gameObject().getComponent<eng::Text>();
    EXPECT_EQ(caption->text(), "Tap to start");
    EXPECT_TRUE(panel->getComponent<Setting>()->tickEnglish->activeSelf());

    // Init reads the stored choice, so the language must come back from the preference as it would
    // when the program starts.
    Localization::Init();  // the next start
    EXPECT_EQ(Localization::CurrentLanguage(), "en");

    tapChild(*panel, "Box/BtnChinese");
    step(0.1f);
    EXPECT_EQ(caption->text(), "点击开始");
    EXPECT_EQ(eng::PlayerPrefs::getString(Localization::kLanguagePref), "zh-cn");
}

TEST_F(HudPanelsTest, TableTextsWithBackslashNShowALineBreak) {
    loadStartScreen();
    // In the C++ source a doubled backslash is one character, so the input holds a backslash
    // followed by n, as the table does. A backslash that isn't followed by n is kept as it is.
    EXPECT_EQ(Localization::LineBreaks("a\\nb\\n"), "a\nb\n");
    EXPECT_EQ(Localization::LineBreaks("no break \\ here"), "no break \\ here");

    NotificationPopup* note = NotificationPopup::ins.get();
    ASSERT_NE(note, nullptr);
    // onShow does the replacement itself, for a plain text as well as for one from the table.
    // Spaces around the break are kept.
    note->onShow("Video not ready. \\n Please comeback later! ");
    EXPECT_EQ(note->txtContent->text(), "Video not ready. \n Please comeback later! ");
    note->onShow(Localization::GetString("hero_unlock_success"));
    EXPECT_EQ(note->txtContent->text(), "恭喜! \n解锁英雄成功!!!");
}

TEST_F(HudPanelsTest, TheNotificationReplacesItsHandlersOnEveryShow) {
    loadStartScreen();
    NotificationPopup* note = NotificationPopup::ins.get();
    int calls = 0;
    // Both handlers raise the same counter. If the second show added its handler to the first, the
    // one press would count 2.
    note->onShow("one", [&] { ++calls; });
    note->onShow("two", [&] { ++calls; });
    EXPECT_TRUE(note->parrent->activeSelf());
    tap(note->btnOk->gameObject());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(note->parrent->activeSelf());
}

TEST_F(HudPanelsTest, RatingOpensTheStorePageAndIsRememberedCancelStoresNothing) {
    loadStartScreen();
    GameObject* rate = object("RateUs");
    rate->setActive(true);
    // The later button is tried first, while the key is still absent; after a rating the store
    // could no longer show that cancelling writes nothing.
    tapChild(*rate, "Box/BtnLater");
    EXPECT_FALSE(rate->activeSelf());
    EXPECT_FALSE(eng::PlayerPrefs::hasKey(RateUs::kClickRate));
    rate->setActive(true);
    tapChild(*rate, "Box/BtnRate");
    EXPECT_FALSE(rate->activeSelf());
    EXPECT_EQ(eng::PlayerPrefs::getInt(RateUs::kClickRate), 1);
    EXPECT_EQ(eng::Application::lastOpenedURL(), "market://details?id=" + std::string(RateUs::kPackageId));
}

TEST_F(HudPanelsTest, AnEntryWithoutItsScreenOpensThePlaceholderAndARegisteredOneIsBuiltOnce) {
    loadStartScreen();
    // An unregistered name must still give the player something to close, so the placeholder is
    // returned and is held as the open pop-up.
    GameObject* shown = ui->openScreen("NoSuchScreen");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, ui->placeholderPopup.get());
    EXPECT_EQ(GameManager::popupBase.get(), shown->getComponent<PopupBase>());
    pressKey(eng::Key::Escape);
    EXPECT_FALSE(shown->activeSelf());

    int builds = 0;
    UIController::registerScreen("TestScreen", [&builds](eng::Transform& parent) {
        ++builds;
        GameObject* go = GameObject::create("TestScreen", &parent);
        go->addComponent<eng::RectTransform>();
        // The screen is handed over hidden, so the check that it is active shows that openScreen
        // does the showing.
        go->setActive(false);
        return go;
    });
    GameObject* first = ui->openScreen("TestScreen");
    first->setActive(false);
    // The second call returns the object built by the first, now shown again, and the build count
    // stays at 1. A screen therefore keeps its state between openings.
    EXPECT_EQ(ui->openScreen("TestScreen"), first);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(first->activeSelf());
}

TEST_F(HudPanelsTest, TheCoinShortcutOpensTheShopOnlyFromTheStartScreen) {
    loadStartScreen();
    ui->onClick_btnStart();
    ASSERT_TRUE(waitForRound());
    // The handler is called directly, so the refusal must come from the match's state and not from
    // a hidden button.
    ui->btn_openShopCoin();
    EXPECT_FALSE(ui->shopGroup->activeSelf()) << "not during a round";

    // The flags of the running round would otherwise reach the second scene, which has to begin at
    // the start screen.
    resetFlags();
    loadStartScreen();
    ui->btn_openShopCoin();
    EXPECT_TRUE(ui->shopGroup->activeSelf());
    EXPECT_FALSE(GameManager::is_camMove);
    // The change takes about a second: the start group goes away and the view widens from 3.0 to
    // 3.5. Closing the shop runs it backwards, so each direction is given 1.1 s.
    step(1.1f);
    EXPECT_FALSE(ui->startGroup->activeSelf());
    EXPECT_NEAR(ui->_camera->orthographicSize(), 3.5f, 1e-3f);
    ui->btn_closeShop();
    step(1.1f);
    EXPECT_TRUE(ui->startGroup->activeSelf());
    EXPECT_TRUE(GameManager::is_camMove);
    EXPECT_NEAR(ui->_camera->orthographicSize(), 3.0f, 1e-3f);
}

}  // namespace

namespace {

// Every label of the play screen names a key of the table, and every key has both languages.
TEST_F(HudPanelsTest, EveryTextOfTheScreenIsInTheTableInBothLanguages) {
    loadStartScreen();
    std::vector<LocalizedText*> labels;
    eng::findObjectsOfType(labels, true);
    // The loop below would pass with nothing to look at, so a search that found few labels is a
    // failure by itself.
    ASSERT_GT(labels.size(), 40u);
    for (const char* lang : {"zh-cn", "en"}) {
        Localization::ChangeLanguage(lang);
        for (LocalizedText* label : labels) {
            const std::string text = Localization::GetString(label->key);
            // GetString answers an unknown key with this marker instead of an empty text, so both
            // checks are needed.
            EXPECT_EQ(text.find("[invalid key"), std::string::npos) << label->key << " in " << lang;
            EXPECT_FALSE(text.empty()) << label->key << " in " << lang;
        }
    }
    // The raw table is read as well, because the labels reach only the keys they name and messages
    // such as the hero unlock have none.
    std::optional<std::string_view> table = eng::Resources::loadText(Localization::kResourcePath);
    ASSERT_TRUE(table);
    std::vector<std::string_view> fields;
    std::vector<std::string_view> lines = Localization::SplitLines(*table);
    // The first line holds the column headings. Each line after it must split into exactly three
    // fields: the key and one text for each language.
    for (size_t i = 1; i < lines.size(); ++i) {
        Localization::SplitFields(lines[i], fields);
        ASSERT_EQ(fields.size(), 3u) << lines[i];
        EXPECT_FALSE(Localization::CleanField(fields[1]).empty()) << lines[i];
        EXPECT_FALSE(Localization::CleanField(fields[2]).empty()) << lines[i];
    }
}

TEST_F(HudPanelsTest, TheStarterPackIsClaimedFreeOnceAndThePanelClosesItself) {
    loadStartScreen();
    EventManager::Instance().DispatchClientEvent(ClientEventType::ShowStarterPackagePanel);
    GameObject* panel = object("StarterPackagePanel");
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_TRUE(GameTool::IsShowSpecialRewardPanel);
    // Read before the claim, so the 500 is checked as a gain on whatever the match holds.
    const int coins = match->coin;
    step(0.3f);
    tapChild(*panel, "Box/BtnClaim");
    EXPECT_FALSE(object("StarterPackagePanel/Box/BtnClaim")->activeSelf());
    EXPECT_TRUE(GameTool::GetStarPackage());
    EXPECT_EQ(match->coin, coins + 500);
    // A save writes the match's own count over the record. Had the pack paid only into the record,
    // its 500 coins would be lost here.
    match->saveData();  // the match's next save keeps the pack's coins
    EXPECT_EQ(holder->gameData.coin, coins + 500);
    EXPECT_EQ(text(ui->txtCoin), std::to_string(coins + 500));
    // The panel closes by itself about three seconds after the claim, without another press.
    step(3.2f);
    EXPECT_FALSE(panel->activeSelf());
    // Shown again: the claim is by video now.
    panel->setActive(true);
    EXPECT_TRUE(object("StarterPackagePanel/Box/BtnClaim/Ad")->activeSelf());
    // The flag is static and would carry over into the next test, so it is lowered by hand.
    GameTool::IsShowSpecialRewardPanel = false;
}

// The toasts of a video that cannot be shown are in the player's language.
TEST_F(HudPanelsTest, TheNoVideoToastsFollowTheLanguage) {
    loadStartScreen();
    Localization::ChangeLanguage("en");
    eng::Application::setInternetReachability(eng::NetworkReachability::NotReachable);
    // Without a network the request is turned down at once: the call returns false, and the toast
    // is the player's only answer.
    EXPECT_FALSE(SDKManager::Instance().ShowReward([] {}, [] {}));
    frame();
    ToastMgr* toast = ToastMgr::Find();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->shownText(), "Please connect to the network!");
    // The network state is global like the language, so both are put back before the test ends.
    eng::Application::setInternetReachability(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    Localization::ChangeLanguage(Localization::kDefaultLanguage);
}

// Bought coins reach the match's own count, so its next save keeps them.
TEST_F(HudPanelsTest, BoughtCoinsSurviveTheMatchsNextSave) {
    loadStartScreen();
    auto* purchaser = eng::findObjectOfType<Purchaser>(true);
    ASSERT_NE(purchaser, nullptr);
    const int coins = match->coin;
    // The purchase is reported directly, without a shop. The 120 coins must go into match->coin,
    // since the next save takes its value from there.
    purchaser->purchaserSuccess(120);
    EXPECT_EQ(match->coin, coins + 120);
    match->saveData();
    EXPECT_EQ(holder->gameData.coin, coins + 120);
    EXPECT_EQ(text(ui->txtCoin), std::to_string(coins + 120));
}

}  // namespace

namespace {

// The achievements button's red dot looks at the record each time it is shown, not in between.
TEST_F(HudPanelsTest, TheRedDotFollowsAWaitingGiftAtTheNextShowing) {
    loadStartScreen();
    GameObject* button = object("StartGroup/BtnAchievement");
    GameObject* dot = object("StartGroup/BtnAchievement/RedNode");
    ASSERT_FALSE(holder->achievementData.achievements.empty());
    // All steps are set back to Process, so no gift left in the record can light the dot before
    // the test sets one.
    for (Achievement& a : holder->achievementData.achievements)
        for (AchievementInfo& step : a.achievementInfos) step.statusAchis = StatusAchi::Process;
    // The dot is worked out when the button is enabled, so hiding and showing the button stands
    // for a return to the menu.
    button->setActive(false);
    button->setActive(true);
    EXPECT_FALSE(dot->activeSelf());
    // The record is changed behind the menu's back. A frame alone must leave the dot dark, and the
    // next showing must light it.
    holder->achievementData.achievements[0].achievementInfos[0].statusAchis = StatusAchi::GetGift;
    frame();
    EXPECT_FALSE(dot->activeSelf()) << "not while the menu stays shown";
    button->setActive(false);
    button->setActive(true);
    EXPECT_TRUE(dot->activeSelf());
}

}  // namespace
