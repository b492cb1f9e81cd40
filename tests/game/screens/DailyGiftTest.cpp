/*
 * Runs the weekly gift calendar on a set date: the week's seven day states are built when the
 * calendar starts, kept in a record, and changed by claims and videos. A test sets the clock first
 * and then opens the calendar, since the date decides which days count as missed, today or
 * waiting. Returning on another day means destroying the calendar and building it again over the
 * same record. Results are read from memory, from the store file and from the cells and the red
 * dot.
 */
#include <string>

#include "content/screens/meta/DailyGiftScreen.h"
#include "engine/core/FindObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/CellDailyGift.h"
#include "game/screens/DailyGift.h"
#include "game/screens/DailyGiftRedNode.h"
#include "game/screens/RewardScreenFixture.h"

namespace {

using T = TypeOfDaily;

// Adds a calendar that can be opened, left and opened again, and a short spelling of the week:
// seven letters, Monday first.
class DailyGiftTest : public RewardScreenFixture {
  protected:
    DailyGift* openCalendar() {
        gift = open<DailyGift>(content::buildDailyGiftScreen);
        return gift;
    }
    // Another game scene on another day: the calendar is worked out again when it starts.
    void reopenOn(int y, int m, int d) {
        // The date must change before the new calendar is built. The record in holder is left
        // alone, and that makes this a return visit and not a first one.
        setDate(y, m, d);
        gift->gameObject().setActive(false);
        eng::GameObject::destroy(&gift->gameObject());
        frame();
        openCalendar();
    }
    // The letters are indexed by the state's number: W for 0 is waiting, D for 1 is done, M for 2
    // is missed and G for 3 is a gift to claim. The number must be within 0 to 3, so a garbled
    // state has to be repaired by the calendar before this is called.
    std::string states() const {
        std::string s;
        for (const GiftDay& g : holder->dailyGiftData.giftDays) s += "WDMG"[static_cast<int>(g.typeOfDaily)];
        return s;
    }
    // Parses the stored text into a fresh record, so it shows what was really saved, whatever the
    // live one holds.
    std::string statesInFile() {
        DailyGiftData d;
        EXPECT_TRUE(d.overwriteFromText(fromFile("DailyGiftData"), nullptr));
        std::string s;
        for (const GiftDay& g : d.giftDays) s += "WDMG"[static_cast<int>(g.typeOfDaily)];
        return s;
    }
    DailyGift* gift = nullptr;
};

// Wednesday is index 2, so the week starts two days back on Monday the 21st. Monday and Tuesday
// count as missed although the calendar was never opened on them.
TEST_F(DailyGiftTest, FirstOpeningOnAWednesdayBuildsTheWeekAroundToday) {
    openCalendar();  // Wednesday 2026-12-23
    EXPECT_EQ(states(), "MMGWWWW");
    const auto& days = holder->dailyGiftData.giftDays;
    const int expected[7][3] = {{21, 12, 2026}, {22, 12, 2026}, {23, 12, 2026}, {24, 12, 2026},
                                {25, 12, 2026}, {26, 12, 2026}, {27, 12, 2026}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(days[i].day, expected[i][0]) << i;
        EXPECT_EQ(days[i].month, expected[i][1]) << i;
        EXPECT_EQ(days[i].year, expected[i][2]) << i;
    }
    EXPECT_TRUE(gift->activeRedNode());
    EXPECT_EQ(statesInFile(), "MMGWWWW");
    // The cells show it: video buttons on the missed days, today's highlight, waiting days locked.
    EXPECT_TRUE(gift->cellDailyGifts[0]->btnWatchVideo->gameObject().activeSelf());
    EXPECT_FALSE(gift->cellDailyGifts[0]->btnClaim->gameObject().activeSelf());
    EXPECT_TRUE(gift->cellDailyGifts[2]->highLight->activeSelf());
    EXPECT_TRUE(gift->cellDailyGifts[2]->btnClaim->interactable());
    EXPECT_FALSE(gift->cellDailyGifts[4]->btnClaim->interactable());
}

TEST_F(DailyGiftTest, WeeksAcrossAMonthAndYearEnd) {
    // Thursday has index 3: 31 - 3 gives Monday the 28th, and three days on from Thursday is 3
    // January, where both month and year roll over.
    setDate(2026, 12, 31);  // a Thursday: Monday the 28th, Sunday 3 January
    openCalendar();
    const auto& days = holder->dailyGiftData.giftDays;
    EXPECT_EQ(states(), "MMMGWWW");
    EXPECT_EQ(days[0].day, 28);
    EXPECT_EQ(days[6].day, 3);
    EXPECT_EQ(days[6].month, 1);
    EXPECT_EQ(days[6].year, 2027);
}

TEST_F(DailyGiftTest, CalendarCasesByWeekdayAndWeekChange) {
    struct Visit {
        int day;           // of December 2026 (Monday 21 … Sunday 27, Monday 28)
        int claimToday;    // claim today's gift before leaving
        const char* seen;  // states after opening
    };
    struct Case {
        const char* what;
        std::vector<Visit> visits;
    };
    // A day becomes missed only if the calendar wasn't opened on it. Monday opened but unclaimed
    // stays G on Tuesday, while a skipped Tuesday turns into M on Wednesday. A date in the next
    // week discards the old states, claimed or not.
    const Case cases[] = {
        {"claimed on Wednesday, opened again that Wednesday", {{23, 1, "MMGWWWW"}, {23, 0, "MMDWWWW"}}},
        {"Monday unclaimed, then Tuesday", {{21, 0, "GWWWWWW"}, {22, 0, "GGWWWWW"}}},
        {"Tuesday skipped, Wednesday opened", {{21, 1, "GWWWWWW"}, {23, 0, "DMGWWWW"}}},
        {"Monday claimed, next Monday rebuilds", {{21, 1, "GWWWWWW"}, {28, 0, "GWWWWWW"}}},
        {"Sunday, then Monday of the next week", {{27, 1, "MMMMMMG"}, {28, 0, "GWWWWWW"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty record makes every case a first visit, and the null gift below makes its first
        // date open a calendar rather than replace one.
        holder->dailyGiftData.giftDays.clear();
        gift = nullptr;
        for (const Visit& v : c.visits) {
            if (gift) {
                reopenOn(2026, 12, v.day);
            } else {
                setDate(2026, 12, v.day);
                openCalendar();
            }
            EXPECT_EQ(states(), v.seen) << "on the " << v.day;
            // The index comes from the set clock, so the gift claimed is the one of the day being
            // visited.
            if (v.claimToday) gift->btn_getGift(gift->weekdayIndex(eng::Clock::now()));
        }
        EXPECT_EQ(statesInFile(), states());
        gift->gameObject().setActive(false);
        eng::GameObject::destroy(&gift->gameObject());
        frame();
        gift = nullptr;
    }
}

TEST_F(DailyGiftTest, TodaysClaimPaysOnceAndClearsTheRedDot) {
    const eng::LocalDateTime now = eng::Clock::now();
    // This must be answered from the record and the date alone, because the menu asks it before a
    // calendar exists.
    EXPECT_TRUE(DailyGift::giftWaiting(holder->dailyGiftData, now)) << "before the calendar was ever built";
    openCalendar();  // Wednesday: one fire arrow
    const Stock before = stock();
    // Only the first of the three presses may pay: the second finds the day done and the third
    // names Friday, which is still waiting. The arrow count therefore rises by exactly 1.
    gift->btn_getGift(2);
    gift->btn_getGift(2);  // twice in one frame
    gift->btn_getGift(4);  // a waiting day
    EXPECT_EQ(stock().numFireArrow, before.numFireArrow + 1);
    EXPECT_FALSE(gift->activeRedNode());
    EXPECT_FALSE(DailyGift::giftWaiting(holder->dailyGiftData, now));
    // A day later the answer is true again, as Thursday's gift is unclaimed; the claim silences
    // the dot for one day only.
    EXPECT_TRUE(DailyGift::giftWaiting(holder->dailyGiftData, DailyGift::addDays(now, 1)));
    EXPECT_TRUE(gift->cellDailyGifts[2]->btnDone->gameObject().activeSelf());
    EXPECT_EQ(gift->txt_gift->text(), "x1");
    EXPECT_EQ(gameDataFromFile().numFireArrow, before.numFireArrow + 1);
    EXPECT_EQ(statesInFile(), "MMDWWWW");
}

TEST_F(DailyGiftTest, TheMenuDotShowsTodaysGiftBeforeTheCalendarIsBuiltAndAClaimHidesIt) {
    DailyGiftRedNode* menu = eng::findObjectOfType<DailyGiftRedNode>(true);
    ASSERT_NE(menu, nullptr) << "the home screen's daily-gift button carries no dot";
    ASSERT_TRUE(menu->redNode);
    EXPECT_TRUE(menu->redNode->activeSelf()) << "today's gift waits, the calendar was never opened";
    openCalendar();
    // Both must hold the same object. With a dot of its own, the calendar could clear that one and
    // leave the menu's lit.
    EXPECT_EQ(gift->redNode.get(), menu->redNode.get()) << "the calendar refreshes the menu's own dot";
    gift->btn_getGift(2);  // Wednesday, today
    EXPECT_FALSE(menu->redNode->activeSelf());
    menu->refresh();  // the next showing of the menu agrees
    EXPECT_FALSE(menu->redNode->activeSelf());
}

TEST_F(DailyGiftTest, AMissedDayIsClaimedByVideoForTheSameGift) {
    openCalendar();
    const Stock before = stock();
    const int videos = GameTool::GetTotalVideoCount();
    gift->btn_watchVideo(1);  // Tuesday: 75 coins
    // The video has to run to its end before the gift is paid and the day changes from M to D.
    settle();
    EXPECT_EQ(states(), "MDGWWWW");
    const Stock stored = gameDataFromFile();
    EXPECT_EQ(stored.coin, before.coin + 75);
    EXPECT_EQ(stored.numWatchVideo, before.numWatchVideo + 1);
    // The total video count is stored under its own key, apart from numWatchVideo in the game
    // record, and both must go up by one.
    EXPECT_EQ(intFromFile(GameTool::kTotalVideoCount), videos + 1);
    EXPECT_EQ(statesInFile(), "MDGWWWW");
    // A second video for the same day grants nothing more.
    gift->btn_watchVideo(1);
    settle();
    EXPECT_EQ(gameDataFromFile().coin, before.coin + 75);
}

TEST_F(DailyGiftTest, EveryWeekdaysGift) {
    struct Case {
        int day;  // December 2026, Monday 21 first
        int coins, fire, protect, spins;
    };
    const Case cases[] = {{21, 50, 0, 0, 0},  {22, 75, 0, 0, 0}, {23, 0, 1, 0, 0}, {24, 125, 0, 0, 0},
                          {25, 150, 0, 0, 0}, {26, 0, 0, 2, 0},  {27, 0, 0, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        // Clearing the record makes each date a first visit, so its day is unclaimed and is
        // today's.
        holder->dailyGiftData.giftDays.clear();
        setDate(2026, 12, c.day);
        if (gift) {
            gift->gameObject().setActive(false);
            eng::GameObject::destroy(&gift->gameObject());
            frame();
        }
        openCalendar();
        const Stock before = stock();
        // Monday the 21st has index 0 and Sunday the 27th has index 6. All four stocks are
        // compared afterwards, so a gift paid in the wrong kind shows up too.
        gift->btn_getGift(c.day - 21);
        const Stock stored = gameDataFromFile();
        EXPECT_EQ(stored.coin - before.coin, c.coins);
        EXPECT_EQ(stored.numFireArrow - before.numFireArrow, c.fire);
        EXPECT_EQ(stored.numProtect - before.numProtect, c.protect);
        EXPECT_EQ(stored.numSpin - before.numSpin, c.spins);
    }
}

TEST_F(DailyGiftTest, AGarbledCalendarIsRebuiltWithOneLogLine) {
    // Three days can't make a week, so the calendar must drop them and build Wednesday's week from
    // scratch.
    holder->dailyGiftData.giftDays.assign(3, GiftDay{});
    LogCapture log;
    openCalendar();
    EXPECT_EQ(log.count("instead of 7"), 1);
    EXPECT_EQ(states(), "MMGWWWW");

    // The number of days is right this time and the date is unchanged, so the unknown state is the
    // only reason to rebuild.
    holder->dailyGiftData.giftDays[5].typeOfDaily = static_cast<TypeOfDaily>(42);
    reopenOn(2026, 12, 23);
    EXPECT_EQ(log.count("unknown day state 42"), 1);
    EXPECT_EQ(states(), "MMGWWWW");
}

}  // namespace
