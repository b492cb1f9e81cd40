#pragma once
// Checks the shipped data files for what the game's code relies on, and works out the figures a
// designer tunes by: how many hits the first fights take and how soon the first purchases come.
#include <filesystem>
#include <string>
#include <vector>

#include "content/ContentData.h"

struct EnemyFightFigure {
    int round = 0;
    std::string name;
    bool boss = false;
    int hp = 0;         // boss rounds double the template's hit points
    int bodyShots = 0;  // body shots of a level-0 first hero with bow 0 to kill it; 0 when it cannot be hurt
    int headShots = 0;
    int heroSurvives = -1;  // its body hits a level-0 first hero with bow 0 survives; -1 when they do no harm
};

struct ContentFigures {
    bool computed = false;  // false while a number they depend on is missing or out of bounds
    std::vector<EnemyFightFigure> firstMission;  // every round of mission 1, the boss last
    EnemyFightFigure firstBoss;
    int startingCoins = 0;
    // A won first mission: the next-level grant plus the average coins its kills drop.
    float coinsPerMatch = 0.f;
    int nextBowId = -1;  // the cheapest bow not owned at the start
    int nextBowPrice = 0;
    int matchesForNextBow = 0;
    int nextHeroLevelPrice = 0;
    int matchesForNextHeroLevel = 0;
};

struct ContentValidation {
    std::string summary;  // one line
    std::vector<std::string> failures;
    ContentFigures figures;

    bool ok() const { return failures.empty(); }
    // The summary, the failures and the figures, one item a line.
    std::string report() const;
};

// The data files' texts in the order of contentDataFiles(), as readContentData gives them; the
// localisation table is checked when it was read.
ContentValidation validateContent(const std::vector<ContentDataText>& texts);
// The localisation table is checked when the folder holds Localization.csv.
ContentValidation validateContent(const std::filesystem::path& dataDir);
// The folder the game reads its data from.
ContentValidation validateContent();
