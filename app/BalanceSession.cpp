/*
 * Measures how hard the missions are by letting bots of several skills play them in separate
 * worker processes. BalanceSession::run() is the parent: it starts one worker per skill and run, a
 * limited number at a time, and collects their results into a BalanceTable for printing and the
 * chart. BalanceSession::work() is the child: it plays the missions and writes one text line per
 * event. That text file is the link between the two, so what work() writes and what
 * BalanceRun::parse() accepts must change together. Each worker has its own folder for save, log
 * and results, removed once it has been read.
 */
#include "app/BalanceSession.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "app/AutoplaySession.h"
#include "app/BalancePlot.h"
#include "app/CoinSpender.h"
#include "content/ContentData.h"
#include "content/gameplay/GameplayScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/DataHolder.h"
#include "game/data/MissionData.h"
#include "game/match/GameManager.h"

// Passed to posix_spawn so that the workers inherit the data folder that run() puts into the
// environment.
extern char** environ;

namespace app {

namespace {

// The one thing the signal handler touches. A volatile sig_atomic_t can be written from a handler,
// and the loop in run() reads it to wind down.
volatile std::sig_atomic_t gBalanceStop = 0;

void onBalanceStop(int) {
    gBalanceStop = 1;
}

// The %g format drops trailing zeros, so 0.50 is written as "0.5". The same text goes to the
// worker's command line and to the reports.
std::string skillText(float s) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(s));
    return buf;
}

// Rounds to the nearest whole number: 0.666 becomes 67%. Meant for rates from 0 up, as adding a
// half and cutting would round negative values wrongly.
std::string percent(float v) {
    return std::to_string(static_cast<int>(v * 100.f + 0.5f)) + "%";
}

// The saved count: the match's own is not loaded until its first frame.
int savedCoins() {
    const DataHolder* h = DataHolder::Instance();
    return h ? h->gameData.coin : 0;
}

// One worker: a skill, a run, its private folder and its process.
struct Task {
    float skill = 0;
    int run = 0;
    // Empty until the folder exists, which tells run() whether a failed start left something to
    // remove.
    std::filesystem::path folder;
    pid_t pid = -1;
    std::chrono::steady_clock::time_point started;
};

// Makes the worker's folder and starts the program again in worker mode, with all its output in a
// log there. On failure the reason is in the error text, and the folder may already exist, so the
// caller has to remove it.
bool spawnWorker(const std::filesystem::path& program, const Options& opt, int first, int last, Task& t,
                 std::string& error) {
    char pattern[] = "qc-balance-XXXXXX";
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string templ = ((ec ? std::filesystem::path("/tmp") : base) / pattern).string();
    // mkdtemp replaces the X characters in place, so it needs a writable string and leaves the
    // real folder name in it.
    if (!mkdtemp(templ.data())) {
        error = "cannot make a temporary folder";
        return false;
    }
    t.folder = templ;
    // Depends on the run and not on the skill: without a given seed, run 0 uses 1 and run 2 uses 3
    // for every skill, so the skills are compared on equal seeds.
    const uint64_t seed = opt.seed.value_or(1) + static_cast<uint64_t>(t.run);
    std::vector<std::string> args{
        program.string(), "--headless", "--autoplay", "--balance-worker", (t.folder / "results.txt").string(),
        "--missions", std::to_string(first) + "-" + std::to_string(last), "--skill", skillText(t.skill),
        "--seed", std::to_string(seed), "--backend",
        // A player who watches no videos: the no-ad back-end never shows or pays
        // the hidden video after a win, where the test back-end's placeholder pays
        // when closed.
        opt.backendGiven ? opt.backend : std::string("noad"), "--data-dir", (t.folder / "save").string()};
    // These pointers lead into the strings of args, which must stay unchanged until the process is
    // started. The closing null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (t.folder / "log.txt").string();
    // The actions run in the order they were added: output goes to the log first, then the error
    // stream is made a copy of it. Swapped, errors would go to the parent's output.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int rc = posix_spawn(&t.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly. The pid is set back to -1 so that no caller
    // takes it for a real process.
    if (rc != 0) {
        error = "cannot start '" + program.string() + "'";
        t.pid = -1;
        return false;
    }
    t.started = std::chrono::steady_clock::now();
    return true;
}

