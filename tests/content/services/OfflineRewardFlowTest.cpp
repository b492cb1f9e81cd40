// Every way the game pays for something with a rewarded video, on every back-end, when the video is
// watched and when it cannot be: each flow ends (its failure path or a toast), the game runs at time
// scale 1, the screen can still be closed or the match goes on, nothing is granted that was not paid
// for, nothing paid is lost, and once the video can play again the same button pays once.
#include <functional>
#include <string>
#include <vector>

#include "content/screens/meta/RewardScreens.h"
#include "engine/core/Resources.h"
#include "game/fighters/Arrow.h"
#include "game/framework/EventManager.h"
#include "game/match/ToolControl.h"
#include "game/screens/CellDailyGift.h"
#include "game/screens/CellShop.h"
#include "game/screens/CoinReward_2.h"
#include "game/screens/DailyGift.h"
#include "game/screens/MyCoinItem.h"
#include "game/screens/MyCoinItem2.h"
#include "game/screens/MyTrySkin.h"
#include "game/screens/RewardPopup.h"
#include "game/screens/ShopController.h"
#include "game/screens/Spin.h"
#include "game/screens/Upgrade.h"
#include "game/screens/VideoRewardPopup.h"
#include "game/services/SDKManager.h"
#include "tests/content/services/RewardFlowBed.h"

namespace {

// Drives every video-paid or free reward of the game through one parameterised test body. flows()
// builds a table of Flow records, rows() crosses it with the back-ends and the conditions each can
// be put under, and the test runs one such row: choose the back-end, arrange, apply the condition,
// take snapshots, press, let the video finish, compare, perhaps press again, close. The steps are
// lambdas that share state only through the fixture, where arrange leaves the opened screens and
// the before-values that act, granted and close read later, so arrange has to run first. What
// should happen is not stored in the table but worked out from Flow's flags and
// RewardFlowBed::pays().
class RewardFlowTest;

// One way of paying with a video. `arrange` opens what the flow needs and leaves the video as the
// only way to pay; `act` is the player's press; `granted` tells whether the flow's goods arrived
// (compared with what `arrange` left); `close` shows the screen can still be left or the match go on.
struct Flow {
    // Becomes the first part of the googletest name, so it may hold only letters, digits and
    // underscores and must differ from the other flows' names.
    const char* name;
    bool video = true;            // paid by a rewarded video (else free or from stock: paid in any case)
    bool hidden = false;          // a hidden video: it fails without a toast
    bool savesAtOnce = true;      // the grant reaches the store file with the flow itself
    // Also false for the flows that are not paid by a video: they succeed on the first press, so
    // there is no failure to recover from.
    bool retry = true;            // the same press can be tried again after a failure
    bool countsVideo = true;      // adds to the watched-video counter when it pays
    bool retryNotWatched = true;  // the offer stays after a video reported as not watched
    std::function<void(RewardFlowTest&)> arrange;
    std::function<void(RewardFlowTest&)> act;
    // Asked again after a retry, so it has to compare with the values arrange stored and not with
    // anything taken between the two presses.
    std::function<bool(RewardFlowTest&)> granted;
    // `paid` is true after a successful first press and also after a successful retry.
    std::function<void(RewardFlowTest&, bool paid)> close;
};

// One test case. The flow is pointed to, not copied, which relies on the table in flows() living
// until the program ends.
struct Row {
    const Flow* flow;
    FlowBackend backend;
    FlowCondition condition;
};

// googletest builds a new fixture for each row, so before-values and screen references start
// afresh and cannot leak from one flow into the next.
class RewardFlowTest : public RewardFlowBed, public ::testing::WithParamInterface<Row> {
  public:
    // The flows' steps are written outside the fixture.
    using GameplaySceneFixture::frame;
    using GameplaySceneFixture::hero;
    using GameplaySceneFixture::holder;
    using GameplaySceneFixture::match;
    using GameplaySceneFixture::step;
    using GameplaySceneFixture::stepUntil;
    using GameplaySceneFixture::waitForRound;
    using RewardFlowBed::ownedInFile;
    using RewardFlowBed::ownedInMemory;
    using RewardFlowBed::tap;
    using RewardFlowBed::tapNamed;
    using RewardFlowBed::tapPath;
    using RewardFlowBed::ui;

