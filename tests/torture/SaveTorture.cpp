// Kill -9 torture of the saved records. The driver starts this same program as a helper that saves every
// record in a loop against a store in a temporary folder, kills it at a random moment (seeded; mostly
// a random time after its first acknowledged save, sometimes a random time after its start), and then
// checks the store as the next launch finds it: SQLite's integrity check is ok, no store was moved
// aside, every record loads from its own text (no fallback), and no save the helper had acknowledged
// is lost.
//
//   save_torture [--kills N] [--seconds S] [--seed S] [--max-delay-ms M]
//
// Each helper cycle stamps a sequence number into all five records, saves them (one transaction),
// bumps the lifetime video counter (a second transaction, as the game's counters flush on their own),
// and only then acknowledges the number on a pipe. After a kill every record must hold the last
// acknowledged number or the one after it (the cycle in flight), all five the same, each backup the
// number before, and the counter no further than the records. Prints its figures; exits 1 on any loss.
#include <fcntl.h>
#include <signal.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "content/ContentData.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/AchievementData.h"
#include "game/data/ArcheryData.h"
#include "game/data/DailyGiftData.h"
#include "game/data/GameData.h"
#include "game/data/GameTool.h"
#include "game/data/HeroData.h"
#include "game/data/MyInitData.h"

namespace fs = std::filesystem;
using eng::PlayerPrefs;

namespace {

// Keeps the lines the driver's own loads log, so a fallback or a damaged store counts as a failure.
class LineSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<std::string> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        lines_.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}

  private:
    std::vector<std::string> lines_;
};

// The five saved records, filled from the shipped texts so the stored texts have the game's sizes.
struct Records {
    GameData game;
    HeroData heroes;
    ArcheryData bows;
    AchievementData achievements;
    DailyGiftData calendar;

    Records() {
        static const bool registered = (registerContentData(), true);
        (void)registered;
        MyInitData init;
        init.loadFromResources();
        const std::pair<E_SavedRecord*, const std::string*> shipped[] = {
            {&game, &init.GameData},          {&heroes, &init.HeroData},
            {&bows, &init.ArcheryData},       {&achievements, &init.AchievementData},
            {&calendar, &init.DailyGiftData},
        };
        for (auto [record, text] : shipped) record->overwriteFromText(*text, nullptr);
        heroes.namePre = HeroData::rosterKey();
        if (heroes.heroPoints.empty()) heroes.heroPoints.resize(1);
        if (bows.listArchery.empty()) bows.listArchery.resize(1);
        if (achievements.achievements.empty()) achievements.achievements.resize(1);
        if (calendar.giftDays.empty()) calendar.giftDays.resize(1);
    }

    std::vector<E_SavedRecord*> all() { return {&game, &heroes, &bows, &achievements, &calendar}; }

    void stamp(int seq) {
        game.coin = seq;
        heroes.heroPoints[0].valueHero = seq;
        bows.listArchery.back().prince = seq;
        achievements.achievements[0].current = seq;
        calendar.giftDays[0].year = seq;
    }
    std::vector<int> stamps() const {
        return {game.coin, heroes.heroPoints[0].valueHero, bows.listArchery.back().prince,
                achievements.achievements[0].current, calendar.giftDays[0].year};
    }
};

// The helper: loads the records as a launch does and saves them for ever, acknowledging each cycle.
[[noreturn]] void runHelper(const fs::path& store, int ackFd) {
    spdlog::set_level(spdlog::level::off);
    PlayerPrefs::open(store);
    if (!PlayerPrefs::isPersistent()) _exit(3);
    Records records;
    for (E_SavedRecord* record : records.all()) record->init();
    for (int seq = records.game.coin + 1;; ++seq) {
        records.stamp(seq);
        for (E_SavedRecord* record : records.all()) record->writePre();
        if (!PlayerPrefs::save()) _exit(4);
        GameTool::AddTotalVidoeCount();
        if (write(ackFd, &seq, sizeof seq) != sizeof seq) _exit(5);
    }
}