// The last lines of a worker's log, for a failure report.
std::string logTail(const std::filesystem::path& log, size_t lines) {
    std::ifstream in(log);
    std::vector<std::string> all;
    for (std::string l; std::getline(in, l);) all.push_back(l);
    std::string out;
    // The comparison keeps the unsigned subtraction from wrapping: of 20 lines the last 12 start
    // at index 8, while a log of 5 lines is shown from 0.
    for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
        out += "    " + all[i] + "\n";
    return out;
}

}  // namespace

// Reads what work() wrote and keeps every entry it understands. The result is false if any line
// was not understood, a blank one included; whether the worker got to its end is told separately
// by the complete flag.
bool BalanceRun::parse(std::istream& in) {
    bool clean = true;
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::string word;
        s >> word;
        if (word == "attempt") {
            Attempt a;
            int n = 0;
            std::string outcome, coinsWord;
            // The line "attempt 3 2 win coins 45 shots 9 hits 6" gives mission 3, won, 45 coins, 9
            // shots and 6 hits. The attempt number is read only to get past it.
            if (s >> a.mission >> n >> outcome >> coinsWord >> a.coins && coinsWord == "coins") {
                // "unfinished" counts as not won, just like "loss".
                a.won = outcome == "win";
                // The shot counts came later; older files end at the coins.
                for (std::string key; s >> key;) {
                    int v = 0;
                    if (!(s >> v)) break;
                    if (key == "shots") a.shots = v;
                    if (key == "hits") a.hits = v;
                }
                attempts.push_back(a);
                continue;
            }
        } else if (word == "buy") {
            std::string rest;
            std::getline(s, rest);
            // Drops the blank that remains between the word and the purchase text.
            purchases.push_back(rest.empty() ? rest : rest.substr(1));
            continue;
        } else if (word == "stuck") {
            // Without a readable number the line falls through and marks the file as not clean.
            if (s >> stuckAt) continue;
        } else if (word == "end") {
            complete = true;
            continue;
        }
        clean = false;
    }
    return clean;
}

BalanceTable::BalanceTable(int firstMission, int lastMission, std::vector<float> skillList)
    : first(firstMission), last(lastMission), skills(std::move(skillList)) {
    // Cells are indexed by skill and then by mission minus first, so missions 5 to 9 need 5 cells.
    // The last mission must not lie before the first.
    cells.assign(skills.size(), std::vector<BalanceCell>(static_cast<size_t>(last - first + 1)));
    stallAt.assign(skills.size(), 0);
    stuckAt.assign(skills.size(), 0);
    runsPerSkill.assign(skills.size(), 0);
    unreachedLosses.assign(skills.size(), 0);
}

// Adds one run to the totals of its skill. The exact float comparison works because run() hands
// back the very value the table was built with, not one read from text; a run of an unknown skill
// is ignored.
void BalanceTable::add(const BalanceRun& run) {
    size_t s = 0;
    while (s < skills.size() && skills[s] != run.skill) ++s;
    if (s == skills.size()) return;
    ++runsPerSkill[s];
    std::vector<BalanceCell>& row = cells[s];
    // Tallies of this run alone, kept apart from the shared row because the stall check and the
    // coins of a win need them per run.
    std::vector<int> attempts(row.size(), 0);
    std::vector<long> coins(row.size(), 0);
    for (const BalanceRun::Attempt& a : run.attempts) {
        if (a.mission < first || a.mission > last) continue;
        const size_t i = static_cast<size_t>(a.mission - first);
        BalanceCell& c = row[i];
        ++c.attempts;
        ++attempts[i];
        coins[i] += a.coins;
        // Whole-number test for fewer than one hit in ten: with 20 shots, 1 hit passes (10 < 20)
        // and 2 hits do not. The minimum number of shots keeps short attempts out.
        if (!a.won && a.shots >= kUnreachedShots && a.hits * 10 < a.shots) ++unreachedLosses[s];
        if (a.won) {
            ++c.wins;
            ++c.winners;
            // Takes in what the lost attempts before the win brought: a loss with 10 coins and
            // then a win with 30 add 40. Coins from a mission the run did not win are left out.
            c.coins += coins[i];
        }
    }
    int stall = 0;
    for (size_t i = 0; i < row.size(); ++i) {
        row[i].mostAttempts = std::max(row[i].mostAttempts, attempts[i]);
        // Keeps the first mission over the limit. Zero can stand for "none" because missions count
        // from 1.
        if (!stall && attempts[i] > kStallAttempts) stall = first + static_cast<int>(i);
    }
    // Across the runs the earliest mission stays, for stalls and for being stuck alike.
    if (stall && (!stallAt[s] || stall < stallAt[s])) stallAt[s] = stall;
    if (run.stuckAt && (!stuckAt[s] || run.stuckAt < stuckAt[s])) stuckAt[s] = run.stuckAt;
}