    // The scene on its start screen (or with the round under way), the video the only way to pay.
    void loadScene(bool inRound, const std::string& missions = {}) {
        // Set before load(), because the scene is built there and has to know whether to go
        // straight into the round.
        autoStart = inRound;
        load([missions] {
            if (!missions.empty()) eng::Resources::registerText("Data/Missions", missions);
        });
        // With few coins and, below, no stock of any power-up or spin, a press cannot be paid in
        // another way. saveData() then brings the store file to the same state, so later
        // differences between file and memory come from the flow itself.
        match->coin = 50;  // below every coin price
        GameData& g = holder->gameData;
        g.numHealing = g.numFireArrow = g.numProtect = g.numX3 = g.numSpin = 0;
        match->saveData();
        if (inRound) {
            ASSERT_TRUE(waitForRound());
            match->enemyIns->rateHit = -1;  // the enemy misses: the hero lives through the test
        } else {
            step(1.2f);
        }
    }
    // Gives null when the screen did not open; the failure recorded here is not fatal, so callers
    // assert on the result before using it.
    template <class T>
    T* openScreen(std::string_view name) {
        eng::GameObject* root = ui().openScreen(name);
        EXPECT_NE(root, nullptr) << name;
        step(0.5f);
        return root ? root->getComponent<T>() : nullptr;
    }
    // The back key closes the open pop-up, as on a phone.
    void closeByBackKey(eng::GameObject& screen) {
        // The key is sent only once a pop-up has registered itself in popupBase, which may take a
        // while when an opening or reward animation is still running.
        ASSERT_TRUE(stepUntil([&] { return GameManager::popupBase.get() != nullptr; }, 6.f));
        pressKey(eng::Key::Escape);
        step(0.6f);
        EXPECT_FALSE(screen.activeSelf()) << screen.name() << " stays open";
    }
    void matchGoesOn() {
        EXPECT_FALSE(hero->is_die);
        EXPECT_TRUE(waitForRound(3.f)) << "the round goes on and the hero can shoot";
    }

