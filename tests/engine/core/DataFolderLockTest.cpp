/*
 * Exercises the one-holder rule of a folder lock within one process, between processes, and
 * against lock files that cannot be used. The fixture gives each test its own temporary folder and
 * deletes it afterwards. The cross-process tests fork a child that takes the lock and sends one
 * byte through a pipe, so the parent goes on once the lock is known to be held. Such a test must
 * stop its child itself.
 */
#include "engine/core/DataFolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using eng::DataFolderLock;
using State = DataFolderLock::State;

namespace {

class DataFolderLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable string; it then
        // holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "qc-lock-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Forks a child that takes the lock (or runs `exec` holding it) and reports through a pipe.
    pid_t childHolding(const char* exec = nullptr) {
        int ready[2];
        if (pipe(ready) != 0) return -1;
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            DataFolderLock lock(dir_);
            const char held = lock.held() ? 'H' : 'N';
            if (write(ready[1], &held, 1) != 1) _exit(3);
            // On success execl does not return. The "30" makes /bin/sleep outlive the two seconds
            // for which the test polls.
            if (exec) execl(exec, exec, "30", static_cast<char*>(nullptr));
            pause();
            _exit(0);
        }
        // With the parent's write end closed, read returns 0 if the child dies before reporting;
        // otherwise it would block for ever.
        close(ready[1]);
        char held = 0;
        const bool ok = read(ready[0], &held, 1) == 1 && held == 'H';
        close(ready[0]);
        // The test for a positive pid matters when fork failed: kill(-1, SIGKILL) would signal
        // every process the user may signal.
        if (!ok && child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return -1;
        }
        return child;
    }

    static void stop(pid_t child) {
        // SIGKILL cannot be caught, so no destructor runs in the child; waitpid then reaps it.
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }

    fs::path dir_;
};

TEST_F(DataFolderLockTest, OneHolderPerFolderUntilItLetsGo) {
    // The optional lets the test end the lock's life at a chosen moment with reset().
    std::optional<DataFolderLock> first(std::in_place, dir_);
    ASSERT_EQ(first->state(), State::Held);
    {
        const DataFolderLock second(dir_);
        EXPECT_EQ(second.state(), State::HeldElsewhere);
        EXPECT_EQ(second.holder(), static_cast<long>(getpid()));
    }
    EXPECT_TRUE(first->held()) << "a refused second lock must not release the first";
    first.reset();
    EXPECT_EQ(DataFolderLock(dir_).state(), State::Held);
}

TEST_F(DataFolderLockTest, AnotherProcessHoldsTheFolderUntilItDiesEvenByKillNine) {
    const pid_t child = childHolding();
    ASSERT_GT(child, 0);
    {
        const DataFolderLock mine(dir_);
        EXPECT_EQ(mine.state(), State::HeldElsewhere);
        EXPECT_EQ(mine.holder(), static_cast<long>(child));
    }
    stop(child);
    EXPECT_EQ(DataFolderLock(dir_).state(), State::Held);
}

// A program started while the lock is held (a browser opened for a URL) must not keep it after the
// game is gone.
TEST_F(DataFolderLockTest, ProgramsStartedByTheHolderDoNotInheritTheLock) {
    const pid_t child = childHolding("/bin/sleep");
    ASSERT_GT(child, 0);
    // The child's own lock is gone once it runs sleep; sleep must not hold one.
    bool freed = false;
    // The child reports before it calls execl, so the first tries may still find the lock held.
    // 200 tries of 10 ms allow about two seconds.
    for (int i = 0; i < 200 && !freed; ++i) {
        freed = DataFolderLock(dir_).held();
        if (!freed) usleep(10000);
    }
    EXPECT_TRUE(freed);
    stop(child);
}

TEST_F(DataFolderLockTest, AnUnusableLockFileIsReportedNeverWaitedOnNorFollowed) {
    const fs::path file = dir_ / DataFolderLock::kFileName;
    const fs::path outside = dir_ / "outside.txt";
    std::ofstream(outside) << "keep me";
    struct Case {
        const char* name;
        void (*make)(const fs::path& file, const fs::path& outside);
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& f, const fs::path&) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }},
        {"a directory", [](const fs::path& f, const fs::path&) { fs::create_directory(f); }},
        {"a link to another file", [](const fs::path& f, const fs::path& o) { fs::create_symlink(o, f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's entry. For a link this removes the link itself, so
        // outside.txt survives for the check at the end.
        fs::remove_all(file);
        c.make(file, outside);
        const DataFolderLock lock(dir_);
        EXPECT_EQ(lock.state(), State::Unavailable);
        EXPECT_FALSE(lock.error().empty());
    }
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");

    const DataFolderLock missing(dir_ / "no-such-folder");
    EXPECT_EQ(missing.state(), State::Unavailable);
    EXPECT_NE(missing.error().find("no-such-folder"), std::string::npos);
}

}  // namespace