// Compares each mission with the mean win rate of its attempted neighbours and returns the largest
// drop in points, with its mission. Neighbours at 80% and 60% around a mission at 40% give 30.
// Ties keep the earlier mission; the pair is 0, 0 when nothing can be compared, and the drop can
// be negative when no mission dips.
std::pair<int, int> BalanceTable::largestDip(size_t skill) const {
    const std::vector<BalanceCell>& row = cells[skill];
    int worst = 0, at = 0;
    for (size_t i = 0; i < row.size(); ++i) {
        if (row[i].attempts == 0) continue;
        float sum = 0;
        int n = 0;
        // For the first mission i - 1 wraps round to a huge unsigned number, which the bounds test
        // below rejects.
        for (size_t j : {i - 1, i + 1})
            if (j < row.size() && row[j].attempts > 0) sum += row[j].winRate(), ++n;
        if (n == 0) continue;
        const int dip =
            static_cast<int>(std::lround((sum / static_cast<float>(n) - row[i].winRate()) * 100.f));
        if (!at || dip > worst) worst = dip, at = first + static_cast<int>(i);
    }
    return {worst, at};
}

// Gives the standard error of the dip in points, so a reader can tell a real dip from chance. It
// returns 0 when the mission is out of range, was not attempted or has no attempted neighbour.
int BalanceTable::dipError(size_t skill, int mission) const {
    const std::vector<BalanceCell>& row = cells[skill];
    const size_t i = static_cast<size_t>(mission - first);
    if (mission < first || i >= row.size() || row[i].attempts == 0) return 0;
    // A rate of 0 or 1 over a few attempts is no certainty: the variance takes one win and one loss
    // more (the Agresti-Coull adjustment).
    auto variance = [](const BalanceCell& c) {
        // Four wins in four attempts count as 5 of 6, which gives a variance of about 0.023
        // instead of 0.
        const float n = static_cast<float>(c.attempts) + 2.f;
        const float p = (static_cast<float>(c.wins) + 1.f) / n;
        return p * (1.f - p) / n;
    };
    float neighbours = 0;
    int n = 0;
    for (size_t j : {i - 1, i + 1})
        if (j < row.size() && row[j].attempts > 0) neighbours += variance(row[j]), ++n;
    if (n == 0) return 0;
    // The neighbours enter as a mean, so their summed variance is divided by n squared. Three
    // missions with 4 wins of 4 each give 0.023 + 0.046 / 4, about 0.035, and so an error of 19
    // points.
    const float v = variance(row[i]) + neighbours / static_cast<float>(n * n);
    return static_cast<int>(std::lround(std::sqrt(v) * 100.f));
}

void BalanceTable::print(std::ostream& out) const {
    out << "mission";
    for (float s : skills)
        out << " | " << std::left << std::setw(20) << "skill " + skillText(s) << std::right;
    out << "\n" << std::setw(7) << "";
    // The widths 5, 8 and 7 add up to the 20 of the heading above and return in the rows below;
    // change them together.
    for (size_t s = 0; s < skills.size(); ++s)
        out << " | " << std::setw(5) << "win" << std::setw(8) << "won/att" << std::setw(7) << "coins";
    out << "\n";
    for (int m = first; m <= last; ++m) {
        out << std::setw(7) << m;
        for (size_t s = 0; s < skills.size(); ++s) {
            const BalanceCell& c = cells[s][static_cast<size_t>(m - first)];
            out << " | ";
            // A dash sets a mission nobody attempted apart from one with a win rate of 0%.
            if (c.attempts == 0) {
                out << std::setw(5) << "-" << std::setw(8) << "-" << std::setw(7) << "-";
                continue;
            }
            // A width holds for one output only, so the last one here is for the coins or the dash
            // written next.
            out << std::setw(5) << percent(c.winRate()) << std::setw(8)
                << std::to_string(c.wins) + "/" + std::to_string(c.attempts) << std::setw(7);
            if (c.winners > 0)
                out << static_cast<int>(c.coinsPerWin() + 0.5f);
            else
                out << "-";
        }
        out << "\n";
    }
    for (size_t s = 0; s < skills.size(); ++s) {
        out << "skill " << skillText(skills[s]) << ": ";
        if (stallAt[s])
            out << "stalls at mission " << stallAt[s];
        else
            out << "no stall";
        out << ", ";
        if (stuckAt[s])
            out << "stuck at mission " << stuckAt[s];
        else
            out << "never stuck";
        // The strict comparison keeps the earliest mission among equals; with no attempts at all
        // no mission is named.
        int most = 0, mostAt = 0;
        for (size_t i = 0; i < cells[s].size(); ++i)
            if (cells[s][i].mostAttempts > most)
                most = cells[s][i].mostAttempts, mostAt = first + static_cast<int>(i);
        out << ", most attempts " << most;
        if (mostAt) out << " (mission " << mostAt << ")";
        out << ", runs " << runsPerSkill[s];
        // A mission number of zero means nothing could be compared, and the dip is then left out.
        if (const auto [dip, at] = largestDip(s); at)
            out << ", largest dip " << dip << " points (mission " << at << ", sampling error "
                << dipError(s, at) << ")";
        if (unreachedLosses[s])
            out << ", " << unreachedLosses[s] << " losses at " << kUnreachedShots
                << "+ shots with under 1 in 10 hitting";
        out << "\n";
    }
}

