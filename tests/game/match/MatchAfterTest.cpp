// What follows a match and what a round can buy: the continue offer's outcomes, replay, the level
// change, the win panel's grants and the power-ups' payment, in the real game scene.
#include <filesystem>
#include <string>

#include "engine/core/FindObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/data/GameTool.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/Coin.h"
#include "game/fighters/ObjectPooling.h"
#include "game/framework/EventManager.h"
#include "game/match/Platform.h"
#include "game/match/ToolControl.h"
#include "game/services/SDKManager.h"
#include "game/services/UiCanvas_RewardVideo.h"
#include "tests/game/match/MatchFlowFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Drives the loaded game scene to the end of a match, by felling a fighter directly, then steps
// game time and checks the panels, counters, coins and stored text that follow. Each test loads
// the scene itself and waits for a round before it acts, because the fighters and panels it uses
// belong to that scene. Outcomes pass through static flags such as GameManager::is_gameStart and
// the GameTool values, so tests give them telling values first and the fixture resets the GameTool
// ones around each test. Steps are chosen to fall just before or just after a delay, which pins
// the delay from both sides.
class MatchAfterTest : public MatchFlowFixture {
  protected:
    // The hero falls mid-round; 1 s later the continue offer is up.
    void loseRound() {
        // A fatal assertion in a helper returns from the helper only; the calling test goes on.
        ASSERT_TRUE(waitForRound());
        // With the enemy's shots switched off, its arrows cannot alter the state that the caller
        // compares afterwards.
        match->enemyIns->rateHit = -1;
        killHero();
        // Checked before any step: the fall itself must end the round, not a later frame.
        ASSERT_FALSE(GameManager::is_gameStart);
        step(1.1f);
    }
    static ObjectPooling* pool() { return ObjectPooling::ins.get(); }
    // Answers false as well when the controller or its panel reference is empty, so only a true
    // answer proves that a panel exists and is up.
    bool resultShown() const {
        UIController* ui = match->ui_Controller.get();
        return ui && ui->gameResult && ui->gameResult->activeSelf();
    }
};

// Gives the enemy's health and the score values that a fresh round would not have, loses,
// continues, and compares. A continue that rebuilt the round would show up as a different enemy
// pointer, a refilled enemy or a score other than 40.
TEST_F(MatchAfterTest, AContinueRestoresTheHeroOnlyAndTheEnemyShootsAgain) {
    U8SDKInterface::UseBackend(U8SDKInterface::Backend::NoAd);  // every video is watched at once
    load();
    ASSERT_TRUE(waitForRound());
    Enemy* e = match->enemyIns.get();
    e->HP_current -= 7;
    const float enemyHp = e->HP_current;
    match->addScore(40);
    const int round = match->currentRound;
    const int videos = holder->gameData.numWatchVideo;
    const int totalVideos = GameTool::GetTotalVideoCount();
    loseRound();
    ASSERT_TRUE(hero->is_die);

    // This back-end grants the video inside the call, so the checks below need no frame in
    // between.
    match->onWatchVideoToContinue();
    EXPECT_TRUE(GameManager::is_gameStart);
    EXPECT_TRUE(GameManager::is_camMove);
    EXPECT_FALSE(hero->is_die);
    EXPECT_FLOAT_EQ(hero->HP_current, static_cast<float>(hero->HP));
    EXPECT_EQ(match->enemyIns.get(), e) << "the same enemy";
    EXPECT_FLOAT_EQ(e->HP_current, enemyHp);
    EXPECT_EQ(match->currentRound, round);
    EXPECT_EQ(match->score, 40);
    EXPECT_EQ(holder->gameData.numWatchVideo, videos + 1);
    // The stored text is searched as well as the field in memory: the new count must already be
    // saved when the call returns.
    EXPECT_NE(storedGameData().find("\"numWatchVideo\":" + std::to_string(videos + 1)), std::string::npos);
    EXPECT_EQ(GameTool::GetTotalVideoCount(), totalVideos + 1);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_FALSE(resultShown());
    // loseRound left rateHit at -1, so the test watches archeryUpNow instead of waiting for a hit.
    EXPECT_TRUE(stepUntil([&] { return e->archeryUpNow(); }, 6.f)) << "the enemy's attack loop runs again";
    EXPECT_TRUE(waitForRound()) << "the hero can shoot again";
    EXPECT_EQ(match->currentRound, round);
}

