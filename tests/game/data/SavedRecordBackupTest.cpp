// A saved record's text keeps its previous good save beside it, and a damaged text (unreadable, or
// failing the store's checksum on disk) loads from that copy, then from the shipped defaults, with one
// log line. Runs against a real store file, damaged the way the disk or a sync tool would.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/DataHolder.h"
#include "game/data/GameData.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using eng::PlayerPrefs;

namespace {

class SavedRecordBackupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::close();
        std::string pattern = (fs::temp_directory_path() / "qc-backup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.db";
        PlayerPrefs::open(file_);
        ASSERT_TRUE(PlayerPrefs::isPersistent());
    }
    void TearDown() override {
        PlayerPrefs::close();
        eng::Resources::clear();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Saves the progress record with `coin` and commits it, as the game does at a save moment.
    static void saveCoins(int coin) {
        GameData data;
        data.init();
        data.coin = coin;
        data.writePre();
        ASSERT_TRUE(PlayerPrefs::save());
    }

    // Changes the stored values of `keys` behind the store's back, so their checksums fail at the next open.
    void damageOnDisk(std::initializer_list<std::string> keys) {
        PlayerPrefs::close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        for (const std::string& key : keys) {
            const std::string sql = "UPDATE prefs SET value = '{\"coin\":666}' WHERE key = '" + key + "'";
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            EXPECT_EQ(sqlite3_changes(db), 1) << key;
        }
        sqlite3_close(db);
        PlayerPrefs::open(file_);
    }

    fs::path dir_;
    fs::path file_;
};

}  // namespace

TEST_F(SavedRecordBackupTest, EverySaveKeepsThePreviousChangedTextAsItsBackup) {
    GameData data;
    data.coin = 1;
    data.init();  // nothing stored yet: stored as it is, no backup
    EXPECT_FALSE(PlayerPrefs::hasKey(data.backupKey()));
    const std::string first = data.toText();

    data.coin = 2;
    data.writePre();
    EXPECT_EQ(PlayerPrefs::getString("GameData.backup"), first);
    const std::string second = data.toText();

    data.writePre();  // unchanged: the backup stays one real change behind
    EXPECT_EQ(PlayerPrefs::getString("GameData.backup"), first);

    data.coin = 3;
    data.writePre();
    EXPECT_EQ(PlayerPrefs::getString("GameData.backup"), second);

    // Both rows go into the store in the one transaction of the next flush.
    ASSERT_TRUE(PlayerPrefs::save());
    PlayerPrefs::close();
    PlayerPrefs::open(file_);
    EXPECT_EQ(PlayerPrefs::getString("GameData.backup"), second);
    EXPECT_EQ(PlayerPrefs::getString("GameData"), data.toText());
}

