#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/data/ArcheryData.h"
#include "game/data/GameData.h"
#include "game/data/HeroData.h"

using eng::PlayerPrefs;

namespace {

class SavedRecordTest : public ::testing::Test {
  protected:
    void SetUp() override { PlayerPrefs::deleteAll(); }
    void TearDown() override { PlayerPrefs::deleteAll(); }
};

}  // namespace

TEST_F(SavedRecordTest, GameDataIsStoredAsCompactJsonInFieldOrder) {
    GameData data;
    data.coin = 250;
    data.highScore = 1200;
    data.ArcheryId = 3;
    data.missionNum = 4;
    data.numHealing = 2;
    data.numSpin = 1;
    data.heroEquiped = "talvek";
    data.numEnemyKill = 17;
    data.musicVolume = 0.7f;
    data.soundVolume = 1.f;
    data.is_vibrate = false;
    data.writePre();
    EXPECT_EQ(
        PlayerPrefs::getString("GameData"),
        R"({"namePre":"GameData","coin":250,"highScore":1200,"ArcheryId":3,"missionNum":4,"numHealing":2,)"
        R"("numProtect":0,"numFireArrow":0,"numX3":0,"numSpin":1,"heroEquiped":"talvek","numEnemyKill":17,)"
        R"("numWatchVideo":0,"numEarnGolds":0,"numUseProtect":0,"unlockCharacter":0,"unlockArchery":0,)"
        R"("numKillBoss":0,"musicVolume":0.7,"soundVolume":1,"is_vibrate":false})");
}

TEST_F(SavedRecordTest, InitWritesTheCurrentStateWhenTheKeyIsAbsentOrEmpty) {
    for (bool storeEmptyString : {false, true}) {
        PlayerPrefs::deleteAll();
        if (storeEmptyString) PlayerPrefs::setString("GameData", "");
        GameData data;
        data.coin = 80;
        data.init();
        EXPECT_EQ(data.coin, 80);
        EXPECT_EQ(PlayerPrefs::getString("GameData"), data.toText())
            << "empty string stored: " << storeEmptyString;
    }
}

TEST_F(SavedRecordTest, StoredTextOverwritesOnlyTheMembersItHolds) {
    struct Case {
        const char* what;
        const char* stored;
        int coin, highScore, numSpin;
    };
    const Case cases[] = {
        {"older version, fewer members", R"({"namePre":"GameData","coin":42})", 42, 5, 3},
        {"member of the wrong type is skipped", R"({"coin":"lots","highScore":7})", 10, 7, 3},
        {"unknown members are ignored", R"({"numSpin":9,"gems":4})", 10, 5, 9},
    };
    for (const Case& c : cases) {
        PlayerPrefs::setString("GameData", c.stored);
        GameData data;
        data.coin = 10;
        data.highScore = 5;
        data.numSpin = 3;
        data.init();
        EXPECT_EQ(data.coin, c.coin) << c.what;
        EXPECT_EQ(data.highScore, c.highScore) << c.what;
        EXPECT_EQ(data.numSpin, c.numSpin) << c.what;
        EXPECT_FALSE(PlayerPrefs::hasKey("GameData.corrupt")) << c.what;
    }
}

TEST_F(SavedRecordTest, UnreadableStoredTextIsKeptUnderTheBackupKeyAndTheRecordGoesOn) {
    const std::string broken = R"({"namePre":"ArcheryData","listArchery":[{"id":0,"bought":tr)";
    PlayerPrefs::setString("ArcheryData", broken);
    ArcheryData bows;
    bows.listArchery.resize(2);
    bows.listArchery[1].id = 1;
    bows.listArchery[0].bought = true;

    bows.init();

    ASSERT_EQ(bows.listArchery.size(), 2u);
    EXPECT_TRUE(bows.listArchery[0].bought);
    EXPECT_EQ(PlayerPrefs::getString("ArcheryData.corrupt"), broken);
    // The key holds a readable record again, so the next launch loads instead of failing once more.
    EXPECT_EQ(PlayerPrefs::getString("ArcheryData"), bows.toText());
}

TEST_F(SavedRecordTest, ReadAndInsertLeavesTheRecordAloneWithoutAStoredText) {
    GameData data;
    data.coin = 7;
    EXPECT_FALSE(data.readAndInsert());
    EXPECT_EQ(data.coin, 7);
    EXPECT_FALSE(PlayerPrefs::hasKey("GameData"));
}

TEST_F(SavedRecordTest, HeroRosterUsesItsFixedKeyAndOwnsItsFirstHeroWhenNothingIsStored) {
    HeroData roster;
    roster.heroPoints.resize(2);
    roster.init();
    EXPECT_EQ(roster.namePre, HeroData::rosterKey());
    EXPECT_TRUE(roster.heroPoints[0].isUnlock);
    EXPECT_FALSE(roster.heroPoints[1].isUnlock);
    EXPECT_EQ(PlayerPrefs::getString(HeroData::rosterKey()), roster.toText());

    // A stored roster is loaded as it is: a first hero stored as locked stays locked.
    HeroData later;
    later.heroPoints.resize(2);
    roster.heroPoints[0].isUnlock = false;
    roster.heroPoints[1].level = 4;
    roster.Reset();
    later.init();
    EXPECT_FALSE(later.heroPoints[0].isUnlock);
    EXPECT_EQ(later.heroPoints[1].level, 4);
}

TEST_F(SavedRecordTest, GetArcheryDFetchesByPositionAndFallsBackToBowZeroForADamagedId) {
    ArcheryData bows;
    bows.listArchery.resize(3);
    for (int i = 0; i < 3; ++i) bows.listArchery[static_cast<size_t>(i)].id = i;
    EXPECT_EQ(&bows.GetArcheryD(2), &bows.listArchery[2]);
    EXPECT_EQ(&bows.GetArcheryD(7), &bows.listArchery[0]);
    EXPECT_EQ(&bows.GetArcheryD(-1), &bows.listArchery[0]);
}