// A table with a single enemy makes the first kill win the mission. Times count from the frame
// where is_gameStart drops: at 2.8 s the panel is still closed, at 3.1 s it is open without its
// button group, and at 6.2 s the group is up.
TEST_F(MatchAfterTest, TheWinPanelOpensAfterThreeSecondsAndItsButtonsAfterSix) {
    loadWith(R"({"missions":[{"enemyInfos":[{"id":1,"_name":"Poacher","level":0,"obstacles":0}]}]})", [] {});
    ASSERT_TRUE(waitForRound());
    // Any value but 1 works here; it makes the reset to 1 at the win visible.
    GameTool::RewardRate = 4;
    killEnemy();
    // The end of the round is polled for rather than assumed, so the steps that follow are
    // measured from the win and not from the kill.
    ASSERT_TRUE(stepUntil([&] { return !GameManager::is_gameStart; }, 2.f));
    EXPECT_EQ(GameTool::RewardRate, 1);
    EXPECT_FALSE(match->_objBtnGroup->activeSelf());
    EXPECT_FALSE(match->_objBtnWatchVideo->activeSelf());
    EXPECT_TRUE(match->_objCoinReweard->activeSelf());
    step(2.8f);
    EXPECT_FALSE(resultShown());
    step(0.3f);
    EXPECT_TRUE(resultShown());
    EXPECT_TRUE(match->_objBtnWatchVideo->activeSelf());
    EXPECT_TRUE(match->_objRewardText->activeSelf());
    EXPECT_FALSE(match->_objBtnGroup->activeSelf());
    step(3.1f);
    EXPECT_TRUE(match->_objBtnGroup->activeSelf());
}

TEST_F(MatchAfterTest, AScoreThatLandsAfterTheWinIsTheBestThePanelShows) {
    loadWith(R"({"missions":[{"enemyInfos":[{"id":1,"_name":"Poacher","level":0,"obstacles":0}]}]})", [] {});
    ASSERT_TRUE(waitForRound());
    killEnemy();
    ASSERT_TRUE(stepUntil([&] { return !GameManager::is_gameStart; }, 2.f));
    // Added while the panel is still closed. A best score taken at the moment of the win would
    // miss these 50 points and differ from the final score.
    match->addScore(50);  // the killing hit's score comes 1.2 s after it landed, after the win
    step(3.1f);
    ASSERT_TRUE(resultShown());
    ASSERT_TRUE(match->dataHolder);
    EXPECT_EQ(match->dataHolder->gameData.highScore, match->score);
}

// Brackets the one-second delay: closed at 0.9 s, open at 1.1 s. The coin reward object, which a
// win switches on, has to stay off after a defeat.
TEST_F(MatchAfterTest, TheContinueOfferOpensOneSecondAfterTheHeroFalls) {
    load();
    ASSERT_TRUE(waitForRound());
    killHero();
    UIController* ui = match->ui_Controller.get();
    step(0.9f);
    EXPECT_FALSE(ui->continuePopup->activeSelf());
    step(0.2f);
    EXPECT_TRUE(ui->continuePopup->activeSelf());
    EXPECT_FALSE(match->_objCoinReweard->activeSelf());
}

