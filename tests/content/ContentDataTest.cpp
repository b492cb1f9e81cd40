/*
 * Checks how the game's data files become named texts in eng::Resources, whether they come from a
 * folder or from a list in memory, and how unusable ones are left out with a logged complaint.
 * Expected totals are mostly worked out from contentDataFiles(), whose order the in-memory list
 * must share. Resources, PlayerPrefs and the environment outlive a test, so the fixture resets
 * them. The last test carries the shipped texts on into DataHolder and the enemy roster.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/ContentData.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/DataHolder.h"
#include "game/data/EnemyRoster.h"
#include "support/FifoWatch.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

class ContentDataTest : public ::testing::Test {
  protected:
    // Texts and records are cleared before the test as well as after it, so that nothing left by
    // earlier code in the process can satisfy a check.
    void SetUp() override {
        eng::Resources::clear();
        eng::PlayerPrefs::deleteAll();
    }
    void TearDown() override {
        eng::Resources::clear();
        eng::PlayerPrefs::deleteAll();
        // The environment belongs to the whole process; left set, the variable would send later
        // tests to a folder that is about to be deleted.
        unsetenv("QC_DATA_DIR");
        std::error_code ec;
        // The error_code form does not throw, which suits the tests that never create the folder.
        fs::remove_all(dir_, ec);
    }

    // Only a path: a test that needs the folder creates it. The test's name and the process id
    // keep parallel runs apart.
    fs::path dir_ =
        fs::temp_directory_path() /
        ("qc_content_data_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "_" + std::to_string(::getpid()));
};

}  // namespace

TEST_F(ContentDataTest, EveryShippedFileIsRegisteredUnderItsResourceName) {
    int expected = 0;
    // An optional file counts only if it is present, so the total holds with or without a shipped
    // localisation table.
    for (const ContentDataFile& entry : contentDataFiles())
        if (!entry.optional || fs::exists(fs::path(QC_CONTENT_DIR) / entry.file)) ++expected;
    EXPECT_EQ(registerContentData(QC_CONTENT_DIR), expected);
    for (const ContentDataFile& entry : contentDataFiles()) {
        if (entry.optional) continue;
        auto text = eng::Resources::loadText(entry.resource);
        ASSERT_TRUE(text) << entry.resource;
        EXPECT_FALSE(text->empty()) << entry.resource;
        EXPECT_NE(text->back(), '\n') << entry.resource << ": stored texts carry no line break";
    }
}

TEST_F(ContentDataTest, AMissingFileIsSkippedAndTheOthersRegistered) {
    fs::remove_all(dir_);
    fs::copy(QC_CONTENT_DIR, dir_, fs::copy_options::recursive);
    fs::remove(dir_ / "Enemies.json");
    // Written with a final line break, which the registered text must no longer have.
    std::ofstream(dir_ / "Localization.csv") << "key,zh-cn\nplay,开始\n";
    int required = 0;
    for (const ContentDataFile& entry : contentDataFiles()) required += entry.optional ? 0 : 1;

    EXPECT_EQ(registerContentData(dir_), required);  // one required file fewer, the table more
    EXPECT_FALSE(eng::Resources::loadText("Data/Enemies"));
    EXPECT_TRUE(eng::Resources::loadText("Data/Missions"));
    EXPECT_EQ(eng::Resources::loadText("Localization").value_or(""), "key,zh-cn\nplay,开始");
}

TEST_F(ContentDataTest, TextsInMemoryRegisterAsTheFolderDoes) {
    std::vector<ContentDataText> texts = readContentData(QC_CONTENT_DIR);
    ASSERT_EQ(texts.size(), contentDataFiles().size());
    // Indexes follow contentDataFiles(): 5 is the mission table and 6 the enemies, as the checks
    // below show.
    texts[5] = {true, R"({"missions":[]})", {}};
    texts[6] = {false, {}, "unreadable: Permission denied"};
    texts.resize(7);  // the localisation table left out: optional, so no complaint
    LogCapture log;
    // Seven entries are left and one is unreadable, so six are registered.
    EXPECT_EQ(registerContentData(texts), 6);
    EXPECT_EQ(eng::Resources::loadText("Data/Missions").value_or(""), R"({"missions":[]})");
    EXPECT_FALSE(eng::Resources::loadText("Data/Enemies"));
    EXPECT_FALSE(eng::Resources::loadText("Localization"));
    // Exactly one complaint in all: the enemies' file is reported, the missing optional table is
    // not.
    EXPECT_EQ(log.count("cannot be read"), 1);
    EXPECT_EQ(log.count("'Enemies.json' for 'Data/Enemies' cannot be read (unreadable: Permission denied)"),
              1);
}

// A directory used to pass as an empty text, and a FIFO would block the start-up for good.
TEST_F(ContentDataTest, OnlyRegularFilesAreRegistered) {
    fs::remove_all(dir_);
    fs::copy(QC_CONTENT_DIR, dir_, fs::copy_options::recursive);
    fs::remove(dir_ / "Enemies.json");
    fs::create_directory(dir_ / "Enemies.json");
    fs::remove(dir_ / "Missions.json");
    // Opening a FIFO for reading normally waits for a writer, so the file's type has to be checked
    // before it is opened.
    ASSERT_EQ(::mkfifo((dir_ / "Missions.json").c_str(), 0600), 0);
    int required = 0;
    for (const ContentDataFile& entry : contentDataFiles()) required += entry.optional ? 0 : 1;

    LogCapture log;
    FifoWatch watch(dir_ / "Missions.json");
    // The directory and the FIFO are the two required files lost; the localisation table adds one
    // if it is shipped.
    EXPECT_EQ(registerContentData(dir_), required - 2 + (fs::exists(dir_ / "Localization.csv") ? 1 : 0));
    EXPECT_FALSE(watch.opened());
    EXPECT_FALSE(eng::Resources::loadText("Data/Enemies"));
    EXPECT_FALSE(eng::Resources::loadText("Data/Missions"));
    EXPECT_TRUE(eng::Resources::loadText("Data/Init/HeroData"));
    EXPECT_TRUE(
        log.contains("Data file 'Enemies.json' for 'Data/Enemies' cannot be read (a directory, not a file)"))
        << log.lines().size();
    EXPECT_TRUE(
        log.contains("Data file 'Missions.json' for 'Data/Missions' cannot be read (not a regular file)"));
    std::string text = "kept";
    EXPECT_FALSE(readDataFile(dir_ / "Missions.json", text));
    // A failed read must leave the caller's string as it was.
    EXPECT_EQ(text, "kept");
}

TEST_F(ContentDataTest, TheEnvironmentChoosesTheDataFolder) {
    EXPECT_EQ(contentDataDir(), fs::path(QC_CONTENT_DIR));
    setenv("QC_DATA_DIR", dir_.c_str(), 1);
    // The second call gives a new answer, so the variable is read at each call and not remembered
    // from the first.
    EXPECT_EQ(contentDataDir(), dir_);
}

TEST_F(ContentDataTest, TheGameStartsOnTheShippedData) {
    eng::Engine engine;
    registerContentData(QC_CONTENT_DIR);
    // The engine exists and the texts are registered before the component is added. No frame is
    // stepped before the checks, so the holder must have its records as soon as it is added.
    DataHolder* holder = eng::GameObject::create("DataHolder")->addComponent<DataHolder>();

    ASSERT_EQ(holder->heroData.heroPoints.size(), 2u);
    EXPECT_TRUE(holder->heroData.heroPoints[0].isUnlock);
    EXPECT_EQ(holder->gameData.heroEquiped, holder->heroData.heroPoints[0].nameHero);
    EXPECT_TRUE(holder->archeryData.GetArcheryD(holder->gameData.ArcheryId).bought);
    EXPECT_GE(holder->archeryData.listArchery.size(), 24u);
    EXPECT_GE(holder->missionData.missions.size(), 60u);
    EXPECT_EQ(holder->achievementData.achievements.size(), 4u);
    EXPECT_EQ(holder->dailyGiftData.giftDays.size(), 7u);

    EnemyRoster roster;
    ASSERT_TRUE(roster.loadFromResources());
    // Ties two files together: an enemy named by a mission but absent from the roster fails here,
    // under its name.
    for (const Mission& mission : holder->missionData.missions)
        for (const EnemyInfo& info : mission.enemyInfos) EXPECT_TRUE(roster.find(info._name)) << info._name;
}
