/*
 * Plays the achievement rows on a built screen: a counter in the game record is compared with a
 * row's ladder of steps, and pressing the get button claims one step at a time. Each test sets the
 * counter and the ladder first and then opens the screen. A claim marks the step as done, pays
 * coins where the gift is coins, and moves the row on to its next step. Results are checked on the
 * row's widgets, in the live records and in the store file.
 */
#include <string>

#include "content/screens/meta/AchievementScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/Localization.h"
#include "game/screens/AchieCell.h"
#include "game/screens/AchievementPopup.h"
#include "game/screens/RewardScreenFixture.h"

namespace {

class AchievementTest : public RewardScreenFixture {
  protected:
    // The enemy-kill row with a 10 / 50 / 100 ladder of coin gifts.
    void SetUp() override {
        RewardScreenFixture::SetUp();
        // The ladder is replaced before a screen is built, so the thresholds and gifts the tests
        // count on don't depend on the shipped table.
        Achievement& kills = holder->achievementData.achievements.at(1);
        kills.achievementInfos = {{10, GiftAchi::Coin, 50, StatusAchi::Process},
                                  {50, GiftAchi::Coin, 100, StatusAchi::Process},
                                  {100, GiftAchi::Coin, 200, StatusAchi::Process}};
    }
    // Builds the screen and returns one of its rows. Counters, steps and gifts belong in the
    // record before this call, since the row takes them up as it opens.
    AchieCell* openRow(int row) {
        popup = open<AchievementPopup>(content::buildAchievementScreen);
        return popup->listsAchie.at(row).get();
    }
    std::string progress(AchieCell* c) const { return c->txtProgress->text(); }
    // Both conditions are needed: a step not yet reached keeps its button visible but disabled,
    // while a finished row hides the button altogether.
    bool canClaim(AchieCell* c) const {
        return c->btnGet->gameObject().activeSelf() && c->btnGet->interactable();
    }
    AchievementPopup* popup = nullptr;
};

// A count of 60 has passed 10 and 50 but not 100, so two steps are open at once. They are still
// claimed one by one, paying 50 and then 100, which makes 150 in all.
TEST_F(AchievementTest, ALadderAtSixtyOffersItsStepsOneByOne) {
    game().numEnemyKill = 60;
    AchieCell* row = openRow(1);
    EXPECT_EQ(popup->listsAchie.size(), holder->achievementData.achievements.size());
    EXPECT_EQ(row->getLevelAchie(), 2);
    const int coins = match->getCoin();
    struct Step {
        const char* progress;
        bool claimable;
        int paidSoFar;
    };
    const Step steps[] = {{"60/10", true, 0}, {"60/50", true, 50}, {"60/100", false, 150}};
    // Each pass checks the row first and presses afterwards, so paidSoFar holds the sum of the
    // earlier claims. The third press meets the disabled step at 100.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.progress);
        EXPECT_EQ(progress(row), s.progress);
        EXPECT_EQ(canClaim(row), s.claimable);
        // The bar is measured against the last step, 60 / 100, so it doesn't move when a claim
        // changes the shown target.
        EXPECT_FLOAT_EQ(row->imgSlider->fillAmount(), 0.6f);
        EXPECT_EQ(gameDataFromFile().coin, coins + s.paidSoFar);
        row->btnOnGet();
    }
    EXPECT_EQ(match->getCoin(), coins + 150) << "the disabled step pays nothing";
    // The claims are in the store file.
    AchievementData stored;
    ASSERT_TRUE(stored.overwriteFromText(fromFile("AchievementData"), nullptr));
    const auto& ladder = stored.achievements.at(1).achievementInfos;
    EXPECT_EQ(ladder[0].statusAchis, StatusAchi::Done);
    EXPECT_EQ(ladder[1].statusAchis, StatusAchi::Done);
    EXPECT_NE(ladder[2].statusAchis, StatusAchi::Done);
    // Markers sit at their step's share of the bar.
    EXPECT_FLOAT_EQ(row->divisions[0]->anchoredPosition().x, 433.5f / 100 * 10 - 216.75f);
    EXPECT_FLOAT_EQ(row->divisions[2]->anchoredPosition().x, 216.75f);
}