    // What the flow's `granted` compares with.
    int coinBefore = 0, intBefore = 0;
    // From here on, references filled by the arrange steps. Only those of the running flow are
    // set, so a step may use just what its own arrange opened.
    eng::Ref<eng::GameObject> screen;
    eng::Ref<Upgrade> upgrade;
    eng::Ref<ShopController> shop;
    eng::Ref<MyCoinItem> bundle;
    eng::Ref<MyCoinItem2> videoGift;
    eng::Ref<VideoRewardPopup> ladder;
    eng::Ref<DailyGift> calendar;
    eng::Ref<Spin> spin;
    eng::Ref<RewardPopup> lucky;
    eng::Ref<MyTrySkin> trySkin;
};

using T = RewardFlowTest;

// Checks the reference before the active state, so it can be polled from stepUntil while no result
// panel is there yet.
bool resultShown(T& t) {
    return t.ui().gameResult && t.ui().gameResult->activeSelf();
}

// Builds the flow of one in-match power-up. The button is given as a pointer to member because the
// table is made when the tests are registered, before any GameManager exists; it is resolved
// against the loaded match at the press. `prepare` may be empty, `applied` becomes the granted
// check.
Flow powerUp(const char* name, bool hidden, eng::Ref<ToolControl> GameManager::*tool,
             std::function<void(T&)> prepare, std::function<bool(T&)> applied) {
    Flow f;
    f.name = name;
    f.hidden = hidden;
    f.savesAtOnce = false;  // a stock or coin change is written with the match's next save
    f.arrange = [prepare](T& t) {
        t.loadScene(true);
        if (prepare) prepare(t);
    };
    f.act = [tool](T& t) { t.tap((t.match->*tool)->gameObject()); };
    f.granted = applied;
    f.close = [](T& t, bool) { t.matchGoesOn(); };
    return f;
}

// A single mission with a single enemy, so one kill wins the level and brings up the win panel.
const std::string kOneEnemy =
    R"({"missions":[{"enemyInfos":[{"id":1,"_name":"Poacher","level":0,"obstacles":0}]}]})";

// The table is built once and kept in a static: each Row holds a pointer into it, so returning a
// fresh vector or adding to it after rows() has run would leave those pointers dangling.
const std::vector<Flow>& flows() {
    static const std::vector<Flow> all = [] {
        std::vector<Flow> v;

        Flow cont;
        cont.name = "continue";
        cont.retry = false;  // the offer closes with its one try
        cont.arrange = [](T& t) {
            t.loadScene(true);
            // The defeat is forced rather than played: health goes to zero, die() runs the usual
            // death, and the step gives the continue offer time to appear.
            t.hero->HP_current = 0;
            t.hero->die();
            t.step(1.1f);
            ASSERT_TRUE(t.ui().continuePopup->activeSelf());
            t.intBefore = t.holder->gameData.numWatchVideo;
        };
        cont.act = [](T& t) { t.tapPath(*t.ui().continuePopup, "Box/BtnVideo"); };
        // All three must hold: the hero is alive again, the game is running, and exactly one more
        // video is counted. A revival without a count, or a count without a revival, fails.
        cont.granted = [](T& t) {
            return !t.hero->is_die && GameManager::is_gameStart &&
                   t.holder->gameData.numWatchVideo == t.intBefore + 1;
        };
        // After payment the same round continues. After a refusal the result panel must be up, and
        // a replay must lead to a round that can be played.
        cont.close = [](T& t, bool paid) {
            if (paid) return t.matchGoesOn();
            EXPECT_TRUE(resultShown(t)) << "a refused continue shows the defeat panel";
            t.ui().onClickReplay();
            EXPECT_TRUE(t.waitForRound()) << "the mission can be played again";
        };
        v.push_back(cont);

        // The one hidden video in the table, so no toast is expected of it and the no-ad back-end
        // does not pay it. Health is halved first because a full hero would pass the check without
        // being healed: with HP 100 the hero starts at 50 and must reach 100.
        v.push_back(powerUp(
            "healing", true, &GameManager::tool_healing, [](T& t) { t.hero->HP_current = t.hero->HP / 2.f; },
            [](T& t) { return t.hero->HP_current >= static_cast<float>(t.hero->HP); }));
        v.push_back(powerUp("fire_arrow", false, &GameManager::tool_FireArrow, {}, [](T& t) {
            for (auto& a : t.hero->arrows)
                if (a && a->fireEff && a->fireEff->activeSelf()) return true;
            return false;
        }));
        v.push_back(powerUp("shield", false, &GameManager::tool_Protect, {},
                            [](T& t) { return t.hero->protect && t.hero->protect->activeSelf(); }));
        v.push_back(powerUp("triple_shot", false, &GameManager::tool_X3, {},
                            [](T& t) { return t.hero->numArrow == 3; }));

        Flow unlock;
        unlock.name = "hero_unlock";
        unlock.arrange = [](T& t) {
            t.loadScene(false);
            t.upgrade = t.openScreen<Upgrade>(UIController::kScreenUpgrade);
            ASSERT_TRUE(t.upgrade);
            t.screen = &t.upgrade->gameObject();
            // The checks below read heroPoints[1], so the screen has to show that same hero. One
            // move to the right is tried if another is in front, and the assertions stop the flow
            // if the right one is still not there or is already unlocked.
            if (t.upgrade->heroParrent[1]->name() != "morrik") {
                t.upgrade->btn_onRight();
                t.step(1.f);
            }
            ASSERT_EQ(t.upgrade->heroParrent[1]->name(), "morrik");
            ASSERT_FALSE(t.holder->heroData.heroPoints[1].isUnlock);
        };
        unlock.act = [](T& t) { t.tapNamed(*t.screen, "btnUpgrade"); };
        unlock.granted = [](T& t) { return t.holder->heroData.heroPoints[1].isUnlock; };
        // The notification is closed first, paid or not, so that the back key is left to close the
        // upgrade screen itself.
        unlock.close = [](T& t, bool) {
            t.upgrade->onCloseNotification();
            t.closeByBackKey(*t.screen);
        };
        v.push_back(unlock);

        // Shared by the bow and the coin bundle. Their arrange lambdas capture it by value, since
        // this local is gone by the time the tests run.
        const auto openShop = [](T& t) {
            t.loadScene(false);
            t.ui().btn_openShop();
            t.step(1.2f);
            t.shop = t.ui().shopController;
            ASSERT_TRUE(t.shop);
        };
        const auto closeShop = [](T& t, bool) {
            t.ui().btn_closeShop();
            t.step(1.2f);
            EXPECT_FALSE(t.ui().shopGroup->activeSelf());
            EXPECT_TRUE(t.ui().startGroup->activeSelf());
        };

        Flow bow;
        bow.name = "bow_video";
        bow.arrange = [openShop](T& t) {
            openShop(t);
            ASSERT_FALSE(t.holder->archeryData.GetArcheryD(12).bought);
        };
        // The cell's handler is called directly instead of tapped, so it does not matter where the
        // cell lies in the shop.
        bow.act = [](T& t) { t.shop->GetCellArchery(12)->btn_onWatchVideo(); };
        bow.granted = [](T& t) { return t.holder->archeryData.GetArcheryD(12).bought; };
        bow.close = closeShop;
        v.push_back(bow);

        Flow coins;
        coins.name = "coin_bundle";
        coins.arrange = [openShop](T& t) {
            openShop(t);
            std::vector<MyCoinItem*> items;
            eng::findObjectsOfType(items, true);
            ASSERT_FALSE(items.empty());
            t.bundle = items.front();
            t.intBefore = GameTool::GetCoinVideoCount(t.bundle->Id);
        };
        coins.act = [](T& t) { t.bundle->OnClickAdBtn(); };
        // Measures the bundle's own video counter and not the coins: one press must move it by
        // exactly one, from 0 to 1 for example.
        coins.granted = [](T& t) { return GameTool::GetCoinVideoCount(t.bundle->Id) == t.intBefore + 1; };
        coins.close = closeShop;
        v.push_back(coins);

        Flow gift;
        gift.name = "video_gift_claim";
        gift.video = false;  // claimed with the videos already counted
        gift.countsVideo = false;
        gift.retry = false;
        gift.arrange = [](T& t) {
            t.loadScene(false);
            // The count is stored before the item is built below with a target of 10, so the item
            // finds its goal already met. The claim is worth 1000 coins: a purse of 50 must reach
            // 1050.
            eng::PlayerPrefs::setInt(GameTool::kTotalVideoCount, 10);
            eng::PlayerPrefs::save();
            t.videoGift = content::buildCoinItem2(t.match->ui_Controller->transform(), {0, 0}, 1, 10, 1000);
            t.frame();
            t.coinBefore = t.match->coin;
        };
        gift.act = [](T& t) { t.tap(t.videoGift->BtnCliam->gameObject()); };
        gift.granted = [](T& t) { return t.match->coin == t.coinBefore + 1000; };
        gift.close = [](T&, bool) { EXPECT_TRUE(GameTool::IsGetVideoReward(1)); };
        v.push_back(gift);

        Flow steps;
        steps.name = "video_ladder";
        steps.arrange = [](T& t) {
            t.loadScene(false);
            t.ladder = t.openScreen<VideoRewardPopup>(UIController::kScreenVideoReward);
            ASSERT_TRUE(t.ladder);
            t.screen = &t.ladder->gameObject();
            t.intBefore = t.ladder->index;
        };
        steps.act = [](T& t) { t.tap(t.ladder->btnClaim->gameObject()); };
        steps.granted = [](T& t) { return t.ladder->index == t.intBefore + 1; };
        steps.close = [](T& t, bool) { t.closeByBackKey(*t.screen); };
        v.push_back(steps);

        const auto openCalendar = [](T& t) {
            t.loadScene(false);
            t.calendar = t.openScreen<DailyGift>(UIController::kScreenDailyGift);
            ASSERT_TRUE(t.calendar);
            t.screen = &t.calendar->gameObject();
            // giftDays starts with Monday at 0. RewardFlowBed fixes the clock to a Wednesday, so
            // index 1 is the missed Tuesday and index 2 is today; another date there would break
            // both calendar flows.
            ASSERT_EQ(t.holder->dailyGiftData.giftDays.size(), 7u);
            // Wednesday: Monday and Tuesday missed, today's gift waiting.
            ASSERT_EQ(t.holder->dailyGiftData.giftDays[1].typeOfDaily, TypeOfDaily::Miss);
            ASSERT_EQ(t.holder->dailyGiftData.giftDays[2].typeOfDaily, TypeOfDaily::Get);
        };
        Flow missed;
        missed.name = "daily_gift_missed_day";
        missed.arrange = openCalendar;
        missed.act = [](T& t) { t.tap(t.calendar->cellDailyGifts[1]->btnWatchVideo->gameObject()); };
        missed.granted = [](T& t) {
            return t.holder->dailyGiftData.giftDays[1].typeOfDaily == TypeOfDaily::Done;
        };
        missed.close = [](T& t, bool) { t.closeByBackKey(*t.screen); };
        v.push_back(missed);

        Flow today;
        today.name = "calendar_today";
        // The claim costs nothing, so it must succeed in every row, offline included, and leave
        // the video counter alone.
        today.video = false;
        today.countsVideo = false;
        today.retry = false;
        today.arrange = openCalendar;
        today.act = [](T& t) { t.tap(t.calendar->cellDailyGifts[2]->btnClaim->gameObject()); };
        today.granted = [](T& t) {
            return t.holder->dailyGiftData.giftDays[2].typeOfDaily == TypeOfDaily::Done;
        };
        today.close = missed.close;
        v.push_back(today);

        const auto openSpin = [](T& t) {
            t.loadScene(false);
            t.spin = t.openScreen<Spin>(UIController::kScreenSpin);
            ASSERT_TRUE(t.spin);
            t.screen = &t.spin->gameObject();
            t.intBefore = t.holder->gameData.numWatchVideo;
        };
        const auto closeSpin = [](T& t, bool) {
            // A refused turn leaves the wheel at rest and this wait ends at once; a paid one gets
            // up to 12 seconds to stop. Closing sooner would test the back key against a moving
            // wheel.
            ASSERT_TRUE(t.stepUntil([&] { return !t.spin->isSpinning; }, 12.f)) << "the wheel stops";
            t.step(3.f);  // the prize panel
            t.closeByBackKey(*t.screen);
        };
        Flow spinVideo;
        spinVideo.name = "spin_video_turn";
        spinVideo.arrange = openSpin;
        spinVideo.act = [](T& t) { t.tapNamed(*t.screen, "BtnVideo"); };
        // The prize is left out of the check, as the wheel decides it; the counter shows that the
        // turn was paid for.
        spinVideo.granted = [](T& t) { return t.holder->gameData.numWatchVideo == t.intBefore + 1; };
        spinVideo.close = closeSpin;
        v.push_back(spinVideo);

        Flow spinFree;
        spinFree.name = "spin_free_turn";
        spinFree.video = false;
        spinFree.countsVideo = false;
        spinFree.retry = false;
        spinFree.savesAtOnce = false;  // the turn is written with the prize the wheel stops on
        spinFree.arrange = [openSpin](T& t) {
            openSpin(t);
            // Has to follow openSpin, because loadScene inside it sets numSpin to 0. The single
            // free turn is saved so that file and memory agree before the press.
            t.holder->gameData.numSpin = 1;
            t.match->saveData();
        };
        spinFree.act = [](T& t) { t.tapNamed(*t.screen, "BtnFree"); };
        spinFree.granted = [](T& t) { return t.holder->gameData.numSpin == 0; };
        // The test body skips its file check for this flow, so the check is made here, once the
        // wheel has stopped and the prize has been given.
        spinFree.close = [closeSpin](T& t, bool paid) {
            closeSpin(t, paid);
            EXPECT_EQ(t.ownedInFile(), t.ownedInMemory()) << "the turn and its prize are in the store file";
        };
        v.push_back(spinFree);

        Flow needle;
        needle.name = "lucky_needle_video";
        needle.arrange = [](T& t) {
            t.loadScene(false);
            t.lucky = content::buildRewardPopup(t.match->ui_Controller->transform(), {0, 0});
            t.frame();
            // The needle must have come to rest before the video button is pressed.
            ASSERT_TRUE(t.stepUntil([&] { return !t.lucky->isRun; }, 5.f));
            t.coinBefore = t.match->coin;
        };
        needle.act = [](T& t) { t.tapNamed(*t.lucky->upgradeReward, "BtnVideo"); };
        needle.retryNotWatched = false;  // a video not watched to the end withdraws the whole offer
        needle.granted = [](T& t) { return t.match->coin == t.coinBefore + RewardPopup::kVideoCoins; };
        needle.close = [](T& t, bool) {
            t.lucky->btn_onClose();
            EXPECT_FALSE(t.lucky->gameObject().activeSelf());
        };
        v.push_back(needle);

        Flow levelEnd;
        levelEnd.name = "level_end_coin_video";
        levelEnd.arrange = [](T& t) {
            t.loadScene(true, kOneEnemy);
            // The multiplier needle of the win panel.
            content::buildCoinReward2(t.match->ui_Controller->transform(), {0, 400});
            Enemy* e = t.match->enemyIns.get();
            e->HP_current = 0;
            e->die();
            ASSERT_TRUE(
                t.stepUntil([&] { return resultShown(t) && t.match->_objBtnWatchVideo->activeSelf(); }, 5.f));
            // Taken only after the win panel and its button are up, so coins earned by the win
            // itself do not count as the video's reward.
            t.coinBefore = t.match->coin;
            t.intBefore = t.holder->gameData.numWatchVideo;
        };
        levelEnd.act = [](T& t) { t.tap(*t.match->_objBtnWatchVideo); };
        levelEnd.granted = [](T& t) {
            // The multiplier is read when the check is made: at a RewardRate of 3 the purse must
            // have grown by 300.
            return t.match->coin == t.coinBefore + GameTool::RewardRate * 100 &&
                   t.holder->gameData.numWatchVideo == t.intBefore + 1;
        };
        // A paid video leads on to the next mission by itself. Without payment the ordinary
        // buttons have to appear first, and play is pressed there; both ways must end on the start
        // screen.
        levelEnd.close = [](T& t, bool paid) {
            if (!paid) {
                ASSERT_TRUE(t.stepUntil([&] { return t.match->_objBtnGroup->activeSelf(); }, 7.f));
                t.ui().onClickPlay();
            }
            EXPECT_TRUE(t.stepUntil([&] { return t.ui().startGroup->activeSelf(); }, 4.f))
                << "the next mission's start screen";
        };
        v.push_back(levelEnd);

        Flow trial;
        trial.name = "trial_skin";
        trial.arrange = [](T& t) {
            t.loadScene(false);
            eng::Transform* panel = t.ui().transform().find("TrySkinPanel");
            ASSERT_NE(panel, nullptr);
            t.trySkin = panel->gameObject().getComponent<MyTrySkin>();
            t.screen = &panel->gameObject();
            // A static flag that would outlive this test; RewardFlowBed::resetFlags() lowers it
            // again in TearDown.
            GameTool::IsStartGame = true;
            panel->gameObject().setActive(true);
            t.step(1.1f);
            t.intBefore = GameTool::GetTotalVideoCount();
        };
        trial.act = [](T& t) { t.tap(t.trySkin->SkinBtn1->gameObject()); };
        // The panel closing is not enough, since the close button does that too; the video must
        // also have been counted.
        trial.granted = [](T& t) {
            return !t.screen->activeSelf() && GameTool::GetTotalVideoCount() == t.intBefore + 1;
        };
        trial.close = [](T& t, bool paid) {
            if (!paid) {
                EXPECT_TRUE(t.screen->activeSelf());
                t.tap(t.trySkin->BtnClose->gameObject());
                EXPECT_FALSE(t.screen->activeSelf());
            }
            EXPECT_TRUE(t.waitForRound()) << "the match starts after the offer";
        };
        v.push_back(trial);

        const auto openPack = [](T& t, bool claimedBefore) {
            t.loadScene(false);
            // Marked before the event is sent, so the panel opens with its free claim already used
            // and the claim button asks for a video.
            if (claimedBefore) GameTool::SetStarPackage();
            EventManager::Instance().DispatchClientEvent(ClientEventType::ShowStarterPackagePanel);
            eng::Transform* panel = t.ui().transform().find("StarterPackagePanel");
            ASSERT_NE(panel, nullptr);
            t.screen = &panel->gameObject();
            ASSERT_TRUE(t.screen->activeSelf());
            t.step(0.3f);
            t.intBefore = t.holder->gameData.numSpin;
        };
        // A paid claim lets the panel close by itself within about three seconds, so no button is
        // pressed; otherwise the player leaves through the close button.
        const auto closePack = [](T& t, bool paid) {
            if (paid) {
                t.step(3.2f);
            } else {
                t.tapPath(*t.screen, "Box/Close");
            }
            EXPECT_FALSE(t.screen->activeSelf());
            GameTool::IsShowSpecialRewardPanel = false;
        };
        Flow pack;
        pack.name = "starter_pack_video";
        pack.arrange = [openPack](T& t) { openPack(t, true); };  // the free claim was taken earlier
        pack.act = [](T& t) { t.tapPath(*t.screen, "Box/BtnClaim"); };
        pack.granted = [](T& t) { return t.holder->gameData.numSpin == t.intBefore + 2; };
        pack.close = closePack;
        pack.retry = false;  // the claim button hides until the panel shows again
        v.push_back(pack);

        // Copies the press, the check of two extra spins, the closing and the missing retry from
        // the video pack. countsVideo stays true, so the counter must rise by one although no
        // video is needed.
        Flow freePack = pack;
        freePack.name = "starter_pack_free";
        freePack.video = false;  // counted as a watched video all the same
        freePack.arrange = [openPack](T& t) { openPack(t, false); };
        v.push_back(freePack);
        return v;
    }();
    return all;
}

// Gives each flow 11 rows: 3 for the test back-end, 2 each for no-ad and iOS, 4 for the simulator.
// Only the simulator can close a video early, and Watched is absent where no video can play. The
// no-ad back-end under NoAd is still a paying row, unless the video is hidden.
std::vector<Row> rows() {
    std::vector<Row> out;
    const std::pair<FlowBackend, std::vector<FlowCondition>> backends[] = {
        {FlowBackend::Test, {FlowCondition::Watched, FlowCondition::NoAd, FlowCondition::Offline}},
        {FlowBackend::NoAd, {FlowCondition::NoAd, FlowCondition::Offline}},
        {FlowBackend::Ios, {FlowCondition::NoAd, FlowCondition::Offline}},
        {FlowBackend::Sim,
         {FlowCondition::Watched, FlowCondition::NoAd, FlowCondition::Offline, FlowCondition::ClosedEarly}},
    };
    for (const Flow& f : flows())
        for (const auto& [b, conditions] : backends)
            for (FlowCondition c : conditions) out.push_back({&f, b, c});
    return out;
}

TEST_P(RewardFlowTest, EndsWithoutFreezingSticksNowhereAndPaysOnlyForAWatchedVideo) {
    const Row row = GetParam();
    const Flow& flow = *row.flow;
    chooseBackend(row.backend);
    flow.arrange(*this);
    // An ASSERT inside a step returns only from that step, so the body has to look for a fatal
    // failure itself before it uses what the step should have set up.
    if (HasFatalFailure()) return;
    // Applied only now, so the scene and the screen are always built with the network up, and the
    // condition affects just the press.
    apply(row.condition);
    // Taken after arrange, so the stock, coins and flags it set up are not mistaken for something
    // granted or taken by the flow.
    const Owned before = ownedInMemory();
    const Owned beforeInFile = ownedInFile();
    const int videos = GameTool::GetTotalVideoCount();

    flow.act(*this);
    if (HasFatalFailure()) return;
    finishVideo();
    // Free flows must pay under every condition; for the rest the bed decides from back-end,
    // condition and whether the video is hidden.
    const bool paid = !flow.video || pays(flow.hidden);

    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_EQ(flow.granted(*this), paid);
    if (!paid) {
        EXPECT_EQ(ownedInMemory(), before) << "nothing granted, nothing taken";
        EXPECT_EQ(ownedInFile(), beforeInFile);
        // A toast is expected only when the video could not be asked for: offline on any back-end,
        // or no ad on one other than the test back-end. There, a missing placeholder is reported
        // as a video not watched, and no text is checked.
        if (!flow.hidden && (row.condition == FlowCondition::Offline ||
                             (row.backend != FlowBackend::Test && row.condition == FlowCondition::NoAd))) {
            EXPECT_EQ(toast(),
                      row.condition == FlowCondition::Offline ? SDKManager::kNoNetwork : SDKManager::kNoAd)
                << "the player is told why";
        }
    } else {
        EXPECT_EQ(GameTool::GetTotalVideoCount(), videos + (flow.countsVideo ? 1 : 0)) << "counted once";
        if (flow.savesAtOnce) {
            EXPECT_EQ(ownedInFile(), ownedInMemory()) << "the grant is in the store file";
        }
    }

    bool retried = false;
    // A video that played and was not watched ends the flow through its failure action; one that could
    // not be asked for ends at the toast.
    const bool notWatched = (row.backend == FlowBackend::Test && row.condition == FlowCondition::NoAd) ||
                            row.condition == FlowCondition::ClosedEarly;
    if (!paid && flow.retry && (flow.retryNotWatched || !notWatched)) {
        // The video can play again: the same press now pays, once.
        apply(row.backend == FlowBackend::NoAd ? FlowCondition::NoAd : FlowCondition::Watched);
        retried = pays(flow.hidden);
    }
    if (retried) {
        flow.act(*this);
        if (HasFatalFailure()) return;
        finishVideo();
        EXPECT_TRUE(flow.granted(*this)) << "a second press after the failure pays";
        // Compared with the count from before the first press, so the failed try must have added
        // nothing and the second exactly one.
        EXPECT_EQ(GameTool::GetTotalVideoCount(), videos + 1);
        EXPECT_EQ(eng::Time::timeScale(), 1.f);
    }
    // Runs in every row, so the way out is tested after success, refusal and retry alike, and the
    // time scale is checked once more because closing may change it.
    flow.close(*this, paid || retried);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

INSTANTIATE_TEST_SUITE_P(Flows, RewardFlowTest, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // Gives names such as continue_sim_closed_early, by which a single
                             // case can be picked with a test filter.
                             return std::string(info.param.flow->name) + "_" +
                                    backendName(info.param.backend) + "_" +
                                    conditionName(info.param.condition);
                         });

}  // namespace