BalanceSession::BalanceSession(Options options, std::filesystem::path dataFiles,
                               std::filesystem::path program)
    : opt_(std::move(options)), dataFiles_(std::move(dataFiles)), program_(std::move(program)) {}

// Settles the options against the real table before any worker starts, so a wrong range or chart
// path fails at once and not after a long run. A first mission of 0 means no range was given and
// is replaced by the whole table.
bool BalanceSession::check(int missionCount, std::ostream& err) {
    if (opt_.missionFirst == 0) {
        opt_.missionFirst = 1;
        opt_.missionLast = missionCount;
    }
    if (opt_.missionFirst < 1 || opt_.missionLast > missionCount || opt_.missionLast < opt_.missionFirst) {
        err << "quiverclash: --missions " << opt_.missionFirst << "-" << opt_.missionLast
            << " lies outside the missions; the table holds missions 1-" << missionCount << "\n";
        return false;
    }
    if (!opt_.plot.empty()) {
        std::error_code ec;
        // A bare file name has no parent path and is taken as lying in the current folder.
        const std::filesystem::path dir = opt_.plot.parent_path().empty() ? "." : opt_.plot.parent_path();
        if (!std::filesystem::is_directory(dir, ec) || std::filesystem::is_directory(opt_.plot, ec)) {
            err << "quiverclash: --plot '" << opt_.plot.string() << "' cannot be written (no such folder)\n";
            return false;
        }
    }
    return true;
}

