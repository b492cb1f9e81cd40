/*
 * Runs DataHolder through launches and scene ends against a small set of shipped texts, and checks
 * what lands in PlayerPrefs and what comes back. The fixture registers the texts as resources,
 * launch() creates the holder, which loads its records as it wakes, and quit() destroys it while
 * the stored values stay. Calling launch() again therefore behaves like restarting the game on the
 * same store. PlayerPrefs, Resources and DataHolder::Instance() are shared by the whole process,
 * so the fixture clears the first two around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/DataHolder.h"
#include "game/data/GameDataSoundSettings.h"
#include "game/framework/SoundManager.h"

using eng::PlayerPrefs;
using eng::Resources;

namespace {

// A small shipped data set: two heroes with two levels, three bows, one achievement, two days.
const char* kHeroText =
    R"({"namePre":"HeroData","heroPoints":[)"
    R"({"nameHero":"talvek","valueHero":0,"isUnlock":false,"level":0,"points":[{"hp":100,"dame":20,"defense":2,"coinUpgrade":0},{"hp":110,"dame":22,"defense":3,"coinUpgrade":150}]},)"
    R"({"nameHero":"morrik","valueHero":1500,"isUnlock":false,"level":0,"points":[{"hp":140,"dame":22,"defense":4,"coinUpgrade":0},{"hp":160,"dame":25,"defense":5,"coinUpgrade":200}]}]})";
const char* kGameText =
    R"({"namePre":"GameData","coin":100,"highScore":0,"ArcheryId":0,"missionNum":0,"numHealing":1,"numProtect":1,)"
    R"("numFireArrow":1,"numX3":1,"numSpin":1,"heroEquiped":"talvek","numEnemyKill":0,"numWatchVideo":0,)"
    R"("numEarnGolds":0,"numUseProtect":0,"unlockCharacter":0,"unlockArchery":0,"numKillBoss":0,)"
    R"("musicVolume":0.6,"soundVolume":1,"is_vibrate":true})";
const char* kArcheryText =
    R"({"namePre":"ArcheryData","listArchery":[)"
    R"({"id":0,"_name":"A","level":0,"bought":true,"prince":0,"numWatchVideo":0,"numWatchVideoToGetFree":0,"dame":2,"defense":1,"hp":5},)"
    R"({"id":1,"_name":"B","level":0,"bought":false,"prince":200,"numWatchVideo":0,"numWatchVideoToGetFree":1,"dame":3,"defense":2,"hp":6},)"
    R"({"id":2,"_name":"C","level":0,"bought":false,"prince":300,"numWatchVideo":0,"numWatchVideoToGetFree":2,"dame":4,"defense":3,"hp":7}]})";
const char* kAchievementText =
    R"({"namePre":"AchievementData","achievements":[{"nameArchie":"x","description":"y","target":0,"current":0,)"
    R"("achievementInfos":[{"valueTargets":10,"giftAchis":0,"giftValue":50,"statusAchis":0}]}]})";
const char* kDailyText =
    R"({"namePre":"DailyGiftData","giftDays":[{"typeOfDaily":0,"day":0,"month":0,"year":0},)"
    R"({"typeOfDaily":0,"day":0,"month":0,"year":0}]})";
const char* kMissionText =
    R"({"missions":[{"enemyInfos":[{"id":0,"_name":"Scout","level":0,"obstacles":2}]}]})";

// The parameter lets a test ship a different GameData text while the others stay the same. The
// mission text is registered under its own full path, not under the common prefix.
void registerShippedTexts(const char* gameText = kGameText) {
    const std::string prefix(MyInitData::kResourcePrefix);
    Resources::registerText(prefix + "HeroData", kHeroText);
    Resources::registerText(prefix + "GameData", gameText);
    Resources::registerText(prefix + "ArcheryData", kArcheryText);
    Resources::registerText(prefix + "AchievementData", kAchievementText);
    Resources::registerText(prefix + "DailyGiftData", kDailyText);
    Resources::registerText(std::string(MissionData::kResourcePath), kMissionText);
}

class DataHolderTest : public ::testing::Test {
  protected:
    // The store must be empty before launch(): a seeding mark left by an earlier test would make
    // the holder skip seeding, and the first-launch checks would fail.
    void SetUp() override {
        PlayerPrefs::deleteAll();
        Resources::clear();
        registerShippedTexts();
    }
    void TearDown() override {
        PlayerPrefs::deleteAll();
        Resources::clear();
    }

    // The game scene starts: its data holder wakes.
    DataHolder* launch() {
        holderObject_ = eng::GameObject::create("DataHolder");
        return holderObject_->addComponent<DataHolder>();
    }
    // The game scene goes away (a reload or the end of the process).
    void quit() {
        // One engine step follows the destroy call so that the holder is really gone; a later
        // launch() then builds a new one from the store alone.
        eng::GameObject::destroy(holderObject_);
        engine.step(1 / 60.f);
    }

    eng::Engine engine;
    eng::GameObject* holderObject_ = nullptr;
};

}  // namespace

TEST_F(DataHolderTest, FirstLaunchSeedsTheStoreAndOwnsTheFirstHero) {
    DataHolder* holder = launch();

    EXPECT_EQ(DataHolder::Instance(), holder);
    // This key is the mark that seeding has run. It stays in the store across quit(), which is how
    // a second launch knows to leave the stored records alone.
    EXPECT_EQ(PlayerPrefs::getInt("InitGameData202233"), 100);
    // The seeded texts are compared character for character: seeding copies the shipped text and
    // does not write it out again from a loaded record.
    EXPECT_EQ(PlayerPrefs::getString("HeroData"), kHeroText);
    EXPECT_EQ(PlayerPrefs::getString("GameData"), kGameText);
    EXPECT_EQ(PlayerPrefs::getString("ArcheryData"), kArcheryText);
    EXPECT_EQ(PlayerPrefs::getString("AchievementData"), kAchievementText);
    EXPECT_EQ(PlayerPrefs::getString("DailyGiftData"), kDailyText);

    // The roster's own key is built after seeding: it starts from the shipped roster and owns hero 0.
    ASSERT_EQ(holder->heroData.heroPoints.size(), 2u);
    // The shipped text has both heroes locked, so the unlock of hero 0 comes from the holder. It
    // shows only under rosterKey(); the plain "HeroData" key still holds the untouched shipped
    // text.
    EXPECT_TRUE(holder->heroData.heroPoints[0].isUnlock);
    EXPECT_FALSE(holder->heroData.heroPoints[1].isUnlock);
    EXPECT_EQ(PlayerPrefs::getString(HeroData::rosterKey()), holder->heroData.toText());

    EXPECT_EQ(holder->gameData.coin, 100);
    EXPECT_EQ(holder->gameData.heroEquiped, "talvek");
    EXPECT_EQ(holder->archeryData.listArchery.size(), 3u);
    EXPECT_EQ(holder->dailyGiftData.giftDays.size(), 2u);
    ASSERT_EQ(holder->missionData.missions.size(), 1u);
    // The shipped value 2 for obstacles must load as Obstacles::wood.
    EXPECT_EQ(holder->missionData.missions[0].enemyInfos[0].obstacles, Obstacles::wood);
}

TEST_F(DataHolderTest, SecondLaunchRestoresEveryRecordAndSeedsNothing) {
    DataHolder* first = launch();
    first->gameData.coin = 555;
    first->gameData.missionNum = 6;
    first->gameData.writePre();
    first->heroData.heroPoints[1].isUnlock = true;
    first->heroData.heroPoints[0].level = 1;
    // Reset() on the roster and on the bows is the saving call here, whatever its name suggests:
    // the changes made above it are expected back after the relaunch.
    first->heroData.Reset();
    first->archeryData.listArchery[2].bought = true;
    first->archeryData.Reset();
    first->achievementData.achievements[0].achievementInfos[0].statusAchis = StatusAchi::Done;
    first->achievementData.writePre();
    first->dailyGiftData.giftDays[1].typeOfDaily = TypeOfDaily::Get;
    first->dailyGiftData.writePre();
    first->gameData.numSpin = 9;  // changed in memory only: lost with the scene
    quit();
    EXPECT_EQ(DataHolder::Instance(), nullptr);

    // A shipped text that changed since would be stored again if seeding ran a second time.
    registerShippedTexts(R"({"namePre":"GameData","coin":999})");
    DataHolder* second = launch();

    EXPECT_EQ(second->gameData.coin, 555);
    EXPECT_EQ(second->gameData.missionNum, 6);
    EXPECT_EQ(second->gameData.numSpin, 1);
    EXPECT_TRUE(second->heroData.heroPoints[1].isUnlock);
    EXPECT_EQ(second->heroData.heroPoints[0].level, 1);
    EXPECT_TRUE(second->archeryData.listArchery[2].bought);
    EXPECT_EQ(second->achievementData.achievements[0].achievementInfos[0].statusAchis, StatusAchi::Done);
    EXPECT_EQ(second->dailyGiftData.giftDays[1].typeOfDaily, TypeOfDaily::Get);
    // Roster changes went to rosterKey(), so the seeded text under "HeroData" is still the shipped
    // one.
    EXPECT_EQ(PlayerPrefs::getString("HeroData"), kHeroText);
}

TEST_F(DataHolderTest, OneRecordWithAnEmptyStoredTextStartsFromItsShippedContents) {
    launch()->archeryData.listArchery[1].bought = true;
    quit();
    // The key exists but holds nothing, while the seeding mark is still set. The record must then
    // fall back to its own shipped text and store it again, without the other records being
    // seeded.
    PlayerPrefs::setString("ArcheryData", "");
    // A valid text with a single member: coin becomes 321, and numSpin and heroEquiped keep the
    // shipped 1 and "talvek".
    PlayerPrefs::setString("GameData", R"({"coin":321})");

    DataHolder* holder = launch();

    EXPECT_FALSE(holder->archeryData.listArchery[1].bought);
    EXPECT_EQ(PlayerPrefs::getString("ArcheryData"), kArcheryText);
    // Members missing from a stored text keep the shipped values.
    EXPECT_EQ(holder->gameData.coin, 321);
    EXPECT_EQ(holder->gameData.numSpin, 1);
    EXPECT_EQ(holder->gameData.heroEquiped, "talvek");
}

// Covers a JSON text cut off in the middle and a text that is no JSON at all. In both cases the
// unreadable text is kept under its key plus ".corrupt", and the record starts from the shipped
// contents.
TEST_F(DataHolderTest, UnreadableStoredRecordsAreBackedUpAndTheGameStarts) {
    launch();
    quit();
    PlayerPrefs::setString("GameData", "{\"coin\":12");
    PlayerPrefs::setString(HeroData::rosterKey(), "not json");

    DataHolder* holder = launch();

    EXPECT_EQ(holder->gameData.coin, 100);
    EXPECT_EQ(PlayerPrefs::getString("GameData.corrupt"), "{\"coin\":12");
    EXPECT_EQ(PlayerPrefs::getString(HeroData::rosterKey() + ".corrupt"), "not json");
    // The fallback roster goes through the same first-hero unlock as a fresh one, so the player is
    // not left without a hero.
    EXPECT_TRUE(holder->heroData.heroPoints[0].isUnlock);
    // The damaged text has been replaced in the store by what the record itself writes, so the
    // next launch can read it.
    EXPECT_EQ(PlayerPrefs::getString("GameData"), holder->gameData.toText());
}

TEST_F(DataHolderTest, ReSetAchievementRewritesTheTitlesAndSaves) {
    DataHolder* holder = launch();
    holder->ReSetAchievement();
    EXPECT_EQ(holder->achievementData.achievements[0].nameArchie, "任务1");
    EXPECT_EQ(holder->achievementData.achievements[0].description, "获取金币");
    EXPECT_EQ(PlayerPrefs::getString("AchievementData"), holder->achievementData.toText());
}

TEST_F(DataHolderTest, GetArcherySprLoadsTheBowPictureById) {
    auto sprite = std::make_shared<eng::Sprite>();
    // The bow id is the end of the resource name, so id 0 asks for archery_0. Comparing shared
    // pointers demands the very same sprite object, not an equal copy.
    Resources::registerSprite("Archery/Spr/archery_0", sprite);
    EXPECT_EQ(launch()->getArcherySpr(0), sprite);
}

// GetTryId picks at random, so each case lists every pair it may return, and many seeds are tried
// to see them all.
TEST_F(DataHolderTest, GetTryIdOffersNeighbouringUnboughtBows) {
    struct Case {
        const char* what;
        std::vector<bool> bought;
        std::set<std::vector<int>> allowed;  // every answer must be one of these, and every one must occur
    };
    // In the second case bows 1, 3 and 4 are unbought, which gives the pairs 1-3, 3-4 and,
    // wrapping round, 4-1. With all seven bows owned the answer is fixed at 2 and 5; with only
    // three there is no position 5, so the last bow, 2, takes its place.
    const Case cases[] = {
        {"one unbought bow: offered twice", {true, true, false, true}, {{2, 2}}},
        {"several: neighbours in list order, the last followed by the first",
         {true, false, true, false, false},
         {{1, 3}, {3, 4}, {4, 1}}},
        {"every bow owned: positions 2 and 5", {true, true, true, true, true, true, true}, {{2, 5}}},
        {"every bow owned, short list: the last bow stands in", {true, true, true}, {{2, 2}}},
    };
    DataHolder* holder = launch();
    for (const Case& c : cases) {
        auto& bows = holder->archeryData.listArchery;
        // Replaces the shipped bows with default ones whose id equals their position, so the
        // expected pairs can be read either way.
        bows.assign(c.bought.size(), ArcheryD{});
        for (size_t i = 0; i < bows.size(); ++i) {
            bows[i].id = static_cast<int>(i);
            bows[i].bought = c.bought[i];
        }
        std::set<std::vector<int>> seen;
        // Fixed seeds make the run repeatable, and 64 draws are plenty for the at most three pairs
        // a case allows.
        for (uint64_t seed = 1; seed <= 64; ++seed) {
            eng::Random::seed(seed);
            const std::array<int, 2> pair = holder->GetTryId();
            const std::vector<int> offer(pair.begin(), pair.end());
            EXPECT_TRUE(c.allowed.count(offer)) << c.what << ": " << offer.at(0) << "," << offer.at(1);
            seen.insert(offer);
        }
        // The check inside the loop names a pair that is not allowed; this one also fails when an
        // allowed pair never came up.
        EXPECT_EQ(seen, c.allowed) << c.what;
    }
}

TEST_F(DataHolderTest, SoundManagerKeepsItsVolumesInTheProgressRecord) {
    DataHolder* holder = launch();
    EXPECT_FLOAT_EQ(holder->gameData.musicVolume, 0.6f);
    auto* go = eng::GameObject::create("SoundManager");
    SoundManager* sound;
    {
        eng::BuildScope scope;  // wired before it wakes, as the scene does
        sound = go->addComponent<SoundManager>();
        sound->dataHolder = std::make_shared<GameDataSoundSettings>();
    }
    // The component woke when the scope closed and took the music volume from the holder's
    // gameData through GameDataSoundSettings. The holder therefore has to be launched first.
    EXPECT_FLOAT_EQ(sound->volumeMusic, 0.6f);
    sound->setVolumeSound(0.3f);
    sound->save();
    // The float 0.3f is really about 0.30000001, so the comma after 0.3 in the searched text pins
    // the short written form.
    EXPECT_NE(PlayerPrefs::getString("GameData").find("\"soundVolume\":0.3,"), std::string::npos);
    quit();
    DataHolder* again = launch();
    EXPECT_FLOAT_EQ(again->gameData.soundVolume, 0.3f);
    EXPECT_FLOAT_EQ(again->gameData.musicVolume, 0.6f);
}
