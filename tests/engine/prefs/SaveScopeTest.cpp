/*
 * Checks the shared count of saves and the flag for being inside one, first with bare scopes, then
 * through a PlayerPrefs store on disk. Both tests compare with a count read beforehand, because
 * the counter belongs to the whole program and need not start at zero.
 */
#include "engine/prefs/SaveScope.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;
using eng::PlayerPrefs;
using eng::SaveScope;

namespace {

TEST(SaveScopeTest, NestedScopesAreOneSaveAndEndWithTheOutermost) {
    const unsigned long before = SaveScope::saves();
    EXPECT_FALSE(SaveScope::active());
    {
        const SaveScope record;
        EXPECT_TRUE(SaveScope::active());
        {
            const SaveScope commit;  // the store's commit inside a record's save
            EXPECT_TRUE(SaveScope::active());
        }
        EXPECT_TRUE(SaveScope::active()) << "still inside the outer save";
    }
    EXPECT_FALSE(SaveScope::active());
    EXPECT_EQ(SaveScope::saves(), before + 1);
}

// The store's commit is what a counting program files under saves; a save with nothing to write is none.
TEST(SaveScopeTest, AStoreCommitIsASaveAndANothingToWriteSaveIsNot) {
    std::string pattern = (fs::temp_directory_path() / "qc-savescope-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so from here on pattern names the real
    // directory, for the store and the cleanup alike.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    PlayerPrefs::close();
    PlayerPrefs::open(fs::path(pattern) / "prefs.db");
    ASSERT_TRUE(PlayerPrefs::isPersistent());
    PlayerPrefs::setInt("coins", 7);
    const unsigned long before = SaveScope::saves();
    ASSERT_TRUE(PlayerPrefs::save());
    EXPECT_EQ(SaveScope::saves(), before + 1);
    ASSERT_TRUE(PlayerPrefs::save());
    EXPECT_EQ(SaveScope::saves(), before + 1) << "nothing pending: no commit";
    EXPECT_FALSE(SaveScope::active());
    PlayerPrefs::close();
    // With an error code passed, a failed cleanup does not throw.
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
}

}  // namespace