TEST_F(MatchAfterTest, EveryDefeatReachesTheDefeatPanelWithTheMatchFailed) {
    enum class End { Declined, TimedOut, NotWatched, Offline };
    const std::pair<const char*, End> cases[] = {
        {"declined", End::Declined},
        {"timed out", End::TimedOut},
        {"video not watched", End::NotWatched},  // the test back-end without its placeholder
        {"video cannot be shown (offline)", End::Offline},
    };
    // All four endings run in one test, so every pass must set up again what the fixture prepares
    // only once per test.
    for (const auto& [name, end] : cases) {
        SCOPED_TRACE(name);
        resetFlags();
        // Starting from true means the final check can pass only if this defeat cleared the flag.
        GameTool::IsGameSuccess = true;  // as after an earlier win
        eng::Application::setInternetReachability(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
        load();
        loseRound();
        switch (end) {
            case End::Declined:
                match->ui_Controller->btn_cancelContinue();
                break;
            case End::TimedOut:
                // Nothing is pressed; the offer has to run out by itself within this time.
                step(10.5f);
                break;
            case End::Offline:
                eng::Application::setInternetReachability(eng::NetworkReachability::NotReachable);
                // Being offline shares the steps below, so the two video cases differ only in the
                // reachability that the game sees.
                [[fallthrough]];
            case End::NotWatched:
                // Without the scene's reward placeholder the test back-end's video fails at once.
                if (auto* canvas = eng::findObjectOfType<UiCanvas_RewardVideo>(true))
                    eng::GameObject::destroy(&canvas->gameObject());
                // This frame separates the removal of the placeholder from the video request,
                // which must no longer find it.
                frame();
                match->onWatchVideoToContinue();
                break;
        }
        frame();
        // The defeat panel took the failure: its replay replays the same mission.
        EXPECT_FALSE(GameTool::IsGameSuccess);
        EXPECT_TRUE(resultShown());
        EXPECT_FALSE(GameManager::is_gameStart);
        EXPECT_EQ(eng::Time::timeScale(), 1.f) << "never left frozen";
    }
}

TEST_F(MatchAfterTest, ReplayResetsTheScoreAndCountsTwoStartRequests) {
    load();
    loseRound();
    match->ui_Controller->btn_cancelContinue();
    match->autoStart = false;  // from here only the replay's own two start requests
    // Read after autoStart is off, so start requests made by the fixture for the first match are
    // already in the base value.
    const int before = GameTool::GetSkinPanleCount();
    // A lost match may have scored nothing; 120 makes sure that the reset has something to clear.
    match->score = 120;
    match->ui_Controller->onClickReplay();  // the defeat panel's replay: the same mission again
    // No frame has passed since the click: score, label, hero and camera flag must be reset within
    // onClickReplay itself.
    EXPECT_EQ(match->score, 0);
    EXPECT_EQ(match->ui_Controller->txtScore->text(), "0");
    EXPECT_FALSE(hero->is_die);
    EXPECT_FLOAT_EQ(hero->HP_current, static_cast<float>(hero->HP));
    EXPECT_FALSE(GameManager::is_camMove);
    step(1.7f);  // the game-time continuation and the real-time AutoStart, 1.5 s each
    EXPECT_EQ(GameTool::GetSkinPanleCount(), before + 2);
    // With autoStart off, this round can begin only through the replay's own requests.
    ASSERT_TRUE(waitForRound());
    EXPECT_EQ(match->currentRound, 0);
    EXPECT_EQ(hero->platformIdle.get(), match->getNextPlatform(match->listPlatform[0].get()));
}

// Each case gives the table size, the stored index, the index after the win and the index after
// the replay. From 0 of three, the win moves to 1 and the replay returns to 0. From 2 of three,
// the win cannot advance, so the replay must stay at 2; simply subtracting one would give 1. With
// a single mission the same subtraction would give -1.
TEST_F(MatchAfterTest, ReplayAfterAWinPlaysTheMissionJustWonAndTheIndexStaysInTheTable) {
    const std::string one = R"({"enemyInfos":[{"id":1,"_name":"Poacher","level":0,"obstacles":0}]})";
    struct Case {
        int missions, stored, afterWin, afterReplay;
    };
    // The first of three, the last of three (no advance), and a table of one.
    for (const Case c : {Case{3, 0, 1, 0}, Case{3, 2, 2, 2}, Case{1, 0, 0, 0}}) {
        // Packs the case into one number for failure messages: three missions with index 2 stored
        // reads as 32.
        SCOPED_TRACE(c.missions * 10 + c.stored);
        std::string table = R"({"missions":[)";
        for (int i = 0; i < c.missions; ++i) table += (i ? "," : "") + one;
        table += "]}";
        // The index is written before the scene reads the store; setting it after loading would
        // leave the match on another mission.
        loadWith(table, [&] { setStored("missionNum", c.stored); });
        ASSERT_TRUE(waitForRound());
        killEnemy();
        ASSERT_TRUE(stepUntil([&] { return !GameManager::is_gameStart; }, 2.f));
        EXPECT_EQ(holder->gameData.missionNum, c.afterWin);
        step(3.2f);  // the win panel
        ASSERT_TRUE(GameTool::IsGameSuccess);
        match->autoStart = false;
        match->ui_Controller->onClickReplay();
        EXPECT_EQ(holder->gameData.missionNum, c.afterReplay);
        // Stops short of the 1.5 s at which the replay's start requests fire, so the start group
        // is still on screen.
        step(1.3f);
        EXPECT_TRUE(match->ui_Controller->startGroup->activeSelf());
        // The label counts from one: index 2 is shown as 3.
        EXPECT_EQ(match->ui_Controller->txtLevel->text(), "关卡 : " + std::to_string(c.afterReplay + 1));
    }
}

// Checks both grants that depend on the rate. The coin video, reported as watched directly, pays 3
// × 100 = 300. The next-level button pays a flat 100 plus the rate times 100, and the reward text
// shows only the second part.
TEST_F(MatchAfterTest, RewardRateMultipliesTheCoinVideoAndTheNextLevelGrant) {
    load();
    VideoWatcher watcher;
    const int start = match->coin;
    GameTool::RewardRate = 3;
    match->watchVideoSuccess(true);
    EXPECT_EQ(match->coin, start + 300);
    EXPECT_EQ(match->txtReward->text(), "300");
    EXPECT_TRUE(match->rewardParrent->activeSelf());
    // The closing comma pins the whole number; without it, a search for 300 would also match 3000.
    EXPECT_NE(storedGameData().find("\"coin\":" + std::to_string(start + 300) + ","), std::string::npos);

    // The next-level button: 100 at once, then RewardRate × 100 for the (paid) hidden video. Pressing
    // it stops the win panel's reward bar, whose needle sets the rate.
    match->rewardParrent->setActive(false);
    match->OnClickBtnNextLevel();
    // Read after the press, since the needle's stop may have replaced the 3 set above. With a rate
    // of 2, the total would be start + 300 + 100 + 200.
    const int rate = GameTool::RewardRate;
    const int total = start + 300 + 100 + rate * 100;
    EXPECT_EQ(match->coin, total) << rate;
    EXPECT_EQ(match->txtReward->text(), std::to_string(rate * 100));
    EXPECT_TRUE(match->rewardParrent->activeSelf());
    EXPECT_NE(storedGameData().find("\"coin\":" + std::to_string(total) + ","), std::string::npos);

    // Only the next-level button went through the channel; the first grant called the success
    // handler directly and opened no video.
    EXPECT_EQ(watcher.shown, 1);

    match->watchVideoSuccess(false);  // not watched to the end: nothing
    EXPECT_EQ(match->coin, total);
}

// Three presses of one button walk through the payment order: one arrow in stock, then 150 coins
// down to 50, then a video because 50 is below the price of 100.
TEST_F(MatchAfterTest, PowerUpsTakeTheStockThenCoinsThenAVideo) {
    U8SDKInterface::UseBackend(U8SDKInterface::Backend::NoAd);
    load();
    ASSERT_TRUE(waitForRound());
    GameData& g = holder->gameData;
    g.numFireArrow = 1;
    match->coin = 150;
    // The stock and coins were written directly, so the tools are set up again from the new values
    // before their badges are checked.
    match->initTool();
    ToolControl* fire = match->tool_FireArrow.get();
    ASSERT_NE(fire, nullptr);
    // Counted before the first press, so the later +1 also proves that the stock and coin payments
    // used no video.
    const int videos = GameTool::GetTotalVideoCount();

    match->btn_FireArrow();  // the stock first, coins untouched
    EXPECT_EQ(g.numFireArrow, 0);
    EXPECT_EQ(match->coin, 150);
    EXPECT_FALSE(fire->txtNum->transform().parent()->gameObject().activeSelf()) << "badge gone";
    EXPECT_TRUE(fire->valueObj->activeSelf()) << "the price shows";
    EXPECT_TRUE(fire->ObjCoin->activeSelf());

    match->btn_FireArrow();  // then 100 coins; below 100 the video badge shows at once
    EXPECT_EQ(match->coin, 50);
    EXPECT_FALSE(fire->ObjCoin->activeSelf());
    EXPECT_TRUE(fire->ObjAd->activeSelf());

    match->btn_FireArrow();  // then a video, counted
    EXPECT_EQ(match->coin, 50);
    EXPECT_EQ(GameTool::GetTotalVideoCount(), videos + 1);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    ASSERT_FALSE(hero->arrows.empty());
    ASSERT_TRUE(hero->arrows[0] && hero->arrows[0]->fireEff);
    EXPECT_TRUE(hero->arrows[0]->fireEff->activeSelf()) << "the nocked arrow burns";
}

// With no shield in stock and 40 coins, the button turns to a video, which is unavailable offline.
// The failed attempt must leave stock, coins and shield time as they were.
TEST_F(MatchAfterTest, AShieldVideoThatCannotBeShownChargesNothingAndLeavesTheGameRunning) {
    load();
    ASSERT_TRUE(waitForRound());
    holder->gameData.numProtect = 0;
    match->coin = 40;
    eng::Application::setInternetReachability(eng::NetworkReachability::NotReachable);
    match->btnOnEnableProtect();
    EXPECT_EQ(eng::Time::timeScale(), 1.f) << "not frozen behind the toast";
    EXPECT_EQ(holder->gameData.numProtect, 0);
    EXPECT_EQ(match->coin, 40);
    EXPECT_LE(hero->timeLifeProtect, 0.f);
    const float before = eng::Time::time();
    // Game time stands still when the time scale is 0, so its advance confirms that the game is
    // not paused.
    step(0.5f);
    EXPECT_GT(eng::Time::time(), before) << "game time runs on";
}

// Only the first 30 coins are followed by a save. The reloaded match must show the total from that
// save, without the 500 added later, which proves that it read the store and kept nothing from the
// old scene.
TEST_F(MatchAfterTest, HomeReloadsTheSceneFromTheSavedRecords) {
    load();
    ASSERT_TRUE(waitForRound());
    match->addCoin(30);
    match->saveData();
    const int saved = match->coin;
    match->addCoin(500);  // never saved
    // A second reference to the old match, kept to see that it turns empty once the scene is
    // replaced.
    const eng::Ref<GameManager> old = match;
    match->btn_home();
    frame();
    frame();  // the new scene's components have started
    EXPECT_FALSE(old) << "the match was discarded";
    // Looked up by name, because the reference held from before the reload no longer leads to a
    // match.
    GameManager* reloaded = eng::GameObject::find("GameManager")->getComponent<GameManager>();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->coin, saved);
    EXPECT_EQ(reloaded->score, 0);
    EXPECT_FALSE(GameManager::is_gameStart);
}

