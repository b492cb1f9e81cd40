// Saving again once warm takes nothing from the heap: SQLite's memory comes from its pool, the stored
// texts keep their buffers and the pending keys their nodes. Counted with this test program's counting
// allocator (engine/core/HeapCounterTest.cpp installs it), never timed.
#include "engine/prefs/SqliteMemory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/HeapCounter.h"
#include "engine/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;
using eng::HeapCounter;
using eng::PlayerPrefs;

namespace {

// Before any test of this program starts SQLite, as the game's first open does.
const bool gInstalled = eng::SqliteMemory::install();

class SqliteMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::close();
        std::string pattern = (fs::temp_directory_path() / "qc-sqlite-memory-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        PlayerPrefs::close();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    fs::path dir_;
};

// A record-like text of `size` characters whose content depends on `round`, so each save changes it.
std::string recordText(std::size_t size, int round) {
    std::string text(size, 'a');
    for (std::size_t i = 0; i < size; i += 97) text[i] = static_cast<char>('a' + (round + i) % 26);
    return text;
}

TEST_F(SqliteMemoryTest, SavingChangedValuesAgainAllocatesNothingOnceWarm) {
    if (!HeapCounter::kMallocCounted) GTEST_SKIP() << "malloc is not counted in this build";
    ASSERT_TRUE(gInstalled) << "SQLite was started before the pool could be installed";
    PlayerPrefs::open(dir_ / "prefs.sqlite");
    ASSERT_TRUE(PlayerPrefs::isPersistent());
    // The game's shapes: a few kilobytes of record text with its backup under a long key, a counter.
    auto saveRound = [](int round) {
        PlayerPrefs::setString("ArcheryData", recordText(3327, round));
        PlayerPrefs::setString("ArcheryData.backup", recordText(3327, round + 1));
        PlayerPrefs::setString("GameData", recordText(357, round));
        PlayerPrefs::setInt("SkinPanelCount", round);
        return PlayerPrefs::save();
    };
    for (int round = 0; round < 4; ++round) ASSERT_TRUE(saveRound(round));

    // The texts are built before counting: the game writes them into buffers it keeps.
    std::string texts[3][3];
    for (int i = 0; i < 3; ++i) {
        texts[i][0] = recordText(3327, 10 + i);
        texts[i][1] = recordText(3327, 11 + i);
        texts[i][2] = recordText(357, 10 + i);
    }
    const std::uint64_t before = HeapCounter::mallocs.load();
    for (int i = 0; i < 3; ++i) {
        PlayerPrefs::setString("ArcheryData", texts[i][0]);
        PlayerPrefs::setString("ArcheryData.backup", texts[i][1]);
        PlayerPrefs::setString("GameData", texts[i][2]);
        PlayerPrefs::setInt("SkinPanelCount", 10 + i);
        ASSERT_TRUE(PlayerPrefs::save());
    }
    EXPECT_EQ(HeapCounter::mallocs.load() - before, 0u) << "over 3 saves of 4 changed values";

    // Everything those saves wrote is in the file.
    PlayerPrefs::close();
    PlayerPrefs::open(dir_ / "prefs.sqlite");
    EXPECT_EQ(PlayerPrefs::getString("ArcheryData"), texts[2][0]);
    EXPECT_EQ(PlayerPrefs::getString("ArcheryData.backup"), texts[2][1]);
    EXPECT_EQ(PlayerPrefs::getString("GameData"), texts[2][2]);
    EXPECT_EQ(PlayerPrefs::getInt("SkinPanelCount"), 12);
}

TEST_F(SqliteMemoryTest, ValuesOfEverySizeSurviveAReopenThroughThePool) {
    ASSERT_TRUE(gInstalled);
    // From the smallest blocks to values larger than the largest pooled block (they go to the heap), and
    // values that grow past their block, so SQLite resizes what it holds.
    const std::size_t sizes[] = {0, 1, 15, 16, 17, 100, 4096, 70'000, 300'000, 1'200'000};
    PlayerPrefs::open(dir_ / "prefs.sqlite");
    for (std::size_t size : sizes) PlayerPrefs::setString("v" + std::to_string(size), recordText(size, 1));
    ASSERT_TRUE(PlayerPrefs::save());
    for (std::size_t size : sizes)
        PlayerPrefs::setString("v" + std::to_string(size), recordText(size * 2, 2));
    ASSERT_TRUE(PlayerPrefs::save());
    PlayerPrefs::close();
    PlayerPrefs::open(dir_ / "prefs.sqlite");
    for (std::size_t size : sizes)
        EXPECT_EQ(PlayerPrefs::getString("v" + std::to_string(size)), recordText(size * 2, 2)) << size;
    EXPECT_GT(eng::SqliteMemory::pooledBytes(), 0u);
}

}  // namespace
