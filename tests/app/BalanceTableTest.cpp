#include <gtest/gtest.h>

#include <sstream>
#include <utility>

#include "app/BalanceSession.h"

namespace {

app::BalanceRun parsed(float skill, const std::string& text, bool* clean = nullptr) {
    app::BalanceRun r;
    r.skill = skill;
    std::istringstream in(text);
    const bool ok = r.parse(in);
    if (clean) *clean = ok;
    return r;
}

// Two runs at one skill: the first wins mission 1 at once and mission 2 at its fourth attempt (a stall),
// the second loses mission 2 eight times (stuck) after buying a hero level.
TEST(BalanceTableTest, WinRatesCoinsStallsAndStuckRunsAreCountedPerSkillAndMission) {
    const std::string first =
        "attempt 1 1 win coins 110\n"
        "attempt 2 1 loss coins 5\nattempt 2 2 loss coins 4\nattempt 2 3 loss coins 6\n"
        "attempt 2 4 win coins 105\nend\n";
    std::string second = "attempt 1 1 win coins 120\nbuy 1 hero_level talvek 1 150\n";
    for (int a = 1; a <= app::BalanceTable::kMaxAttempts; ++a)
        second += "attempt 2 " + std::to_string(a) + " loss coins 3\n";
    second += "stuck 2\nend\n";

    app::BalanceTable t(1, 3, {0.5f, 0.8f});
    bool clean = false;
    app::BalanceRun a = parsed(0.5f, first, &clean);
    EXPECT_TRUE(clean);
    EXPECT_TRUE(a.complete);
    app::BalanceRun b = parsed(0.5f, second, &clean);
    EXPECT_TRUE(clean);
    EXPECT_EQ(b.stuckAt, 2);
    ASSERT_EQ(b.purchases.size(), 1u);
    EXPECT_EQ(b.purchases[0], "1 hero_level talvek 1 150");
    t.add(a);
    t.add(b);

    const app::BalanceCell& m1 = t.cells[0][0];
    EXPECT_EQ(m1.attempts, 2);
    EXPECT_EQ(m1.wins, 2);
    EXPECT_FLOAT_EQ(m1.coinsPerWin(), 115.f);
    const app::BalanceCell& m2 = t.cells[0][1];
    EXPECT_EQ(m2.attempts, 4 + app::BalanceTable::kMaxAttempts);
    EXPECT_EQ(m2.wins, 1);
    EXPECT_FLOAT_EQ(m2.winRate(), 1.f / 12.f);
    // Only the run that won counts its coins: all four attempts of it.
    EXPECT_FLOAT_EQ(m2.coinsPerWin(), 120.f);
    EXPECT_EQ(m2.mostAttempts, app::BalanceTable::kMaxAttempts);
    EXPECT_EQ(t.stallAt[0], 2) << "four attempts are more than three";
    EXPECT_EQ(t.stuckAt[0], 2);
    EXPECT_EQ(t.cells[0][2].attempts, 0) << "mission 3 was never reached";
    EXPECT_EQ(t.stallAt[1], 0);
    EXPECT_EQ(t.runsPerSkill[1], 0);

    // Mission 2 lies 92 points below mission 1; mission 1, with one neighbour played, lies above it.
    EXPECT_EQ(t.largestDip(0), std::make_pair(92, 2));
    // Its error: mission 2 at 2/14 adjusted (variance 0.0087), mission 1 at 3/4 (0.0469): 24 points.
    EXPECT_EQ(t.dipError(0, 2), 24);
    EXPECT_EQ(t.dipError(0, 3), 0) << "an unplayed mission has no dip";

    std::ostringstream out;
    t.print(out);
    const std::string s = out.str();
    EXPECT_NE(
        s.find("skill 0.5: stalls at mission 2, stuck at mission 2, most attempts 8 (mission 2), runs 2, "
               "largest dip 92 points (mission 2, sampling error 24)"),
        std::string::npos)
        << s;
    EXPECT_NE(s.find("skill 0.8: no stall, never stuck"), std::string::npos) << s;
    EXPECT_NE(s.find("      2 |    8%    1/12    120 |     -       -      -"), std::string::npos) << s;
}

TEST(BalanceTableTest, ThreeAttemptsAreNoStallAndADamagedResultsFileIsNoFullRun) {
    app::BalanceTable t(1, 1, {0.2f});
    t.add(
        parsed(0.2f, "attempt 1 1 loss coins 3\nattempt 1 2 loss coins 3\nattempt 1 3 win coins 100\nend\n"));
    EXPECT_EQ(t.stallAt[0], 0);
    EXPECT_EQ(t.stuckAt[0], 0);

    bool clean = true;
    app::BalanceRun cut = parsed(0.2f, "attempt 1 1 win coins 100\nattempt 1 2 wi", &clean);
    EXPECT_FALSE(clean);
    EXPECT_FALSE(cut.complete) << "a worker that died mid-line never wrote its end";
    EXPECT_EQ(cut.attempts.size(), 1u);
}

// A loss of many shots that almost never reach the enemy is counted apart; a loss that hit, a short
// one and a win with the same figures are not.
TEST(BalanceTableTest, LossesWhoseShotsNeverReachTheEnemyAreCountedApart) {
    app::BalanceTable t(1, 1, {0.8f});
    const app::BalanceRun r = parsed(0.8f,
                                     "attempt 1 1 loss coins 2 shots 273 hits 3\n"
                                     "attempt 1 2 loss coins 2 shots 40 hits 3\n"
                                     "attempt 1 3 loss coins 2 shots 40 hits 4\n"
                                     "attempt 1 4 loss coins 2 shots 39 hits 0\n"
                                     "attempt 1 5 win coins 110 shots 300 hits 3\n"
                                     "attempt 1 6 loss coins 4\nend\n");
    ASSERT_EQ(r.attempts.size(), 6u);
    EXPECT_EQ(r.attempts[0].shots, 273);
    EXPECT_EQ(r.attempts[0].hits, 3);
    EXPECT_EQ(r.attempts[5].shots, 0) << "a line without the counts reads as before";
    t.add(r);
    EXPECT_EQ(t.unreachedLosses[0], 2);
    std::ostringstream out;
    t.print(out);
    EXPECT_NE(out.str().find(", 2 losses at 40+ shots with under 1 in 10 hitting\n"), std::string::npos)
        << out.str();
}

}  // namespace
