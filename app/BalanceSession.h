#pragma once
// The balance simulator. The run itself (`--balance`) starts one worker process per skill and run,
// a few at a time: the engine hosts one game per process. Each worker plays the missions in order
// with the bot from a fresh save in a private temporary folder (a loss replayed, continue refused, no
// videos), spends its coins between attempts on the cheapest useful upgrade and writes what happened
// to a results file. The run then prints the table of win rates, coins and stalls and draws the chart.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"

namespace eng {
class Engine;
}

namespace app {

// What one worker reported: every attempt in play order, and whether the run got stuck.
struct BalanceRun {
    struct Attempt {
        int mission = 0;
        bool won = false;
        int coins = 0;  // coins earned in the attempt, grants included
        int shots = 0, hits = 0;
    };
    float skill = 0;
    int run = 0;
    std::vector<Attempt> attempts;
    std::vector<std::string> purchases;
    int stuckAt = 0;        // the mission whose attempt cap ended the run, 0 when none did
    bool complete = false;  // the worker reached its end line

    // Reads a results file's lines; unknown or damaged lines are skipped (false when any was).
    bool parse(std::istream& in);
};

// Per skill and mission, summed over the runs.
struct BalanceCell {
    int attempts = 0, wins = 0;
    long coins = 0;   // earned in the mission over all its attempts, summed over the runs that won it
    int winners = 0;  // runs that won the mission
    int mostAttempts = 0;
    float winRate() const {
        return attempts > 0 ? static_cast<float>(wins) / static_cast<float>(attempts) : 0.f;
    }
    float coinsPerWin() const {
        return winners > 0 ? static_cast<float>(coins) / static_cast<float>(winners) : 0.f;
    }
};

struct BalanceTable {
    // A run stalls at the first mission needing more than this many attempts.
    static constexpr int kStallAttempts = 3;
    // The bot gives a mission this many attempts; the run ends there ("stuck") when all are lost.
    static constexpr int kMaxAttempts = 8;

    int first = 1, last = 1;
    std::vector<float> skills;
    std::vector<std::vector<BalanceCell>> cells;  // [skill][mission - first]
    std::vector<int> stallAt;                     // per skill: the earliest stall of any run, 0 for none
    std::vector<int> stuckAt;                     // per skill: the earliest stuck mission, 0 for none
    std::vector<int> runsPerSkill;
    // Per skill: losses where the bot shot on and on and almost never reached the enemy, the mark of a
    // round its arrows cannot reach from where the hero stands rather than of a hard one.
    std::vector<int> unreachedLosses;
    static constexpr int kUnreachedShots = 40;  // and fewer than one hit in ten

    BalanceTable(int firstMission, int lastMission, std::vector<float> skillList);
    void add(const BalanceRun& run);
    // How far, in percentage points, one mission's win rate lies below the mean of its neighbours' at
    // its worst, and that mission (0 when fewer than two missions were played).
    std::pair<int, int> largestDip(size_t skill) const;
    // One standard error, in points, of the dip computed at `mission`: the binomial sampling error of
    // its win rate and its neighbours' over their attempts, so a dip can be told from the noise.
    int dipError(size_t skill, int mission) const;
    // The table as printed: a header, a row per mission, the stalls per skill.
    void print(std::ostream& out) const;
};

class BalanceSession {
  public:
    // `dataFiles` is the folder of the game's data files (the workers read the same), `program` this
    // program's file.
    BalanceSession(Options options, std::filesystem::path dataFiles, std::filesystem::path program);

    // Status 0 when every worker finished, 1 when one failed, 2 on bad options (nothing written).
    int run(std::ostream& out, std::ostream& err);

    // A worker's missions inside a running engine (the program was started with --balance-worker).
    static int work(const Options& options, eng::Engine& engine, const std::function<bool()>& frame);

  private:
    bool check(int missionCount, std::ostream& err);
    Options opt_;
    std::filesystem::path dataFiles_;
    std::filesystem::path program_;
};

}  // namespace app