TEST_F(MatchAfterTest, AKillCoinLandingAfterTheWinPanelSavedIsKeptThroughHome) {
    loadWith(R"({"missions":[{"enemyInfos":[{"id":1,"_name":"Poacher","level":0,"obstacles":0}]},)"
             R"({"enemyInfos":[{"id":1,"_name":"Poacher","level":0,"obstacles":0}]}]})",
             [] {});
    ASSERT_TRUE(waitForRound());
    killEnemy();
    // Past the win panel's second save and its buttons: a coin whose rest ran late lands only now.
    ASSERT_TRUE(stepUntil([&] { return !GameManager::is_gameStart; }, 2.f));
    step(7.f);
    // Coins still flying from the kill are switched off, so the single coin below is the only one
    // that can change the total.
    for (auto& r : pool()->listCoin)
        if (Coin* c = r.get()) c->gameObject().setActive(false);
    const int before = match->coin;
    Coin* coin = pool()->getCoin();
    ASSERT_NE(coin, nullptr);
    // The coin gets its manager and position before it is activated and set moving, so its first
    // update already has both.
    coin->gameManager = match;
    coin->transform().setPosition({0, hero->transform().position().y, 0});
    coin->gameObject().setActive(true);
    coin->isMove = true;
    // The coin switches itself off when it lands; that is the signal that it has been counted.
    ASSERT_TRUE(stepUntil([&] { return !coin->gameObject().activeSelf(); }, 3.f));
    ASSERT_EQ(match->coin, before + 1);
    // Home is pressed with no explicit save, so the landed coin must reach the store without the
    // test's help.
    match->btn_home();
    frame();
    frame();
    GameManager* reloaded = eng::GameObject::find("GameManager")->getComponent<GameManager>();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->coin, before + 1) << "the late coin was counted on screen and lost with the scene";
}