struct Options {
    long kills = 300;
    double seconds = 60;
    std::uint32_t seed = 1;
    int maxDelayMs = 30;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        char* end = nullptr;
        errno = 0;
        if (arg == "--kills") {
            options.kills = std::strtol(value, &end, 10);
        } else if (arg == "--seconds") {
            options.seconds = std::strtod(value, &end);
        } else if (arg == "--seed") {
            options.seed = static_cast<std::uint32_t>(std::strtoul(value, &end, 10));
        } else if (arg == "--max-delay-ms") {
            options.maxDelayMs = static_cast<int>(std::strtol(value, &end, 10));
        } else {
            return false;
        }
        if (errno != 0 || end == value || *end != '\0') return false;
    }
    return options.kills > 0 && options.seconds > 0 && options.maxDelayMs >= 0;
}

std::string integrityVerdict(const fs::path& store) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    std::string verdict;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            auto& text = *static_cast<std::string*>(out);
            if (!text.empty()) text += "; ";
            text += values[0] ? values[0] : "null";
            return 0;
        },
        &verdict, nullptr);
    sqlite3_close(db);
    return verdict;
}

bool movedAside(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

struct Tally {
    long kills = 0;
    long killsBeforeFirstSave = 0;  // landed in the helper's start-up: exec, open, integrity check, load
    long acknowledged = 0;
    long lost = 0;
    long inFlightKept = 0;  // the cycle in flight was already committed when the kill came
    long integrityFailures = 0;
    long fallbacks = 0;  // a record that did not load from its own text
    long inconsistent = 0;
};

int fail(const char* what, long kill, const std::string& detail) {
    std::fprintf(stderr, "save torture: kill %ld: %s: %s\n", kill, what, detail.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "--helper") runHelper(argv[2], std::atoi(argv[3]));
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--kills N] [--seconds S] [--seed S] [--max-delay-ms M]\n", argv[0]);
        return 2;
    }
    // The driver's own checks log a fallback or damage; collect the lines instead of printing them.
    auto sink = std::make_shared<LineSink>();
    spdlog::default_logger()->sinks().assign({sink});
    spdlog::set_level(spdlog::level::warn);

    std::string pattern = (fs::temp_directory_path() / "qc-save-torture-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return fail("setup", 0, std::strerror(errno));
    const fs::path dir = pattern;
    const fs::path store = dir / "prefs.db";
    const std::string self = fs::read_symlink("/proc/self/exe").string();

    // Seeded as a first launch would leave it: every record stored, stamped 0.
    {
        PlayerPrefs::open(store);
        Records records;
        records.stamp(0);
        for (E_SavedRecord* record : records.all()) record->writePre();
        if (!PlayerPrefs::save()) return fail("setup", 0, "the store cannot be written");
        PlayerPrefs::close();
    }

    std::mt19937 random(options.seed);
    Tally tally;
    int lastAcked = 0;
    int counterBefore = 0;
    int errors = 0;
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&started] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    while (tally.kills < options.kills && elapsed() < options.seconds && errors == 0) {
        const long kill = tally.kills + 1;
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return fail("pipe", kill, std::strerror(errno));
        const unsigned delayUs = random() % (static_cast<unsigned>(options.maxDelayMs) * 1000u + 1u);
        // Three kills in four count from the helper's first acknowledged save, so they land amid saves
        // however long its start-up takes (sanitizer builds); the rest count from its start.
        const bool fromFirstSave = random() % 4 != 0;
        const pid_t child = fork();
        if (child < 0) return fail("fork", kill, std::strerror(errno));
        if (child == 0) {
            close(fds[0]);
            const int ackFd = dup(fds[1]);  // without close-on-exec
            const std::string fd = std::to_string(ackFd);
            execl(self.c_str(), self.c_str(), "--helper", store.c_str(), fd.c_str(), nullptr);
            _exit(6);
        }
        close(fds[1]);
        int acks = 0;
        if (int seq = 0; fromFirstSave && read(fds[0], &seq, sizeof seq) == sizeof seq) {
            lastAcked = seq;
            ++acks;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ++tally.kills;
        if (!WIFSIGNALED(status)) {
            ++errors;
            fail("helper", kill, "stopped by itself with status " + std::to_string(WEXITSTATUS(status)));
            break;
        }
        for (int seq = 0; read(fds[0], &seq, sizeof seq) == sizeof seq; ++acks) lastAcked = seq;
        tally.acknowledged += acks;
        const bool acked = acks > 0;
        close(fds[0]);
        if (!acked) ++tally.killsBeforeFirstSave;

        // The next launch: open the store and load every record over the shipped contents.
        sink->take();
        PlayerPrefs::open(store);
        Records records;
        bool loadedAll = PlayerPrefs::isPersistent();
        for (E_SavedRecord* record : records.all()) loadedAll = record->readAndInsert() && loadedAll;
        const std::vector<std::string> logged = sink->take();
        const std::vector<int> stamps = records.stamps();
        const int counter = GameTool::GetTotalVideoCount();
        // The first save of all has nothing before it to back up.
        Records backups;
        bool backupsLoaded = true;
        for (size_t i = 0; i < records.all().size(); ++i) {
            const std::string text = PlayerPrefs::getString(records.all()[i]->backupKey());
            backupsLoaded =
                !text.empty() && backups.all()[i]->overwriteFromText(text, nullptr) && backupsLoaded;
        }
        const std::vector<int> backupStamps = backups.stamps();
        PlayerPrefs::close();

        const std::string verdict = integrityVerdict(store);
        if (verdict != "ok") {
            ++tally.integrityFailures;
            ++errors;
            fail("integrity check", kill, verdict);
        }
        const int seq = stamps[0];
        if (!loadedAll || !logged.empty() || movedAside(dir)) {
            ++tally.fallbacks;
            ++errors;
            fail("load", kill, logged.empty() ? "a record did not load" : logged.front());
        }
        bool same = true;
        for (size_t i = 0; i < stamps.size(); ++i)
            same = same && stamps[i] == seq && (seq == 0 || (backupsLoaded && backupStamps[i] == seq - 1));
        // Every acknowledged cycle bumped the counter; the cycle in flight may have too.
        if (!same || counter < counterBefore + acks || counter > counterBefore + acks + 1) {
            ++tally.inconsistent;
            ++errors;
            fail("records disagree", kill,
                 "records " + std::to_string(seq) + ", counter " + std::to_string(counter));
        }
        if (seq < lastAcked) {
            ++tally.lost;
            ++errors;
            fail("acknowledged save lost", kill,
                 "acknowledged " + std::to_string(lastAcked) + ", found " + std::to_string(seq));
        } else if (seq > lastAcked + 1) {
            ++errors;
            fail("save from nowhere", kill,
                 "acknowledged " + std::to_string(lastAcked) + ", found " + std::to_string(seq));
        } else if (seq == lastAcked + 1) {
            ++tally.inFlightKept;
        }
        lastAcked = seq;  // the next helper goes on from what the store holds
        counterBefore = counter;
    }

    std::printf(
        "save torture: seed %u, %ld kills in %.1f s (%ld during start-up, %ld amid saves), %ld acknowledged "
        "saves, %ld lost, %ld in-flight saves found committed, integrity check ok after %ld of %ld kills, "
        "%ld record fallbacks, %ld inconsistent stores\n",
        options.seed, tally.kills, elapsed(), tally.killsBeforeFirstSave,
        tally.kills - tally.killsBeforeFirstSave, tally.acknowledged, tally.lost, tally.inFlightKept,
        tally.kills - tally.integrityFailures, tally.kills, tally.fallbacks, tally.inconsistent);
    if (errors > 0) {
        std::printf("save torture: FAILED, the store is kept in %s\n", dir.c_str());
        return 1;
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return 0;
}