TEST_F(AchievementTest, EveryStepClaimedShowsTheLastStepAndTheDoneButton) {
    // With the steps of all rows done and only row 1 opened again below, anyClaimable can answer
    // for that row alone.
    for (Achievement& a : holder->achievementData.achievements)
        for (AchievementInfo& step : a.achievementInfos) step.statusAchis = StatusAchi::Done;
    game().numEnemyKill = 150;
    for (AchievementInfo& step : holder->achievementData.achievements.at(1).achievementInfos)
        step.statusAchis = StatusAchi::Process;
    // The steps are still in Process here, so the answer has to come from comparing the counter,
    // 150, with the steps.
    EXPECT_TRUE(AchievementPopup::anyClaimable(*holder)) << "before the screen was ever built";
    AchieCell* row = openRow(1);
    for (int i = 0; i < 3; ++i) row->btnOnGet();
    EXPECT_FALSE(AchievementPopup::anyClaimable(*holder));
    row->btnOnGet();  // nothing left to claim
    EXPECT_EQ(progress(row), "150/100");
    EXPECT_FALSE(row->btnGet->gameObject().activeSelf());
    EXPECT_TRUE(row->btnDone->gameObject().activeSelf());
    // Opened again, it stays done.
    popup->onClose();
    popup->gameObject().setActive(true);
    frame();
    EXPECT_TRUE(row->btnDone->gameObject().activeSelf());
}

TEST_F(AchievementTest, ACounterAtZeroShowsStepZeroDisabledWithAnEmptyBar) {
    game().numEnemyKill = 0;
    AchieCell* row = openRow(1);
    EXPECT_EQ(progress(row), "0/10");
    EXPECT_FALSE(canClaim(row));
    EXPECT_FLOAT_EQ(row->imgSlider->fillAmount(), 0.f);
    // The button's label is the amount of the step's gift, here the 50 coins of the first step.
    EXPECT_EQ(row->txt_btnGet->text(), "50");
}

TEST_F(AchievementTest, TheVideoRowCountsVideosWatchedBeforeTheScreenWasOpened) {
    for (int i = 0; i < 7; ++i) GameTool::AddTotalVidoeCount();
    AchieCell* row = openRow(3);
    const Achievement& a = holder->achievementData.achievements.at(3);
    // The row's counter is taken from the total video count on opening, so the seven videos
    // watched earlier are included.
    EXPECT_EQ(a.current, 7);
    EXPECT_EQ(progress(row), "7/" + std::to_string(a.achievementInfos.front().valueTargets));
}

TEST_F(AchievementTest, AClaimPressedTwiceInOneFramePaysOnce) {
    game().numEnemyKill = 12;
    AchieCell* row = openRow(1);
    const int coins = match->getCoin();
    LogCapture log;
    // The first press claims the step at 10 and the row moves on to 50. The second then finds 12
    // of 50 and is refused with one log line, without paying.
    row->btnOnGet();
    row->btnOnGet();
    EXPECT_EQ(gameDataFromFile().coin, coins + 50);
    EXPECT_EQ(log.count("is not claimable"), 1);
}

TEST_F(AchievementTest, GemAndItemGiftsAreMarkedDoneButGrantNothing) {
    game().numEnemyKill = 12;
    // The gift kind is swapped before the row is opened; the target of 10 stays, so a count of 12
    // can claim it.
    holder->achievementData.achievements.at(1).achievementInfos[0].giftAchis = GiftAchi::Gem;
    AchieCell* row = openRow(1);
    const int coins = match->getCoin();
    row->btnOnGet();
    EXPECT_EQ(holder->achievementData.achievements.at(1).achievementInfos[0].statusAchis, StatusAchi::Done);
    EXPECT_EQ(match->getCoin(), coins);
    EXPECT_TRUE(row->giftPanel->activeSelf());
}

// The rows' names and descriptions come from the table by target; a switch while the screen shows
// re-labels them, and a row of a target the table lacks keeps its record's text.
TEST_F(AchievementTest, ALanguageSwitchReLabelsTheRowsAtOnce) {
    // The destructor puts the language back even when an ASSERT leaves the test early. The
    // language is global and would otherwise carry over into later tests.
    struct Restore {
        ~Restore() { Localization::ChangeLanguage(Localization::kDefaultLanguage); }
    } restore;
    AchieCell* row = openRow(1);
    ASSERT_EQ(row->txtName->text(), "任务2");
    ASSERT_EQ(row->txtDescription->text(), "击杀敌人");
    Localization::ChangeLanguage("en");
    frame();
    EXPECT_EQ(row->txtName->text(), "Quest 2");
    EXPECT_EQ(row->txtDescription->text(), "Defeat enemies");
    Localization::ChangeLanguage("zh-cn");
    frame();
    EXPECT_EQ(row->txtName->text(), "任务2");
}

}  // namespace
