/*
 * Checks the counters and flags that GameTool keeps in PlayerPrefs: their keys, their stored
 * values, and what the getters make of them. Tables of cases pair a change made through GameTool
 * with the raw stored value and the matching getter, so both sides are compared. One test uses
 * store files on disk to prove that changes are flushed at once; the others change values directly
 * in PlayerPrefs to reach limits and damaged data. The build override and the prefs are
 * process-wide, so the fixture resets them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/data/GameTool.h"
#include "game/data/Version.h"
#include "support/LogCapture.h"

using eng::PlayerPrefs;

namespace {

class GameToolTest : public ::testing::Test {
  protected:
    void SetUp() override { PlayerPrefs::deleteAll(); }
    void TearDown() override {
        // The store file is closed before its folder is removed.
        PlayerPrefs::close();
        PlayerPrefs::deleteAll();
        Version::overrideBuildForTests(std::nullopt);
        // Most tests never create the folder; the error_code form keeps a failed removal from
        // throwing out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Seed, test name and process id together keep test processes running side by side out of each
    // other's folders.
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() /
        ("qc_gametool_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::to_string(::getpid()));
};

// The key also names the case's store file, so it must be unique within the table and usable as a
// file name.
struct CounterCase {
    const char* what;
    std::function<void()> change;  // one or more changes through GameTool
    std::string key;
    int stored;                  // the stored value afterwards
    std::function<bool()> read;  // what GameTool reads back afterwards
};

// Item numbers are appended to the key: coin item 3 is stored under "CoinItem3", and video gift 5
// under "coinItem2" plus 5, that is "coinItem25". The gift key differs from coin item 25 only by
// its small first letter.
std::vector<CounterCase> counterCases() {
    return {
        {"videos watched", [] { GameTool::AddTotalVidoeCount(), GameTool::AddTotalVidoeCount(); },
         "TotalVideoCount", 2, [] { return GameTool::GetTotalVideoCount() == 2; }},
        {"start requests",
         [] { GameTool::SetSkinPanleCount(), GameTool::SetSkinPanleCount(), GameTool::SetSkinPanleCount(); },
         "SkinPanelCount", 3, [] { return GameTool::GetSkinPanleCount() == 3; }},
        {"starter pack", [] { GameTool::SetStarPackage(); }, "StarPackage", 1,
         [] { return GameTool::GetStarPackage(); }},
        {"coin item videos", [] { GameTool::AddCoinVideoCount(3), GameTool::AddCoinVideoCount(3); },
         "CoinItem3", 2,
         [] { return GameTool::GetCoinVideoCount(3) == 2 && GameTool::GetCoinVideoCount(2) == 0; }},
        {"coin item paid out", [] { GameTool::AddCoinVideoCount(12), GameTool::ResetVideoCount(12); },
         "CoinItem12", 0, [] { return GameTool::GetCoinVideoCount(12) == 0; }},
        {"video gift claimed", [] { GameTool::SetGetVideoReward(5); }, "coinItem25", 100,
         [] { return GameTool::IsGetVideoReward(5) && !GameTool::IsGetVideoReward(4); }},
    };
}

}  // namespace

TEST_F(GameToolTest, AFreshInstallationReadsZeroAndNothingGranted) {
    EXPECT_EQ(GameTool::GetTotalVideoCount(), 0);
    EXPECT_EQ(GameTool::GetSkinPanleCount(), 0);
    EXPECT_EQ(GameTool::GetCoinVideoCount(1), 0);
    EXPECT_FALSE(GameTool::GetStarPackage());
    EXPECT_FALSE(GameTool::IsGetVideoReward(1));
}

TEST_F(GameToolTest, EveryCounterChangeIsStoredAndAtOnceInTheStoreFile) {
    std::filesystem::create_directories(dir_);
    for (const CounterCase& c : counterCases()) {
        const auto store = dir_ / (c.key + ".db");
        const auto snapshot = dir_ / (c.key + ".snapshot.db");
        // Each case gets its own file, so its counter starts from nothing.
        PlayerPrefs::open(store);
        c.change();
        // The fallback of -1 tells a missing key from a stored 0, which the paid-out case expects.
        EXPECT_EQ(PlayerPrefs::getInt(c.key, -1), c.stored) << c.what;
        EXPECT_TRUE(c.read()) << c.what;
        // What the file holds right now, before anything else saves: the change must be there already.
        std::filesystem::copy_file(store, snapshot);
        // Reading the live store could be answered from memory. The copy holds only what had
        // reached the file when it was taken.
        PlayerPrefs::open(snapshot);
        EXPECT_EQ(PlayerPrefs::getInt(c.key, -1), c.stored) << c.what << " was not flushed";
        PlayerPrefs::close();
    }
}

// The flags follow different rules: a starter pack value of 2 does not count as granted, while a
// video gift counts as claimed at 1 although SetGetVideoReward stores 100.
TEST_F(GameToolTest, StoredValuesWrittenElsewhereReadByTheirRule) {
    PlayerPrefs::setInt("StarPackage", 2);
    EXPECT_FALSE(GameTool::GetStarPackage());
    PlayerPrefs::setInt("coinItem27", 1);
    EXPECT_TRUE(GameTool::IsGetVideoReward(7));
    PlayerPrefs::setInt("CoinItem4", 41);
    GameTool::AddCoinVideoCount(4);
    EXPECT_EQ(GameTool::GetCoinVideoCount(4), 42);
}

TEST_F(GameToolTest, TryBuffOnTheXiaoMiBuildStaysClearThreeTimesThenTicksForEver) {
    Version::overrideBuildForTests(Version::Build::XiaoMi);
    std::vector<bool> answers;
    // Despite its name, the call both answers and counts: the first three return false and raise
    // the stored count to 3, and later ones return true and leave it at 3.
    for (int i = 0; i < 6; ++i) answers.push_back(GameTool::SetTryBuffSelected());
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, true, true, true}));
    EXPECT_EQ(PlayerPrefs::getInt("SetTryBuffSelected"), 3);
}

TEST_F(GameToolTest, TryBuffOnOtherBuildsFollowsThe233ChannelAndStoresNothing) {
    const std::pair<Version::Build, bool> cases[] = {
        {Version::Build::_233, true},  {Version::Build::Test, false},   {Version::Build::Oppo, false},
        {Version::Build::Vivo, false}, {Version::Build::DouYin, false},
    };
    for (const auto& [build, ticked] : cases) {
        Version::overrideBuildForTests(build);
        EXPECT_EQ(GameTool::SetTryBuffSelected(), ticked) << static_cast<int>(build);
        // Asked twice because a hidden count could change the second answer.
        EXPECT_EQ(GameTool::SetTryBuffSelected(), ticked) << static_cast<int>(build);
    }
    EXPECT_FALSE(PlayerPrefs::hasKey("SetTryBuffSelected"));
}

// Unlike CounterCase, it makes exactly one step and returns the number read, so a test can choose
// the starting value itself.
struct IncrementCase {
    const char* what;
    std::string key;
    std::function<void()> increment;
    std::function<int()> read;
};

std::vector<IncrementCase> incrementCases() {
    return {
        {"videos watched", "TotalVideoCount", [] { GameTool::AddTotalVidoeCount(); },
         [] { return GameTool::GetTotalVideoCount(); }},
        {"start requests", "SkinPanelCount", [] { GameTool::SetSkinPanleCount(); },
         [] { return GameTool::GetSkinPanleCount(); }},
        {"coin item videos", "CoinItem2", [] { GameTool::AddCoinVideoCount(2); },
         [] { return GameTool::GetCoinVideoCount(2); }},
    };
}

TEST_F(GameToolTest, CountersStopAtTheLargestIntInsteadOfWrapping) {
    for (const IncrementCase& c : incrementCases()) {
        // One step below the limit still counts up to INT_MAX; at the limit the value stays put.
        for (const auto& [stored, after] : {std::pair{INT_MAX - 1, INT_MAX}, std::pair{INT_MAX, INT_MAX}}) {
            PlayerPrefs::setInt(c.key, stored);
            c.increment();
            EXPECT_EQ(PlayerPrefs::getInt(c.key), after) << c.what << " from " << stored;
            EXPECT_EQ(c.read(), after) << c.what << " from " << stored;
        }
    }
}

TEST_F(GameToolTest, NegativeStoredCountersReadAsZeroAndAreReportedOnce) {
    // An older build's wrap past INT_MAX, or a damaged value.
    for (const IncrementCase& c : incrementCases()) {
        for (const int stored : {INT_MIN, -1}) {
            PlayerPrefs::setInt(c.key, stored);
            // A new capture for each value, so the count below covers only the two reads that
            // follow.
            LogCapture log;
            EXPECT_EQ(c.read(), 0) << c.what << " holding " << stored;
            // The first read logs the bad value and stores 0 in its place, so the second finds a
            // valid counter and logs nothing more.
            EXPECT_EQ(c.read(), 0) << c.what << " holding " << stored;
            EXPECT_EQ(log.count(c.key), 1) << c.what << testing::PrintToString(log.lines());
            EXPECT_EQ(PlayerPrefs::getInt(c.key, -1), 0) << c.what << " holding " << stored;
            // The bad value is put back because the reads repaired it. An increment must treat it
            // as 0 first: from -1 the result is 1, not 0.
            PlayerPrefs::setInt(c.key, stored);
            c.increment();
            EXPECT_EQ(PlayerPrefs::getInt(c.key), 1) << c.what << " holding " << stored;
        }
    }
    Version::overrideBuildForTests(Version::Build::XiaoMi);
    // The same rule for the try-buff count: -7 is taken as 0, so this is the first of the three
    // clear answers and the count becomes 1.
    PlayerPrefs::setInt("SetTryBuffSelected", -7);
    EXPECT_FALSE(GameTool::SetTryBuffSelected());
    EXPECT_EQ(PlayerPrefs::getInt("SetTryBuffSelected"), 1);
}
