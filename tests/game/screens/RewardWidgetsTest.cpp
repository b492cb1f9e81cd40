/*
 * Drives the coin bundles, the video gift, the video ladder, the two needles and the wheel through
 * their buttons and handlers, and checks what they pay. A typical test builds a widget, runs a
 * frame so that it starts, triggers a video, and calls settle() so that the answer arrives.
 * Amounts are then compared with the match in memory or with the store file, which is closed and
 * reopened to prove that the value was saved. Several tests call a handler twice or while its
 * button is hidden, since the handler itself has to refuse a second payment.
 */
#include <string>

#include "content/screens/meta/RewardScreens.h"
#include "content/screens/meta/SpinScreen.h"
#include "content/services/ui/AdPlaceholderCanvases.h"
#include "engine/core/FindObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/EventManager.h"
#include "game/framework/GlobalObject.h"
#include "game/screens/CoinReward_2.h"
#include "game/screens/MyCoinItem.h"
#include "game/screens/MyCoinItem2.h"
#include "game/screens/RewardPopup.h"
#include "game/screens/RewardScreenFixture.h"
#include "game/screens/Spin.h"
#include "game/screens/VideoRewardPopup.h"
#include "game/services/UiCanvas_RewardVideo.h"

namespace {

class RewardWidgetsTest : public RewardScreenFixture {
  protected:
    VideoRewardPopup* openLadder() { return open<VideoRewardPopup>(content::buildVideoRewardScreen); }
    // Closing keeps the object alive, so a test can show the same ladder again with
    // setActive(true) and exercise the path of a reopened screen.
    void closeLadder(VideoRewardPopup* p) {
        p->onClose();
        frame();
    }
    // Reads the button's own flag only; a hidden parent does not make this false.
    bool shown(const eng::Ref<eng::Button>& b) const { return b->gameObject().activeSelf(); }
};

TEST_F(RewardWidgetsTest, CoinBundleTwoPaysAfterThreeVideosAndStartsOver) {
    MyCoinItem* item = content::buildCoinItem(*canvas, {0, 0}, 2, 3);
    frame();
    const int coins = match->getCoin();
    for (int v = 0; v < 3; ++v) {
        EXPECT_TRUE(shown(item->BtnAd));
        // Read before the click, so the texts run "0/3", "1/3", "2/3"; the third video then swaps
        // the ad button for the claim button.
        EXPECT_EQ(item->TxtCount->text(), std::to_string(v) + "/3");
        item->BtnAd->click();
        settle();
    }
    EXPECT_EQ(intFromFile(GameTool::coinItemKey(2)), 3);
    EXPECT_FALSE(shown(item->BtnAd));
    ASSERT_TRUE(shown(item->BtnClaim));
    item->BtnClaim->click();
    // Calling the handler directly gets past the button being hidden by now. A second payment
    // would show below as 5100 coins instead of 2550.
    item->OnClickCliamBtn();  // a second press in the same frame
    EXPECT_EQ(gameDataFromFile().coin, coins + 2550);
    EXPECT_EQ(intFromFile(GameTool::coinItemKey(2)), 0);
    EXPECT_TRUE(shown(item->BtnAd));
    EXPECT_EQ(item->TxtCount->text(), "0/3");
}

TEST_F(RewardWidgetsTest, BundleAmountsById) {
    // Only ids 1 to 3 carry an amount; the neighbours 0 and 4 and a negative id give zero.
    const std::pair<int, int> cases[] = {{1, 500}, {2, 2550}, {3, 4500}, {0, 0}, {4, 0}, {-1, 0}};
    for (auto [id, coins] : cases) EXPECT_EQ(MyCoinItem::bundleCoins(id), coins) << id;
    // An unknown bundle only starts its count again.
    MyCoinItem* item = content::buildCoinItem(*canvas, {0, 0}, 9, 1);
    frame();
    // The bundle was built with a target of 1, so this single video makes it claimable. The claim
    // then clears the count, pays nothing and logs that once.
    GameTool::AddCoinVideoCount(9);
    const int before = match->getCoin();
    LogCapture log;
    item->OnClickCliamBtn();
    EXPECT_EQ(match->getCoin(), before);
    EXPECT_EQ(GameTool::GetCoinVideoCount(9), 0);
    EXPECT_EQ(log.count("pays nothing"), 1);
}

TEST_F(RewardWidgetsTest, GarbageStoredCountersReadAsNothingYet) {
    eng::PlayerPrefs::setString(GameTool::coinItemKey(2), "lots");
    eng::PlayerPrefs::setString(GameTool::coinItem2Key(1), "yes");
    eng::PlayerPrefs::setInt(GameTool::kTotalVideoCount, -5);
    LogCapture log;
    MyCoinItem* bundle = content::buildCoinItem(*canvas, {-200, 0}, 2, 3);
    MyCoinItem2* gift = content::buildCoinItem2(*canvas, {200, 0}, 1, 10, 1000);
    frame();
    EXPECT_EQ(bundle->TxtCount->text(), "0/3");
    EXPECT_FALSE(shown(bundle->BtnClaim));
    EXPECT_EQ(gift->TxtCount->text(), "[0/10]");
    // At least one line and not exactly one, as the count may be read more than once while the
    // widgets start.
    EXPECT_GE(log.count("TotalVideoCount"), 1);
    const int coins = match->getCoin();
    // Both claim handlers are called although the counts stand at zero, so they must check the
    // count themselves and not rely on a hidden button.
    bundle->OnClickCliamBtn();
    gift->OnClickClaimBtn();
    EXPECT_EQ(match->getCoin(), coins);
}

TEST_F(RewardWidgetsTest, VideoGiftOpensAtTenVideosAndStaysClaimedAfterARestart) {
    for (int i = 0; i < 9; ++i) GameTool::AddTotalVidoeCount();
    MyCoinItem2* gift = content::buildCoinItem2(*canvas, {0, 0}, 1, 10, 1000);
    frame();
    EXPECT_EQ(gift->TxtCount->text(), "[9/10]");
    EXPECT_TRUE(gift->ObjTip->activeSelf());
    EXPECT_FALSE(shown(gift->BtnCliam));
    EXPECT_FALSE(shown(gift->BtnInviable));

    GameTool::AddTotalVidoeCount();
    // The tenth video was counted outside the widget, so it is told to refresh before its buttons
    // are checked.
    gift->ShowObject();
    ASSERT_TRUE(shown(gift->BtnCliam));
    const int coins = match->getCoin();
    gift->BtnCliam->click();
    // The claim is marked by the first call, so the file shows 1000 more coins and not 2000.
    gift->OnClickClaimBtn();  // twice in one frame
    EXPECT_EQ(gameDataFromFile().coin, coins + 1000);
    EXPECT_TRUE(shown(gift->BtnInviable));

    // A new process: the store file is read again and the scene rebuilt.
    fromFile(GameTool::coinItem2Key(1));
    ASSERT_TRUE(engine.loadSceneNow("GamePlay"));
    frame();
    // Loading the scene again replaces its objects: the canvas has to be looked up anew, and the
    // earlier gift pointer must not be used from here on.
    canvas = &eng::GameObject::find("Canvas")->transform();
    MyCoinItem2* again = content::buildCoinItem2(*canvas, {0, 0}, 1, 10, 1000);
    frame();
    EXPECT_TRUE(again->BtnInviable->gameObject().activeSelf());
    EXPECT_FALSE(again->BtnCliam->gameObject().activeSelf());
}

TEST_F(RewardWidgetsTest, TheVideoLadderPaysItsFiveStepsThenIsDoneForTheDay) {
    VideoRewardPopup* ladder = openLadder();
    // Opening the ladder on an empty store writes the current date, here the fixture's noon, as
    // the day the steps belong to.
    EXPECT_EQ(eng::PlayerPrefs::getString(GameTool::kDayRewardVideo), "2026-12-23 12:00:00");
    struct Step {
        int coins, spin, protect, fire, x3, healing;
    };
    // One row for each step, holding the change expected from that step alone. The fourth, for
    // example, pays no coins but one each of protect, fire arrow and x3.
    const Step steps[] = {{100, 0, 0, 0, 0, 0},
                          {50, 1, 0, 0, 0, 0},
                          {50, 1, 1, 0, 0, 0},
                          {0, 0, 1, 1, 1, 0},
                          {150, 0, 1, 0, 1, 1}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(ladder->btnTabs[i]->transform().localScale().x, 1.2f);
        EXPECT_TRUE(ladder->giftGroups[i]->activeSelf());
        const Stock before = stock();
        ladder->btn_watchVideo();
        settle();
        // The counters before come from memory and those after from the reopened file, so a step
        // that is granted but not saved fails here.
        const Stock after = gameDataFromFile();
        EXPECT_EQ(after.coin - before.coin, steps[i].coins);
        EXPECT_EQ(after.numSpin - before.numSpin, steps[i].spin);
        EXPECT_EQ(after.numProtect - before.numProtect, steps[i].protect);
        EXPECT_EQ(after.numFireArrow - before.numFireArrow, steps[i].fire);
        EXPECT_EQ(after.numX3 - before.numX3, steps[i].x3);
        EXPECT_EQ(after.numHealing - before.numHealing, steps[i].healing);
        EXPECT_EQ(intFromFile(GameTool::kIndexRewardVideo), i + 1);
    }
    // Tab 4 stays highlighted with the done button; another video grants nothing.
    EXPECT_EQ(ladder->index, 5);
    EXPECT_FLOAT_EQ(ladder->btnTabs[4]->transform().localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(ladder->btnTabs[0]->transform().localScale().x, 1.f);
    EXPECT_TRUE(ladder->btnDone->activeSelf());
    EXPECT_FALSE(shown(ladder->btnClaim));
    const int coins = match->getCoin();
    ladder->btn_watchVideo();
    // The success callback is called directly as well, so the finished ladder must refuse at the
    // payment and not just at the request.
    ladder->watchVideoSuccess();
    settle();
    EXPECT_EQ(match->getCoin(), coins);

    // Opened again the same day: still done. The next day: step 0 with 100 coins.
    closeLadder(ladder);
    ladder->gameObject().setActive(true);
    frame();
    EXPECT_TRUE(ladder->btnDone->activeSelf());
    closeLadder(ladder);
    // Eight in the morning is only 20 hours after the first opening, so the reset must follow the
    // calendar date and not a span of 24 hours.
    setDate(2026, 12, 24, 8);
    ladder->gameObject().setActive(true);
    frame();
    EXPECT_EQ(ladder->index, 0);
    EXPECT_TRUE(shown(ladder->btnClaim));
    const int before = match->getCoin();
    ladder->btn_watchVideo();
    settle();
    EXPECT_EQ(gameDataFromFile().coin, before + 100);
}

TEST_F(RewardWidgetsTest, GarbledLadderKeysStartANewDayOrClampWithOneLogLine) {
    struct Case {
        const char* stored;
        int storedIndex;
        int expectIndex;
        const char* logged;
    };
    // A stored text must be a whole valid date: month 13 and trailing letters both reset to step
    // 0. On the same day the step is clamped to 0..5, so 99 becomes 5 and -4 becomes 0. The last
    // row is about twelve hours old but belongs to the day before, so its step 4 is dropped. A
    // null log text means that the log is not checked.
    const Case cases[] = {
        {"not a date", 3, 0, "holds no date"},
        {"2026-13-23 12:00:00", 3, 0, "holds no date"},
        {"2026-12-23 12:00:00xx", 3, 0, "holds no date"},
        {"2026-12-23 09:30:00", 99, 5, "holds step 99"},
        {"2026-12-23 09:30:00", -4, 0, "holds step -4"},
        {"2026-12-23 09:30:00", 2, 2, nullptr},
        {"2026-12-22 23:59:59", 4, 0, nullptr},
    };
    VideoRewardPopup* ladder = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        eng::PlayerPrefs::setString(GameTool::kDayRewardVideo, c.stored);
        eng::PlayerPrefs::setInt(GameTool::kIndexRewardVideo, c.storedIndex);
        LogCapture log;
        // The first case builds the ladder and the later ones show it again, so the keys have to
        // be read at each showing and not just at the first start.
        if (ladder) {
            ladder->gameObject().setActive(true);
            frame();
        } else {
            ladder = openLadder();
        }
        EXPECT_EQ(ladder->index, c.expectIndex);
        if (c.logged) {
            EXPECT_EQ(log.count(c.logged), 1);
        }
        // Without closing it here, the next setActive(true) would find the object already active
        // and would not count as a new opening.
        closeLadder(ladder);
    }
}

TEST_F(RewardWidgetsTest, TheLuckyNeedleStopsByItselfAndPaysWhatItStopsOnOnce) {
    RewardPopup* lucky = content::buildRewardPopup(*canvas, {0, 0});
    frame();
    ASSERT_TRUE(lucky->isRun);
    lucky->btn_onClose();
    EXPECT_TRUE(lucky->gameObject().activeSelf()) << "no closing while the needle runs";
    EXPECT_FALSE(lucky->btnClaim->activeSelf());
    ASSERT_TRUE(stepUntil([&] { return !lucky->isRun; }, 4.6f));
    EXPECT_GE(eng::Time::time(), 2.3f);
    // The needle may stop on any segment, so the expected amount is looked up from where it
    // stopped and not fixed in the test.
    const int won = lucky->coinReward[lucky->getIndex()];
    EXPECT_EQ(lucky->txt_before->text(), "x" + std::to_string(won));
    EXPECT_TRUE(lucky->upgradeReward->activeSelf());
    EXPECT_TRUE(lucky->btnClaim->activeSelf());

    const int coins = match->getCoin();
    // The first decline pays the amount won; the second decline and the video after it must add
    // nothing.
    lucky->btn_no();
    lucky->btn_no();
    lucky->btn_watchVideo();
    settle();
    EXPECT_EQ(gameDataFromFile().coin, coins + won);
    EXPECT_EQ(lucky->txt_gifSuccess->text(), "x" + std::to_string(won));

    // Shown again: a new run, and this time the video's 500.
    lucky->btn_onClose();
    EXPECT_FALSE(lucky->gameObject().activeSelf());
    lucky->gameObject().setActive(true);
    ASSERT_TRUE(stepUntil([&] { return !lucky->isRun; }, 4.6f));
    lucky->btn_watchVideo();
    settle();
    // Declining after the video pays nothing more, so the total is the first run's amount plus
    // 500.
    lucky->btn_no();
    EXPECT_EQ(gameDataFromFile().coin, coins + won + 500);
    // After the video's prize the index reads 3, wherever the needle had stopped.
    EXPECT_EQ(lucky->getIndex(), 3);
}

TEST_F(RewardWidgetsTest, TheDeclineButtonShowsAfterThreeSecondsEvenWhileTheGameStandsStill) {
    RewardPopup* lucky = content::buildRewardPopup(*canvas, {0, 0});
    frame();
    eng::Transform* found = lucky->upgradeReward->transform().find("BtnNo");
    ASSERT_NE(found, nullptr);
    eng::GameObject* no = &found->gameObject();
    // Scaled time now stands still, so the button's delay has to run on real frame time. The
    // ASSERT above comes before this line, so its early return cannot leave the scale at zero.
    eng::Time::setTimeScale(0);
    lucky->onDone();
    EXPECT_FALSE(no->activeSelf());
    step(2.8f);
    EXPECT_FALSE(no->activeSelf());
    // 2.8 + 0.4 = 3.2 seconds, just past the three-second delay.
    step(0.4f);
    EXPECT_TRUE(no->activeSelf());
    eng::Time::setTimeScale(1);
}

TEST_F(RewardWidgetsTest, TheMultiplierNeedleSetsTheRewardRate) {
    CoinReward_2* needle = content::buildCoinReward2(*canvas, {0, 0});
    frame();
    EXPECT_TRUE(needle->isRun);
    EXPECT_FALSE(needle->effStar->gameObject().activeSelf());
    // Stopped on each segment through the match's event.
    for (int seg = 0; seg < 4; ++seg) {
        // Stopping clears isRun, so it is raised again for each segment.
        needle->isRun = true;
        // The whole part of count picks the segment: 0.1 gives index 0 and rate 2, 3.1 gives index
        // 3 and rate 5. The extra 0.1 keeps it off the border, and speed 0 keeps it there during
        // the frame.
        needle->count = static_cast<float>(seg) + 0.1f;
        needle->speed = 0;
        frame();
        GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::StopAnimation);
        EXPECT_FALSE(needle->isRun);
        EXPECT_EQ(needle->getIndex(), seg);
        EXPECT_EQ(GameTool::RewardRate, seg + 2);
        EXPECT_FLOAT_EQ(needle->effStar->anchoredPosition().x, needle->posX[seg]);
    }
    // The third segment: ×4, so the level-end grant pays 400.
    needle->isRun = true;
    // The speed is still 0 from the loop, so the needle stays at 2.5, which is index 2 and rate 4.
    needle->count = 2.5f;
    frame();
    needle->StopAnimation();
    EXPECT_EQ(GameTool::RewardRate, 4);
    const int coins = match->getCoin();
    match->watchVideoSuccess(true);
    EXPECT_EQ(gameDataFromFile().coin, coins + 400);
}