// Each pass breaks one condition and keeps the others met. Stock and coins are plentiful, so a
// refusal cannot come from being unable to pay.
TEST_F(MatchAfterTest, HealingAndTripleShotRefuseOutsideTheirConditionsAndChargeNothing) {
    load();
    ASSERT_TRUE(waitForRound());
    GameData& g = holder->gameData;
    g.numHealing = 2;
    g.numX3 = 2;
    match->coin = 500;
    enum class Refusal { FullHealth, NotIdle, OutsideARound };
    for (Refusal r : {Refusal::FullHealth, Refusal::NotIdle, Refusal::OutsideARound}) {
        SCOPED_TRACE(static_cast<int>(r));
        hero->HP_current = r == Refusal::FullHealth ? static_cast<float>(hero->HP) : 1.f;
        hero->is_idle = r != Refusal::NotIdle;
        GameManager::is_gameStart = r != Refusal::OutsideARound;
        const float hp = hero->HP_current;
        match->btn_healing();
        // Triple shot does not depend on health, so the full-health pass would rightly allow it
        // and use up stock.
        if (r != Refusal::FullHealth) match->btn_x3Arrow();
        EXPECT_EQ(g.numHealing, 2);
        EXPECT_EQ(g.numX3, 2);
        EXPECT_EQ(match->coin, 500);
        EXPECT_FLOAT_EQ(hero->HP_current, hp);
        // Puts the conditions back for the next pass and for the successful uses after the loop.
        hero->is_idle = true;
        GameManager::is_gameStart = true;
    }
    // Conditions met: the stock pays.
    hero->HP_current = 1;
    match->btn_healing();
    EXPECT_EQ(g.numHealing, 1);
    EXPECT_GT(hero->HP_current, 1.f);
    match->btn_x3Arrow();
    EXPECT_EQ(g.numX3, 1);
    // Both uses came out of stock, 2 to 1 each, so the coins stay at 500.
    EXPECT_EQ(match->coin, 500);
}