TEST_F(SavedRecordBackupTest, ADamagedRecordLoadsFromItsBackupThenFromItsCurrentContents) {
    struct Case {
        const char* what;
        bool primaryOnDisk;   // damage the stored row on disk (checksum) instead of storing bad text
        const char* primary;  // bad text stored under the key (when not on disk)
        bool backupDamaged;   // the backup row fails its checksum too
        const char* backup;   // replaces the backup text, when set
        int expectedCoin;     // 50 the backup, 7 the current contents
        const char* logLine;
    };
    const Case cases[] = {
        {"unreadable text, good backup", false, "{\"coin\":12", false, nullptr, 50,
         "loaded its previous save"},
        {"checksum failed, good backup", true, nullptr, false, nullptr, 50, "failed the store's checksum"},
        {"checksum failed, backup failed too", true, nullptr, true, nullptr, 7, "damaged too"},
        {"unreadable text, unreadable backup", false, "[1,2]", false, "not json", 7, "backup is unusable"},
        {"unreadable text, no backup", false, "nul", false, "", 7, "none kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::deleteAll();
        saveCoins(50);
        saveCoins(80);  // the backup now holds 50
        if (c.backup) {
            if (*c.backup)
                PlayerPrefs::setString("GameData.backup", c.backup);
            else
                PlayerPrefs::deleteKey("GameData.backup");
        }
        if (!c.primaryOnDisk) PlayerPrefs::setString("GameData", c.primary);
        ASSERT_TRUE(PlayerPrefs::save());
        if (c.primaryOnDisk && c.backupDamaged)
            damageOnDisk({"GameData", "GameData.backup"});
        else if (c.primaryOnDisk)
            damageOnDisk({"GameData"});

        LogCapture log;
        GameData data;
        data.coin = 7;
        data.init();

        EXPECT_EQ(data.coin, c.expectedCoin);
        EXPECT_EQ(log.count("Saved record 'GameData'"), 1) << testing::PrintToString(log.lines());
        EXPECT_TRUE(log.contains(c.logLine)) << testing::PrintToString(log.lines());
        // The key holds a readable text again, so the next launch loads it without a fallback.
        EXPECT_EQ(PlayerPrefs::getString("GameData"), data.toText());
        if (!c.primaryOnDisk) {
            EXPECT_EQ(PlayerPrefs::getString("GameData.corrupt"), c.primary);
        }
        PlayerPrefs::close();
        PlayerPrefs::open(file_);
        GameData again;
        again.init();
        EXPECT_EQ(again.coin, c.expectedCoin) << "after reopening";
    }
}

TEST_F(SavedRecordBackupTest, ATextSetAsideByAnEarlierSessionStillLoadsFromTheBackup) {
    saveCoins(50);
    saveCoins(80);
    damageOnDisk({"GameData"});
    // The session ends before the record loads; the next one finds the text gone, not damaged.
    PlayerPrefs::close();
    PlayerPrefs::open(file_);
    ASSERT_FALSE(PlayerPrefs::wasSetAside("GameData"));
    LogCapture log;
    GameData data;
    data.init();
    EXPECT_EQ(data.coin, 50);
    EXPECT_TRUE(log.contains("is missing although it was saved"));

    // An empty text is a record not saved yet, backup or not.
    PlayerPrefs::setString("GameData", "");
    GameData fresh;
    fresh.coin = 7;
    fresh.init();
    EXPECT_EQ(fresh.coin, 7);
}

TEST_F(SavedRecordBackupTest, AnUnreadableTextNeverBecomesTheBackup) {
    saveCoins(50);
    saveCoins(80);
    PlayerPrefs::setString("GameData", "{broken");
    GameData data;
    data.init();  // loads 50 from the backup
    ASSERT_EQ(data.coin, 50);
    data.coin = 90;
    data.writePre();
    EXPECT_EQ(data.coin, 90);
    GameData backup;
    ASSERT_TRUE(backup.overwriteFromText(PlayerPrefs::getString("GameData.backup"), nullptr));
    EXPECT_EQ(backup.coin, 50);

    // A text some other code stored is backed up only when it is a record text.
    PlayerPrefs::setString("GameData", "garbage");
    data.writePre();
    EXPECT_NE(PlayerPrefs::getString("GameData.backup"), "garbage");
}

TEST_F(SavedRecordBackupTest, ADamagedFirstLaunchMarkDoesNotSeedOverTheRecords) {
    const std::string prefix(MyInitData::kResourcePrefix);
    eng::Resources::registerText(prefix + "GameData", R"({"namePre":"GameData","coin":100})");
    eng::Engine engine;
    auto launch = [] { return eng::GameObject::create("DataHolder")->addComponent<DataHolder>(); };

    DataHolder* first = launch();
    ASSERT_EQ(first->gameData.coin, 100);
    first->gameData.coin = 4321;
    first->gameData.writePre();
    ASSERT_TRUE(PlayerPrefs::save());
    eng::GameObject::destroy(&first->gameObject());
    engine.step(1 / 60.f);

    damageOnDisk({std::string(DataHolder::kInitKey)});
    LogCapture log;
    DataHolder* second = launch();
    EXPECT_EQ(second->gameData.coin, 4321);
    EXPECT_TRUE(log.contains("First-launch mark"));
    EXPECT_EQ(PlayerPrefs::getInt(DataHolder::kInitKey), DataHolder::kInitDone);
}