TEST_F(RewardWidgetsTest, AVideoAnsweredAfterTheScreenIsGoneGrantsNothingTwiceAndLosesNothing) {
    // With this back-end a video stays up until its placeholder is closed, which leaves time to
    // destroy the screen in between. TearDown takes the choice back.
    U8SDKInterface::UseBackend(U8SDKInterface::Backend::Test);
    content::buildAdPlaceholderCanvases();
    frame();
    auto finishVideo = [&] {
        auto* placeholder = eng::findObjectOfType<UiCanvas_RewardVideo>();
        // The ASSERT leaves only this lambda; the test itself carries on with the checks that
        // follow.
        ASSERT_NE(placeholder, nullptr);
        placeholder->BtnClose->click();
        settle();
    };

    // The ladder: its step is not paid to a screen that no longer exists.
    VideoRewardPopup* ladder = openLadder();
    ladder->btn_watchVideo();
    frame();
    const int coins = match->getCoin();
    eng::GameObject::destroy(&ladder->gameObject());
    frame();
    LogCapture log;
    finishVideo();
    EXPECT_EQ(log.count("after the screen was gone"), 1);
    EXPECT_EQ(match->getCoin(), coins);
    // The game has to run at normal speed again even though the screen that asked for the video is
    // gone.
    EXPECT_EQ(eng::Time::timeScale(), 1.f);

    // The wheel: the paid turn is kept as a free turn.
    Spin* spin = open<Spin>(content::buildSpinScreen);
    // Read after the wheel has opened, so the difference below comes from the video alone.
    const int spins = game().numSpin;
    spin->btn_spinByVideo();
    frame();
    // The repeated request must not count: one log line and one extra turn are expected, not two.
    spin->btn_spinByVideo();  // a second request while the first is up
    eng::GameObject::destroy(&spin->gameObject());
    frame();
    finishVideo();
    EXPECT_EQ(log.count("kept as a free turn"), 1);
    EXPECT_EQ(gameDataFromFile().numSpin, spins + 1);

    // The coin bundle counts the video, shop open or not.
    MyCoinItem* item = content::buildCoinItem(*canvas, {0, 0}, 1, 3);
    frame();
    item->OnClickAdBtn();
    frame();
    eng::GameObject::destroy(&item->gameObject());
    frame();
    finishVideo();
    // The count goes up although the item was destroyed before the answer, so it must be stored
    // without relying on the widget.
    EXPECT_EQ(intFromFile(GameTool::coinItemKey(1)), 1);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

}  // namespace