TEST_F(MatchAfterTest, AWonMissionIsInTheStoreFileWithTheNextMissionAndTheCoins) {
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / "match_after_won_mission.sqlite";
    std::filesystem::remove(file);
    // Opened before the scene loads, so that everything the match saves goes into this file.
    eng::PlayerPrefs::open(file);
    loadWith(R"({"missions":[{"enemyInfos":[{"id":1,"_name":"Poacher","level":0,"obstacles":0}]},)"
             R"({"enemyInfos":[{"id":1,"_name":"Poacher","level":0,"obstacles":0}]}]})",
             [] {});
    ASSERT_TRUE(waitForRound());
    match->addCoin(25);
    const int coins = match->coin;
    killEnemy();
    ASSERT_TRUE(stepUntil([&] { return !GameManager::is_gameStart; }, 2.f));
    const int expected = match->coin;  // the coins the win saved (flying coins may have landed)
    EXPECT_GE(expected, coins);
    // Closing and reopening makes the read below come from the file instead of values held in
    // memory.
    eng::PlayerPrefs::close();

    eng::PlayerPrefs::open(file);
    GameData back;
    ASSERT_TRUE(back.overwriteFromText(eng::PlayerPrefs::getString(back.namePre), nullptr));
    // Two missions are in the table, so winning the one at index 0 moves the stored index to 1.
    EXPECT_EQ(back.missionNum, 1);
    EXPECT_EQ(back.coin, expected);
    eng::PlayerPrefs::close();
    // Removed only after the store is closed, since some platforms refuse to delete an open file.
    std::filesystem::remove(file);
}

}  // namespace
