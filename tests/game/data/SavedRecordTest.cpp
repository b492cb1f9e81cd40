/*
 * Checks how the saved records become JSON text in PlayerPrefs and come back from it. A test
 * either saves a record and compares the stored text, or plants a text with setString() and looks
 * at what init() makes of it. init() overwrites the members the text holds, and stores the
 * record's current contents when the key is absent, empty or unreadable. That is why the tests set
 * members before calling init(): a value still there afterwards shows that nothing replaced it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/data/AchievementData.h"
#include "game/data/ArcheryData.h"
#include "game/data/DailyGiftData.h"
#include "game/data/GameData.h"
#include "game/data/HeroData.h"
#include "game/data/MissionData.h"
#include "game/data/MyInitData.h"

using eng::PlayerPrefs;

namespace {

class SavedRecordTest : public ::testing::Test {
  protected:
    // The store is shared by the whole process. A key left by an earlier test would make init()
    // load that text instead of treating the record as not saved yet.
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
    // 0.7f widened to double is 0.699999988..., so the expected 0.7 holds only if the writer
    // prints the shortest text for a float. 1.f likewise has to come out as 1, without a fraction.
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

// Field names and their order are the stored format: a store written now must load in every later
// version. Each text is spelled out member by member, nested entries included.
TEST_F(SavedRecordTest, EveryRecordIsStoredWithItsFieldsNamedAndOrderedAsTheFormatSays) {
    HeroData heroes;
    heroes.heroPoints.push_back({"talvek", 0, true, 1, {{100, 20, 2, 0}, {115, 23, 3, 150}}});
    ArcheryData bows;
    bows.listArchery.push_back({0, "A", 2, true, 0, 1, 3, 4, 5, 6});
    AchievementData achievements;
    // Enum members are stored as numbers: BossKill as 2, Item as 2, GetGift as 1. Reordering those
    // enums would change what existing saves mean, and this text is what would catch it.
    achievements.achievements.push_back(
        {"t", "d", Target::BossKill, 7, {{10, GiftAchi::Item, 50, StatusAchi::GetGift}}});
    DailyGiftData calendar;
    calendar.giftDays.push_back({TypeOfDaily::Miss, 23, 12, 2026});
    MyInitData init;
    init.HeroData = "h";
    init.GameData = "g";
    init.ArcheryData = "a";
    init.AchievementData = "c";
    init.DailyGiftData = "d";
    MissionData missions;
    // Missions go through the JSON writer directly instead of toText(), and their text carries no
    // namePre member.
    missions.missions.push_back({{{3, "Scout", 1, Obstacles::rope}}});

    struct Case {
        const char* record;
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {"HeroData", heroes.toText(),
         R"({"namePre":"HeroData","heroPoints":[{"nameHero":"talvek","valueHero":0,"isUnlock":true,"level":1,)"
         R"("points":[{"hp":100,"dame":20,"defense":2,"coinUpgrade":0},{"hp":115,"dame":23,"defense":3,)"
         R"("coinUpgrade":150}]}]})"},
        {"ArcheryData", bows.toText(),
         R"({"namePre":"ArcheryData","listArchery":[{"id":0,"_name":"A","level":2,"bought":true,"prince":0,)"
         R"("numWatchVideo":1,"numWatchVideoToGetFree":3,"dame":4,"defense":5,"hp":6}]})"},
        {"AchievementData", achievements.toText(),
         R"({"namePre":"AchievementData","achievements":[{"nameArchie":"t","description":"d","target":2,)"
         R"("current":7,"achievementInfos":[{"valueTargets":10,"giftAchis":2,"giftValue":50,"statusAchis":1}]}]})"},
        {"DailyGiftData", calendar.toText(),
         R"({"namePre":"DailyGiftData","giftDays":[{"typeOfDaily":2,"day":23,"month":12,"year":2026}]})"},
        {"MyInitData", init.toText(),
         R"({"namePre":"MyInitData","HeroData":"h","GameData":"g","ArcheryData":"a","AchievementData":"c",)"
         R"("DailyGiftData":"d"})"},
        {"MissionData", eng::json::toJson(missions),
         R"({"missions":[{"enemyInfos":[{"id":3,"_name":"Scout","level":1,"obstacles":3}]}]})"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.record;
}

TEST_F(SavedRecordTest, ANestedMemberOfTheWrongTypeIsSkippedAndTheRestOfTheEntryLoads) {
    // Each bad member is followed by a good one. In the first entry "free" is no number, so prince
    // stays 0, yet dame still loads as 4. In the second "yes" is no bool, so bought stays false,
    // yet level still loads as 2. Reading must therefore go on past a mismatch, not give up on the
    // entry or the list.
    PlayerPrefs::setString(
        "ArcheryData",
        R"({"listArchery":[{"id":0,"bought":true,"prince":"free","dame":4},{"id":1,"bought":"yes","level":2}]})");
    ArcheryData bows;
    bows.init();
    ASSERT_EQ(bows.listArchery.size(), 2u);
    EXPECT_TRUE(bows.listArchery[0].bought);
    EXPECT_EQ(bows.listArchery[0].prince, 0) << "the element's default";
    EXPECT_EQ(bows.listArchery[0].dame, 4);
    EXPECT_FALSE(bows.listArchery[1].bought);
    EXPECT_EQ(bows.listArchery[1].level, 2);
    // A mismatched member does not make the text unreadable, so no copy is set aside.
    EXPECT_FALSE(PlayerPrefs::hasKey("ArcheryData.corrupt"));
}

TEST_F(SavedRecordTest, DailyGiftResetPutsEveryDayBackToWaitKeepsTheDatesAndSaves) {
    DailyGiftData calendar;
    calendar.giftDays = {{TypeOfDaily::Done, 1, 2, 2026}, {TypeOfDaily::Get, 2, 2, 2026}};
    calendar.reset();
    for (const GiftDay& day : calendar.giftDays) EXPECT_EQ(day.typeOfDaily, TypeOfDaily::Wait);
    EXPECT_EQ(calendar.giftDays[1].day, 2);
    // Nothing here calls writePre(), so the stored text can only come from reset() itself.
    EXPECT_EQ(PlayerPrefs::getString("DailyGiftData"), calendar.toText());
}

TEST_F(SavedRecordTest, InitWritesTheCurrentStateWhenTheKeyIsAbsentOrEmpty) {
    for (bool storeEmptyString : {false, true}) {
        // The first pass leaves a stored record behind. Without this the second pass would still
        // start clean only because it writes the empty string over it.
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
    // The record starts at coin 10, highScore 5 and numSpin 3, so an expected number equal to one
    // of these means the stored text left that member alone. In the first case coin goes from 10
    // to 42 while 5 and 3 stay; in the second "lots" is skipped and coin stays 10, while highScore
    // becomes 7.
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
    // The text breaks off inside the word true, after one entry has already begun. A reader that
    // filled the record while parsing would leave a list of one entry here.
    const std::string broken = R"({"namePre":"ArcheryData","listArchery":[{"id":0,"bought":tr)";
    PlayerPrefs::setString("ArcheryData", broken);
    ArcheryData bows;
    // Two entries, the first one bought, differ both from an empty record and from the broken
    // text. Finding them after init() shows that no part of the damaged text was applied. The
    // store was cleared before the test, so there is no earlier save to fall back on either.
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
    // Unlike init(), this call only reads: with no stored text it returns false and does not
    // create the key.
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
    // The stored text already has the first hero unlocked, so init() must unlock it before it
    // writes. In the other order the next launch would load a roster with no hero owned.
    EXPECT_EQ(PlayerPrefs::getString(HeroData::rosterKey()), roster.toText());

    // A stored roster is loaded as it is: a first hero stored as locked stays locked.
    HeroData later;
    later.heroPoints.resize(2);
    roster.heroPoints[0].isUnlock = false;
    roster.heroPoints[1].level = 4;
    // Reset() has to store the roster with the two edits above intact, since later.init() reads
    // them back below: the first hero locked, the second at level 4.
    roster.Reset();
    later.init();
    EXPECT_FALSE(later.heroPoints[0].isUnlock);
    EXPECT_EQ(later.heroPoints[1].level, 4);
}

TEST_F(SavedRecordTest, GetArcheryDFetchesByPositionAndFallsBackToBowZeroForADamagedId) {
    ArcheryData bows;
    bows.listArchery.resize(3);
    // Ids equal positions here, as the lookup expects. With three bows, 2 is the last valid id; 7
    // lies past the end and -1 before the start, and both must give entry 0.
    for (int i = 0; i < 3; ++i) bows.listArchery[static_cast<size_t>(i)].id = i;
    // Comparing addresses shows that the caller gets the entry inside the list, so a change made
    // through it reaches the record.
    EXPECT_EQ(&bows.GetArcheryD(2), &bows.listArchery[2]);
    EXPECT_EQ(&bows.GetArcheryD(7), &bows.listArchery[0]);
    EXPECT_EQ(&bows.GetArcheryD(-1), &bows.listArchery[0]);
}