// Returns 0 when all workers delivered, 2 for options that do not fit, and 1 for an unreadable
// table, a stop by signal, a failed worker or a chart that could not be written.
int BalanceSession::run(std::ostream& out, std::ostream& err) {
    std::string text, why;
    MissionData table;
    if (!readDataFile(dataFiles_ / "Missions.json", text, &why) || !table.loadFromText(text) ||
        table.missions.empty()) {
        err << "quiverclash: the mission table in '" << dataFiles_.string() << "' cannot be read"
            << (why.empty() ? "" : " (" + why + ")") << "\n";
        return 1;
    }
    if (!check(static_cast<int>(table.missions.size()), err)) return 2;
    const int first = opt_.missionFirst, last = opt_.missionLast;

    // The workers read the same data files as this run.
    setenv("QC_DATA_DIR", dataFiles_.c_str(), 1);
    // The flags stay zero, so SA_RESTART is not set: a signal makes waitpid() return with EINTR
    // instead of waiting on, and the loop below relies on that to stop the workers.
    struct sigaction action {};
    action.sa_handler = onBalanceStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    std::vector<Task> pending;
    for (size_t s = 0; s < opt_.skills.size(); ++s)
        for (int r = 0; r < opt_.runs; ++r) pending.push_back({opt_.skills[s], r, {}, -1, {}});
    // Tasks are taken from the back, so the reversal makes them start in the order of the skill
    // list.
    std::reverse(pending.begin(), pending.end());
    // No more slots than tasks: 8 jobs for 6 tasks give 6.
    const size_t jobs = std::min(static_cast<size_t>(opt_.jobs), pending.size());
    out << "balance missions " << first << "-" << last << " skills";
    for (size_t s = 0; s < opt_.skills.size(); ++s) out << (s ? "," : " ") << skillText(opt_.skills[s]);
    out << " runs " << opt_.runs << " workers " << jobs
        << " (fresh saves, no videos, a loss replayed, at most " << BalanceTable::kMaxAttempts
        << " attempts a mission)\n"
        << std::flush;

    const auto wall0 = std::chrono::steady_clock::now();
    BalanceTable result(first, last, opt_.skills);
    std::vector<Task> running;
    int failed = 0;
    // Each turn fills the free slots and then waits for one worker to end, so at most the allowed
    // number runs at once.
    while ((!pending.empty() || !running.empty())) {
        while (!gBalanceStop && running.size() < jobs && !pending.empty()) {
            Task t = pending.back();
            pending.pop_back();
            std::string error;
            if (!spawnWorker(program_, opt_, first, last, t, error)) {
                err << "quiverclash: skill " << skillText(t.skill) << " run " << t.run + 1 << ": " << error
                    << "\n";
                // A worker that cannot start is counted and its folder removed, and the next task
                // gets the slot.
                ++failed;
                if (!t.folder.empty()) std::filesystem::remove_all(t.folder);
                continue;
            }
            running.push_back(t);
        }
        // After a stop no new worker starts, but those running are still waited for, so that their
        // folders can be removed.
        if (gBalanceStop) pending.clear();
        if (running.empty()) break;
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            if (errno == EINTR) {
                // Stopped by the user: the workers stop too, and their folders go with them.
                for (const Task& t : running) kill(t.pid, SIGTERM);
                continue;
            }
            break;
        }
        auto it = std::find_if(running.begin(), running.end(), [&](const Task& t) { return t.pid == done; });
        // A child that is not in the list is passed over.
        if (it == running.end()) continue;
        Task t = *it;
        running.erase(it);
        BalanceRun r;
        r.skill = t.skill;
        r.run = t.run;
        // Must be read before the folder is removed at the end of this turn.
        std::ifstream in(t.folder / "results.txt");
        const bool clean = in && r.parse(in);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t.started).count();
        const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!gBalanceStop) {
            // All three are required: a normal exit, no line that was not understood and the
            // closing "end". A file cut short would otherwise make missions look unplayed.
            if (exited && clean && r.complete) {
                result.add(r);
                int played = 0;
                for (const auto& a : r.attempts) played = std::max(played, a.mission);
                out << "skill " << skillText(t.skill) << " run " << t.run + 1 << ": " << r.attempts.size()
                    << " attempts, " << r.purchases.size() << " purchases, "
                    << (r.stuckAt ? "stuck at mission " + std::to_string(r.stuckAt)
                                  : "reached mission " + std::to_string(played))
                    << std::fixed << std::setprecision(1) << " (" << seconds << " s)\n"
                    << std::defaultfloat << std::flush;
            } else {
                ++failed;
                err << "quiverclash: the worker for skill " << skillText(t.skill) << " run " << t.run + 1
                    << (exited ? " left no complete results" : " failed") << "; the end of its log:\n"
                    << logTail(t.folder / "log.txt", 12);
            }
        }
        std::error_code ec;
        // The error code form does not throw, so a folder that cannot be removed does not end the
        // whole run.
        std::filesystem::remove_all(t.folder, ec);
    }
    // Results already collected are dropped too, since a table from part of the runs would compare
    // the skills unevenly.
    if (gBalanceStop) {
        err << "quiverclash: the balance run was stopped; nothing written\n";
        return 1;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();

    result.print(out);
    out << std::fixed << std::setprecision(1) << "balance_seconds " << wall << std::defaultfloat << "\n";
    if (!opt_.plot.empty()) {
        std::vector<BalanceSeries> series;
        for (size_t s = 0; s < opt_.skills.size(); ++s) {
            BalanceSeries line{"skill " + skillText(opt_.skills[s]), {}};
            // The -1 for a mission without attempts is what BalancePlot shows as a gap; a 0 would
            // look like a mission always lost.
            for (const BalanceCell& c : result.cells[s])
                line.values.push_back(c.attempts > 0 ? c.winRate() : -1.f);
            series.push_back(std::move(line));
        }
        std::string error;
        std::ostringstream title;
        title << "Win rate per mission, " << opt_.runs << (opt_.runs == 1 ? " run" : " runs")
              << " per skill, no videos";
        if (!BalancePlot::write(opt_.plot, first, series, title.str(), error)) {
            err << "quiverclash: the chart '" << opt_.plot.string() << "' was not written (" << error
                << ")\n";
            return 1;
        }
        out << "plot " << opt_.plot.string() << "\n";
    }
    // Failed workers do not hold back the table made from the others, but the exit code tells of
    // them.
    return failed ? 1 : 0;
}

