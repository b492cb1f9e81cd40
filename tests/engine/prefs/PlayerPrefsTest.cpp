/*
 * Tests PlayerPrefs against real SQLite files in a throwaway folder, from plain round trips to
 * killed processes, damaged bytes, foreign locks and read-only files. PlayerPrefs is used through
 * static calls, so its state is shared by the whole process and the fixture closes it before and
 * after a test. Most tests follow one path: set values, save or close, reopen the same path and
 * read back, because only a reopen proves that the values came from the file. The failure tests
 * also check what was logged, whether the store was moved aside and whether its bytes changed.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/LogCapture.h"

namespace fs = std::filesystem;
using eng::PlayerPrefs;

namespace {

// Binary mode and a copy of the whole file let tests compare a store byte for byte before and
// after an open.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates and rewrites the existing file in place instead of replacing it, so a connection that
// already has the file open sees the new bytes too.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class PlayerPrefsTest : public ::testing::Test {
  protected:
    // Closes first, since a store left open would carry its values into this test. The folder
    // exists afterwards but file_ does not: a test creates it by opening the store or by writing
    // to the path.
    void SetUp() override {
        PlayerPrefs::close();
        std::string pattern = (fs::temp_directory_path() / "qc-prefs-XXXXXX").string();
        // mkdtemp replaces the trailing X characters inside the buffer it is given, so pattern
        // holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.db";
    }
    void TearDown() override {
        // The store is closed before its folder is removed, so nothing pending gets written into a
        // deleted folder. Removal errors are swallowed through the error_code rather than thrown
        // from the teardown.
        PlayerPrefs::close();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Names of the files in the test folder other than the store itself.
    std::vector<std::string> otherFiles() const {
        // Files that SQLite puts beside the store, such as a rollback journal, are listed too, so
        // an empty result means neither leftovers nor a store moved aside.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path() != file_) names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Finds damaged stores by the name prefix they get when moved aside; the rest of the name is
    // left open, so tests count the matches instead of expecting an exact name.
    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename().string().starts_with("prefs.db.corrupt-"))
                found.push_back(entry.path());
        }
        return found;
    }

    // Leaves a closed, valid store holding an int and a 3000 character string, which gives the
    // damage tests a file with some bulk to cut into. It returns void because the ASSERT macros
    // leave the function with a plain return.
    void writeSampleStore() {
        PlayerPrefs::open(file_);
        ASSERT_TRUE(PlayerPrefs::isPersistent());
        PlayerPrefs::setInt("coins", 250);
        PlayerPrefs::setString("record", std::string(3000, 'r'));
        ASSERT_TRUE(PlayerPrefs::save());
        PlayerPrefs::close();
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PlayerPrefsTest, TypedValuesSurviveCloseAndReopen) {
    // The explicit length of 10 keeps the zero byte and what follows it; built from the bare
    // literal, the string would end after "nul".
    const std::string binary("nul\0inside", 10);
    PlayerPrefs::open(file_);
    ASSERT_TRUE(PlayerPrefs::isOpen());
    ASSERT_TRUE(PlayerPrefs::isPersistent());
    PlayerPrefs::setInt("max", INT_MAX);
    PlayerPrefs::setInt("min", INT_MIN);
    PlayerPrefs::setFloat("volume", 0.7f);
    // This rounds to the smallest positive float, a denormal, so it comes back as zero if any step
    // flushes denormals or prints too few digits.
    PlayerPrefs::setFloat("tiny", 1e-45f);
    PlayerPrefs::setString("empty", "");
    PlayerPrefs::setString("text", "弓箭 \"quoted\" ' ; DROP TABLE prefs; --");
    PlayerPrefs::setString("binary", binary);
    PlayerPrefs::setString("retyped", "was a string");
    ASSERT_TRUE(PlayerPrefs::save());
    // The key is already in the file as a string, so the second write has to replace both its
    // value and its type. The reads below check that the int is there and that the string is gone.
    PlayerPrefs::setInt("retyped", 3);
    PlayerPrefs::setInt("unsaved", 9);  // close() saves what is pending
    PlayerPrefs::close();
    EXPECT_FALSE(PlayerPrefs::isOpen());
    // Closing must also empty the values in memory, otherwise the reads after the reopen would
    // prove nothing about the file.
    EXPECT_FALSE(PlayerPrefs::hasKey("max"));

    PlayerPrefs::open(file_);
    EXPECT_EQ(PlayerPrefs::getInt("max"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::getInt("min"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::getFloat("volume"), 0.7f);
    EXPECT_EQ(PlayerPrefs::getFloat("tiny"), 1e-45f);
    EXPECT_TRUE(PlayerPrefs::hasKey("empty"));
    // The default differs from the stored value, so an empty string that was kept can be told from
    // a key that was lost.
    EXPECT_EQ(PlayerPrefs::getString("empty", "default"), "");
    EXPECT_EQ(PlayerPrefs::getString("text"), "弓箭 \"quoted\" ' ; DROP TABLE prefs; --");
    EXPECT_EQ(PlayerPrefs::getString("binary"), binary);
    EXPECT_EQ(PlayerPrefs::getInt("retyped"), 3);
    EXPECT_EQ(PlayerPrefs::getString("retyped", "gone"), "gone");
    EXPECT_EQ(PlayerPrefs::getInt("unsaved"), 9);
}

// No store is opened, so this runs on the values in memory. Types are never converted into one
// another: the string "7" read as an int gives the default -1, not 7. The last line shows that a
// default of 11 does not mask a stored 4.
TEST_F(PlayerPrefsTest, ReadingAnotherTypeGivesTheDefault) {
    PlayerPrefs::setInt("i", 4);
    PlayerPrefs::setFloat("f", 2.5f);
    PlayerPrefs::setString("s", "7");
    EXPECT_EQ(PlayerPrefs::getFloat("i", -1.f), -1.f);
    EXPECT_EQ(PlayerPrefs::getString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::getInt("f", -1), -1);
    EXPECT_EQ(PlayerPrefs::getString("f", "d"), "d");
    EXPECT_EQ(PlayerPrefs::getInt("s", -1), -1);
    EXPECT_EQ(PlayerPrefs::getFloat("s", -1.f), -1.f);
    EXPECT_EQ(PlayerPrefs::getInt("missing", 11), 11);
    EXPECT_EQ(PlayerPrefs::getInt("i", 11), 4);
}

TEST_F(PlayerPrefsTest, WorksInMemoryWithoutAStoreFile) {
    EXPECT_FALSE(PlayerPrefs::isOpen());
    EXPECT_FALSE(PlayerPrefs::isPersistent());
    PlayerPrefs::setInt("n", 5);
    EXPECT_EQ(PlayerPrefs::getInt("n"), 5);
    // False means that nothing was kept on disk, not that the values were dropped; the next read
    // still finds 5.
    EXPECT_FALSE(PlayerPrefs::save());  // nothing reached a file
    EXPECT_EQ(PlayerPrefs::getInt("n"), 5);
    EXPECT_TRUE(otherFiles().empty());
}

TEST_F(PlayerPrefsTest, DeletedKeysStayDeletedAfterReopen) {
    PlayerPrefs::open(file_);
    PlayerPrefs::setInt("a", 1);
    PlayerPrefs::setInt("b", 2);
    PlayerPrefs::setInt("c", 3);
    ASSERT_TRUE(PlayerPrefs::save());
    PlayerPrefs::deleteKey("a");
    EXPECT_FALSE(PlayerPrefs::hasKey("a"));
    EXPECT_EQ(PlayerPrefs::getInt("a", -1), -1);
    // Deleting a key that was never stored must not turn the next save into a failure.
    PlayerPrefs::deleteKey("never-set");
    ASSERT_TRUE(PlayerPrefs::save());
    PlayerPrefs::close();

    PlayerPrefs::open(file_);
    EXPECT_FALSE(PlayerPrefs::hasKey("a"));
    EXPECT_TRUE(PlayerPrefs::hasKey("b"));
    // The wipe and the new key go into the same save, so their order matters: "b" and "c" must be
    // gone after the reopen, while "after", set later than the wipe, must remain.
    PlayerPrefs::deleteAll();
    EXPECT_FALSE(PlayerPrefs::hasKey("b"));
    PlayerPrefs::setInt("after", 4);
    ASSERT_TRUE(PlayerPrefs::save());
    PlayerPrefs::close();

    PlayerPrefs::open(file_);
    EXPECT_FALSE(PlayerPrefs::hasKey("b"));
    EXPECT_FALSE(PlayerPrefs::hasKey("c"));
    EXPECT_EQ(PlayerPrefs::getInt("after"), 4);
}

// A child saves in a loop and reports every save that returned; it is killed at random moments. Every
// reported save must be in the store afterwards, whole (n and s from the same save).
TEST_F(PlayerPrefsTest, EveryCompletedSaveSurvivesKillNine) {
    // The fixed seed repeats the sequence of delays, from 0 to 20 ms, but where the kill lands in
    // the child's work still depends on scheduling.
    constexpr unsigned kSeed = 1234567;
    constexpr int kRounds = 25;
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int previous = 0;
    int roundsWithSaves = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(testing::Message() << "seed " << kSeed << " round " << round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The store is closed in the parent at every fork, by SetUp or by the end of the previous
        // round, because an SQLite connection must not be carried into a child process.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlayerPrefs::open(file_);
            // Counting goes on from the number in the store, so n keeps rising over the rounds and
            // can be compared with the previous round's result.
            for (int i = PlayerPrefs::getInt("n") + 1;; ++i) {
                PlayerPrefs::setInt("n", i);
                PlayerPrefs::setString("s", std::to_string(i));
                // The number is reported only after save() returned true; a failed save is skipped
                // without a report. A write this small to a pipe is atomic, so the parent never
                // reads half a number. Exit code 3 shows up in the parent as a child that stopped
                // by itself.
                if (PlayerPrefs::save() && write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
            }
        }
        // The parent has to give up its copy of the write end, or the reads below would never see
        // end of file once the child is dead.
        close(fds[1]);
        // Most rounds wait for a first save so the kill lands amid saves; every fifth may hit the open.
        int last = -1;
        // Rounds 4, 9, 14, 19 and 24 skip the wait, which leaves 20 of the 25 rounds blocking here
        // until a first save is reported. A last of -1 stands for no reported save.
        if (round % 5 != 4 && read(fds[0], &last, sizeof last) != sizeof last) last = -1;
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself";
        // Reports still in the pipe outlive the child, so they are drained after its death; last
        // ends up as the newest save it confirmed.
        for (int reported = 0; read(fds[0], &reported, sizeof reported) == sizeof reported;) last = reported;
        close(fds[0]);

        PlayerPrefs::open(file_);
        ASSERT_TRUE(PlayerPrefs::isPersistent());
        const int n = PlayerPrefs::getInt("n", -1);
        const std::string s = PlayerPrefs::getString("s", "none");
        PlayerPrefs::close();
        if (last >= 0) {
            ++roundsWithSaves;
            // If 41 was the last number reported, the store may hold 41, or 42 when that save
            // finished but the kill came before its report. Less than 41 is a lost save.
            EXPECT_GE(n, last);
            EXPECT_LE(n, last + 1);  // at most the save in flight when the kill came
        } else {
            // With no report in this round, the store must hold what the last round left, or one
            // more if a single save finished unreported.
            EXPECT_GE(n, previous);
            EXPECT_LE(n, previous + 1);
        }
        if (n > 0) {
            // Both keys are set before each save, so a mismatch would mean that half a save
            // reached the file.
            EXPECT_EQ(s, std::to_string(n));
        }
        EXPECT_TRUE(movedAside().empty());
        previous = std::max(n, 0);
    }
    // At least 12 of the 25 rounds must have seen a save, so the test cannot pass merely because
    // the child was always killed too early.
    EXPECT_GE(roundsWithSaves, kRounds / 2);
}

// Pairs a label for the failure trace with a function that spoils the file in place. A plain
// function pointer is enough because the lambdas capture nothing.
struct DamageCase {
    const char* name;
    void (*damage)(const fs::path& file);
};

TEST_F(PlayerPrefsTest, DamagedStoreIsMovedAsideAndAFreshOneOpens) {
    // For a store of 8192 bytes, say, the second case keeps 4096 and the third keeps 8192 * 3 / 4
    // + 100 = 6244. SQLite page sizes are powers of two from 512 up, so the extra 100 bytes make
    // the cut fall within a page.
    const DamageCase cases[] = {
        {"garbage bytes",
         [](const fs::path& file) { writeBytes(file, std::string(5000, '\x5a') + "not sqlite"); }},
        {"truncated to half", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
        {"truncated inside a page",
         [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) * 3 / 4 + 100); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files moved aside by the previous case are removed first, or the count of exactly one
        // below would be off.
        for (const auto& moved : movedAside()) fs::remove(moved);
        fs::remove(file_);
        writeSampleStore();
        c.damage(file_);
        // Read after the damage and before the open, so the comparison shows that the moved file
        // keeps exactly the bytes that were found, ready for a rescue by hand.
        const std::string damaged = readBytes(file_);

        LogCapture log;
        PlayerPrefs::open(file_);
        EXPECT_TRUE(PlayerPrefs::isPersistent());
        EXPECT_FALSE(PlayerPrefs::hasKey("coins"));
        const auto moved = movedAside();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(readBytes(moved[0]), damaged);
        const auto lines = log.lines();
        EXPECT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_TRUE(!lines.empty() && lines[0].find("moved") != std::string::npos);

        // The replacement has to be a working store, not just an open one, so a value is taken
        // through a save and a reopen.
        PlayerPrefs::setInt("fresh", 1);
        ASSERT_TRUE(PlayerPrefs::save());
        PlayerPrefs::close();
        PlayerPrefs::open(file_);
        EXPECT_EQ(PlayerPrefs::getInt("fresh"), 1);
        PlayerPrefs::close();
    }
}

TEST_F(PlayerPrefsTest, StoreDamagedWhileOpenIsReplacedWithEveryValue) {
    PlayerPrefs::open(file_);
    PlayerPrefs::setInt("early", 1);
    ASSERT_TRUE(PlayerPrefs::save());
    // Spoils the file under the open connection, so it is the next save that has to notice, move
    // the file aside and start a new one.
    writeBytes(file_, std::string(8192, '\x33'));
    PlayerPrefs::setInt("late", 2);
    EXPECT_TRUE(PlayerPrefs::save());
    PlayerPrefs::close();
    EXPECT_EQ(movedAside().size(), 1u);

    PlayerPrefs::open(file_);
    // "early" was already saved before the damage and was no longer a pending change; it survives
    // only if the replacement is filled with all values in memory, not just the latest ones.
    EXPECT_EQ(PlayerPrefs::getInt("early"), 1);
    EXPECT_EQ(PlayerPrefs::getInt("late"), 2);
}

// Another process holds the store exclusively: the game must run on in memory and leave the file alone.
TEST_F(PlayerPrefsTest, LockedStoreIsNeverMovedAsideNorWritten) {
    writeSampleStore();
    const std::string before = readBytes(file_);
    // Two pipes keep the processes in step: a byte through locked says that the lock is held, and
    // closing release tells the child to let go.
    int locked[2];
    int release[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(locked[0]);
        // The child must drop its own copy of this write end, or its read below would not return
        // when the parent closes the other one.
        close(release[1]);
        sqlite3* db = nullptr;
        if (sqlite3_open(file_.string().c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            _exit(2);
        }
        char byte = 'L';
        if (write(locked[1], &byte, 1) != 1) _exit(3);
        (void)!read(release[0], &byte, 1);  // returns when the parent closes its end
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    close(locked[1]);
    close(release[0]);
    char byte = 0;
    // Waits until the lock is really held. If the child gave up early, its end of the pipe closes
    // and the read returns 0, so the test fails here instead of hanging.
    ASSERT_EQ(read(locked[0], &byte, 1), 1);

    LogCapture log;
    PlayerPrefs::open(file_);
    EXPECT_TRUE(PlayerPrefs::isOpen());
    EXPECT_FALSE(PlayerPrefs::isPersistent());
    EXPECT_FALSE(log.lines().empty());
    PlayerPrefs::setInt("coins", 1);
    PlayerPrefs::setInt("new", 5);
    EXPECT_EQ(PlayerPrefs::getInt("new"), 5);
    EXPECT_FALSE(PlayerPrefs::save());
    close(release[1]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The lock is gone by now, yet neither this save nor the close may write: the session started
    // without the stored values, and its coins of 1 would replace the real 250. The result is not
    // checked; the bytes of the file are.
    PlayerPrefs::save();
    PlayerPrefs::close();
    close(locked[0]);

    EXPECT_TRUE(otherFiles().empty()) << testing::PrintToString(otherFiles());
    EXPECT_EQ(readBytes(file_), before);
    PlayerPrefs::open(file_);
    EXPECT_EQ(PlayerPrefs::getInt("coins"), 250);
    EXPECT_FALSE(PlayerPrefs::hasKey("new"));
}

TEST_F(PlayerPrefsTest, UnopenableStoreRunsInMemory) {
    // SQLite cannot open a folder as a database, so the open fails for a reason other than damage,
    // and the folder must be neither moved nor removed.
    fs::create_directory(file_);  // a folder where the store should be
    LogCapture log;
    PlayerPrefs::open(file_);
    EXPECT_TRUE(PlayerPrefs::isOpen());
    EXPECT_FALSE(PlayerPrefs::isPersistent());
    EXPECT_FALSE(log.lines().empty());
    PlayerPrefs::setString("k", "v");
    EXPECT_EQ(PlayerPrefs::getString("k"), "v");
    EXPECT_FALSE(PlayerPrefs::save());
    PlayerPrefs::close();
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_TRUE(otherFiles().empty());
}

// A lock taken after the store opened makes a save fail; the changes wait for the next save.
TEST_F(PlayerPrefsTest, FailedSaveKeepsChangesPending) {
    PlayerPrefs::open(file_);
    PlayerPrefs::setInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::save());

    // SQLite locks connections out from one another even within one process, so a second
    // connection is enough here and no child is needed.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    PlayerPrefs::setInt("a", 2);
    PlayerPrefs::deleteKey("gone");
    {
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::save());
        EXPECT_FALSE(log.lines().empty());
    }
    EXPECT_EQ(PlayerPrefs::getInt("a"), 2);
    // A save that fails on a lock must not demote the store to memory only, or the retry below
    // could not succeed.
    EXPECT_TRUE(PlayerPrefs::isPersistent());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Nothing is set between the failed save and this one, so the 2 can reach the file only if the
    // change was still pending.
    EXPECT_TRUE(PlayerPrefs::save());
    PlayerPrefs::close();
    PlayerPrefs::open(file_);
    EXPECT_EQ(PlayerPrefs::getInt("a"), 2);
    EXPECT_TRUE(movedAside().empty());
}

}  // namespace

namespace {

// Runs SQL that a test depends on and shows SQLite's own message and the statement on failure. It
// returns void because ASSERT_EQ needs that.
void execOrFail(sqlite3* db, const char* sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << " in " << sql;
}

// A store as the game wrote it before values carried checksums, with a row of a kind this version
// does not know (a later version's) that must be carried along untouched.
TEST_F(PlayerPrefsTest, StoreWithoutChecksumsIsUpgradedInPlace) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.string().c_str(), &db), SQLITE_OK);
    // The reads below show the type codes: 0 is an int, 1 a float and 2 a string. The table has no
    // checksum column, which is what makes it an old store.
    execOrFail(
        db,
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL);"
        "INSERT INTO prefs VALUES ('coins', 0, 250), ('volume', 1, 0.5), ('GameData', 2, '{\"coin\":250}'),"
        " ('later', 9, x'0102');");
    sqlite3_close(db);

    {
        LogCapture log;
        PlayerPrefs::open(file_);
        EXPECT_TRUE(PlayerPrefs::isPersistent());
        EXPECT_EQ(log.count("checksum"), 1) << testing::PrintToString(log.lines());
        EXPECT_EQ(PlayerPrefs::getInt("coins"), 250);
        EXPECT_EQ(PlayerPrefs::getFloat("volume"), 0.5f);
        EXPECT_EQ(PlayerPrefs::getString("GameData"), "{\"coin\":250}");
        PlayerPrefs::close();
    }
    EXPECT_TRUE(movedAside().empty());

    // The checksums now guard the old rows: a changed byte is caught.
    std::string bytes = readBytes(file_);
    const std::size_t at = bytes.find("{\"coin\":250}");
    ASSERT_NE(at, std::string::npos);
    // Offset 8 in {"coin":250} is the digit 2, so the text becomes {"coin":950}. The length stays
    // the same and the file is still a valid database, so SQLite has nothing to object to and only
    // the checksum can tell.
    bytes[at + 8] = '9';
    writeBytes(file_, bytes);
    LogCapture log;
    PlayerPrefs::open(file_);
    EXPECT_EQ(log.count("failed their checksum"), 1) << testing::PrintToString(log.lines());
    // One bad row costs only its own value; the other rows still load and the store is not
    // replaced.
    EXPECT_FALSE(PlayerPrefs::hasKey("GameData"));
    EXPECT_EQ(PlayerPrefs::getInt("coins"), 250);
    PlayerPrefs::close();

    ASSERT_EQ(sqlite3_open(file_.string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    // hex() turns the blob into text that can be compared as a string. Asking for type 9 as well
    // proves that the row kept its unknown type through the upgrade and two opens.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT hex(value) FROM prefs WHERE key = 'later' AND type = 9", -1,
                                 &select, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)), "0102");
    // The statement has to be finalized before the close, since sqlite3_close refuses a connection
    // that still has one. The text read above is not valid beyond this point either.
    sqlite3_finalize(select);
    sqlite3_close(db);
}

// The store can be read but not written (read-only file or medium): said at open, the values are
// there to play with, and the exit says what was not kept.
TEST_F(PlayerPrefsTest, StoreThatCannotBeWrittenIsReportedAtOpenAndAtExit) {
    writeSampleStore();
    // Root ignores permission bits; the immutable flag holds even for it, and is cleared on every way out.
    struct Immutable {
        const fs::path& file;
        // Reads the flags first and changes a single bit, so other attributes of the file are
        // kept. False means that the file could not be opened or its file system does not allow
        // the flag, and the test is then skipped.
        bool set(bool on) const {
            const int fd = ::open(file.c_str(), O_RDONLY);
            int flags = 0;
            bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
            if (fd >= 0) ::close(fd);
            return done;
        }
        // Runs before TearDown, which could not delete the file while it is still immutable.
        ~Immutable() { set(false); }
    } immutable{file_};
    // The effective user decides, because that is what the kernel checks permissions against.
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(file_.c_str(), 0444), 0);
    } else if (!immutable.set(true)) {
        GTEST_SKIP() << "running as root where files cannot be made immutable";
    }
    const std::string before = readBytes(file_);
    {
        LogCapture log;
        PlayerPrefs::open(file_);
        EXPECT_FALSE(PlayerPrefs::isPersistent());
        EXPECT_EQ(log.count("cannot be written"), 1) << testing::PrintToString(log.lines());
        EXPECT_EQ(PlayerPrefs::getInt("coins"), 250);
        PlayerPrefs::setInt("coins", 300);
        EXPECT_FALSE(PlayerPrefs::save());
    }
    {
        // A new capture, so the count covers only what close() says about the unsaved 300 and not
        // the messages from the open or the failed save.
        LogCapture log;
        PlayerPrefs::close();
        EXPECT_EQ(log.count("never saved"), 1) << testing::PrintToString(log.lines());
    }
    EXPECT_EQ(readBytes(file_), before);
    EXPECT_TRUE(movedAside().empty());
}

// Another program holding the store for a moment (a backup reading it) delays a save, it does not fail it.
TEST_F(PlayerPrefsTest, SaveWaitsOutAStoreBusyForAMoment) {
    PlayerPrefs::open(file_);
    ASSERT_TRUE(PlayerPrefs::isPersistent());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock is held for about 700 ms while the main thread is already in save(), which must
    // wait that long instead of returning false.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    PlayerPrefs::setInt("coins", 5);
    LogCapture log;
    EXPECT_TRUE(PlayerPrefs::save());
    // The thread still uses the other connection until it ends, so it is joined before that
    // connection is closed.
    release.join();
    sqlite3_close(other);
    // A short wait is normal and must not be logged as a problem.
    EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.lines());
    PlayerPrefs::close();
    PlayerPrefs::open(file_);
    EXPECT_EQ(PlayerPrefs::getInt("coins"), 5);
}

}  // namespace

TEST_F(PlayerPrefsTest, AValueSetAsideAtOpenIsNamedUntilTheStoreCloses) {
    writeSampleStore();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    // Changes the value through SQLite without touching the rest of the row, so the stored
    // checksum still belongs to the 3000 character string and no longer fits 'rr'.
    ASSERT_EQ(
        sqlite3_exec(db, "UPDATE prefs SET value = 'rr' WHERE key = 'record'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);

    PlayerPrefs::open(file_);
    EXPECT_FALSE(PlayerPrefs::hasKey("record"));
    EXPECT_TRUE(PlayerPrefs::wasSetAside("record"));
    // Only a value that was found damaged counts as set aside; an intact key and one that was
    // never stored both answer false, so a caller can tell lost data from missing data.
    EXPECT_FALSE(PlayerPrefs::wasSetAside("coins"));
    EXPECT_FALSE(PlayerPrefs::wasSetAside("never stored"));
    PlayerPrefs::close();
    EXPECT_FALSE(PlayerPrefs::wasSetAside("record"));
    // Set aside once: the next open finds the value gone, not damaged.
    PlayerPrefs::open(file_);
    EXPECT_FALSE(PlayerPrefs::wasSetAside("record"));
}