// The worker's side: plays each mission until it is won or the attempts run out, writing one line
// for each attempt and purchase. Any early return leaves out the closing "end", by which run()
// knows the results are incomplete.
int BalanceSession::work(const Options& opt, eng::Engine& engine, const std::function<bool()>& frame) {
    std::ofstream results(opt.balanceWorker, std::ios::trunc);
    if (!results) {
        QC_LOG_ERROR("Balance: cannot write the results file '{}'", opt.balanceWorker.string());
        return 1;
    }
    const int first = std::max(1, opt.missionFirst);
    const int last = std::max(first, opt.missionLast);
    AutoplaySession session(engine, opt.skill, opt.seed.value_or(1), frame);
    if (!session.begin()) return 1;
    const std::string scene(content::kGamePlayScene);
    MissionData table;
    table.loadFromResources();
    const int missionCount = static_cast<int>(table.missions.size());
    if (first > 1) {
        // A fresh save placed at the first mission asked for.
        DataHolder* h = DataHolder::Instance();
        if (!h) return 1;
        // missionNum counts from zero, so starting at mission 5 stores 4. It has to be saved
        // before the scene is loaded, because the new scene starts from the saved records.
        h->gameData.missionNum = first - 1;
        h->gameData.writePre();
        eng::PlayerPrefs::save();
        if (!engine.loadSceneNow(scene)) return 1;
    }
    for (int mission = first; mission <= last; ++mission) {
        bool won = false;
        for (int attempt = 1; attempt <= BalanceTable::kMaxAttempts && !won; ++attempt) {
            // Taken before each attempt, so the difference written below belongs to that attempt
            // alone.
            const int before = savedCoins();
            MissionResult r;
            if (!session.playMission(r)) {
                QC_LOG_ERROR("Balance: mission {} could not be played", mission);
                return 1;
            }
            // If the save and this loop disagree, results would be filed under the wrong mission,
            // so the worker gives up instead.
            if (r.mission != mission) {
                QC_LOG_ERROR("Balance: mission {} was played where mission {} was due", r.mission, mission);
                return 1;
            }
            // One frame more: a game scene the session had to load again has its match loaded from the
            // saved records only once it has run a frame.
            if (!frame()) return 1;
            // Winning mission 5 leaves a saved missionNum of 5 or more. For the last mission of
            // the table the outcome on screen decides instead.
            DataHolder* saved = DataHolder::Instance();
            if (!saved) return 1;
            // The saved mission is what counts: a hero falling with the last enemy's fall still wins.
            won = mission < missionCount ? saved->gameData.missionNum >= mission : r.won;
            if (won != r.won)
                QC_LOG_WARN("Balance: mission {} ended as a {} on screen and as a {} in the saved records",
                            mission, r.won ? "win" : "loss", won ? "win" : "loss");
            // Earned in the attempt, grants included: the match saves its count at a win and at a defeat.
            results << "attempt " << mission << " " << attempt << " "
                    << (r.finished ? (won ? "win" : "loss") : "unfinished") << " coins "
                    << savedCoins() - before << " shots " << r.shots << " hits " << r.hits << "\n";
            // The player goes home after each attempt and spends what they can; the game scene then starts
            // again from the saved records, as after the home button. Always, bought or not: the next-level
            // button keeps the hero's wounds from the won mission, so going home only after a purchase made
            // a mission's difficulty depend on whether the one before it ended in the shop.
            GameManager* m = session.match();
            DataHolder* h = DataHolder::Instance();
            if (!m || !h) continue;
            // Spending comes after the attempt's line is written, so purchases do not lower the
            // coins it reports; the next attempt then starts from what is left.
            const std::vector<Purchase> bought = CoinSpender::spendAll(*m, *h);
            for (const Purchase& p : bought)
                results << "buy " << mission << " " << p.line(h->heroData) << "\n";
            if (!engine.loadSceneNow(scene)) return 1;
        }
        results.flush();
        // Later missions depend on winning this one, so the run ends here and they stay without
        // attempts.
        if (!won) {
            results << "stuck " << mission << "\n";
            break;
        }
    }
    // Written after a stuck mission as well, since such a run is complete and belongs in the
    // table.
    results << "end\n";
    results.flush();
    // A stream keeps its error state, so a write that failed at any earlier point also ends in
    // exit code 1.
    return results ? 0 : 1;
}

}  // namespace app
