#include "content/ContentValidator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <sstream>

#include "content/ContentData.h"
#include "game/data/AchievementData.h"
#include "game/data/ArcheryData.h"
#include "game/data/DailyGiftData.h"
#include "game/data/EnemyRoster.h"
#include "game/data/GameData.h"
#include "game/data/HeroData.h"
#include "game/data/MissionData.h"
#include "game/framework/Localization.h"

namespace {

// What the code reads without checking.
constexpr int kLevelsPerHero = 10;
constexpr int kAchievementCount = 4;
constexpr int kCalendarDays = 7;
constexpr int kMinRounds = 3;
constexpr int kMaxRounds = 6;
constexpr int kMaxBowLevel = 5;
constexpr const char* kFirstHero = "talvek";  // the hero screen and the hero's looks test this name
constexpr const char* kSecondHero = "morrik";
// Economy of a won match: the next-level button's grant, and 2 to 7 coins per kill.
constexpr int kNextLevelGrant = 100;
constexpr float kAverageCoinsPerKill = 4.5f;
constexpr float kFireFactor = 1.2f;

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string str(auto value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

class Validator {
  public:
    explicit Validator(const std::filesystem::path& dir) : dir_(dir) {}

    ContentValidation run() {
        // Every file is read, so one broken file does not hide the faults of the others.
        bool recordsRead = readInit("HeroData", heroes_);
        recordsRead = readInit("GameData", game_) && recordsRead;
        recordsRead = readInit("ArcheryData", bows_) && recordsRead;
        recordsRead = readInit("AchievementData", achievements_) && recordsRead;
        recordsRead = readInit("DailyGiftData", calendar_) && recordsRead;
        const bool missionsRead = readTable("Missions.json", missions_);
        const bool enemiesRead = readTable("Enemies.json", enemies_);
        if (recordsRead) {
            checkHeroes();
            checkBows();
            checkAchievements();
            checkCalendar();
        }
        if (enemiesRead) checkEnemies(recordsRead);
        if (missionsRead) checkMissions(enemiesRead);
        checkLocalisation();
        if (recordsRead && missionsRead && enemiesRead) computeFigures();

        result_.summary = summary();
        return std::move(result_);
    }

  private:
    void fail(std::string message) { result_.failures.push_back(std::move(message)); }

    template <class Record>
    bool readInit(const std::string& name, Record& record) {
        const std::filesystem::path file = std::filesystem::path("init") / (name + ".json");
        std::string text;
        if (!readDataFile(dir_ / file, text)) {
            fail(file.generic_string() + ": missing or unreadable");
            return false;
        }
        std::string error;
        if (!record.overwriteFromText(text, &error)) {
            fail(file.generic_string() + ": not a record text (" + error + ")");
            return false;
        }
        // Seeding stores the text under the record's key and then loads it; a text under another key
        // would leave the record's own key empty.
        if (record.namePre != name)
            fail(file.generic_string() + ": namePre is \"" + record.namePre + "\", expected \"" + name +
                 "\"");
        // The text is stored as it is; written back it must come out the same, or a field is missing,
        // misnamed or out of order.
        if (record.toText() != text) fail(file.generic_string() + ": not in the stored form of the record");
        return true;
    }

    template <class Table>
    bool readTable(const char* file, Table& table) {
        std::string text;
        if (!readDataFile(dir_ / file, text)) {
            fail(std::string(file) + ": missing or unreadable");
            return false;
        }
        std::string error;
        if (!eng::json::overwriteFromJson(table, text, &error)) {
            fail(std::string(file) + ": not valid JSON (" + error + ")");
            return false;
        }
        return true;
    }

    void checkHeroes() {
        const auto& heroes = heroes_.heroPoints;
        if (heroes.size() < 2) {
            fail("heroes: " + str(heroes.size()) + " in the roster, the hero screen needs 2");
            return;
        }
        if (lower(heroes[0].nameHero) != kFirstHero)
            fail("heroes: hero 0 must be \"" + std::string(kFirstHero) + "\"");
        if (lower(heroes[1].nameHero) != kSecondHero)
            fail("heroes: hero 1 must be \"" + std::string(kSecondHero) + "\"");
        std::set<std::string> names;
        for (size_t i = 0; i < heroes.size(); ++i) {
            const HeroPoints& hero = heroes[i];
            const std::string label = "hero " + str(i) + " (" + hero.nameHero + ")";
            if (!names.insert(lower(hero.nameHero)).second) fail(label + ": name used twice");
            if (static_cast<int>(hero.points.size()) != kLevelsPerHero) {
                fail(label + ": " + str(hero.points.size()) + " levels, expected " + str(kLevelsPerHero));
                continue;
            }
            if (hero.level < 0 || hero.level >= kLevelsPerHero)
                fail(label + ": level " + str(hero.level) + " out of range");
            for (int l = 0; l < kLevelsPerHero; ++l) {
                const HeroPoint& p = hero.points[static_cast<size_t>(l)];
                if (p.hp <= 0 || p.dame <= 0 || p.defense < 0)
                    fail(label + ": level " + str(l) + " has no fighting stats");
                if (l > 0 && p.coinUpgrade <= 0) fail(label + ": level " + str(l) + " has no upgrade price");
            }
        }
        if (lower(game_.heroEquiped) != lower(heroes[0].nameHero))
            fail("GameData: heroEquiped \"" + game_.heroEquiped +
                 "\" is not hero 0, the one owned from the start");
    }

    void checkBows() {
        const auto& bows = bows_.listArchery;
        if (bows.empty()) {
            fail("bows: the roster is empty");
            return;
        }
        for (size_t i = 0; i < bows.size(); ++i) {
            const ArcheryD& bow = bows[i];
            const std::string label = "bow " + str(i);
            if (bow.id != static_cast<int>(i))
                fail(label + ": id " + str(bow.id) + " differs from its position");
            if (bow.level < 0 || bow.level > kMaxBowLevel)
                fail(label + ": level " + str(bow.level) + " out of range");
            if (!bow.bought && bow.prince <= 0) fail(label + ": not owned and has no price");
            if (!bow.bought && bow.numWatchVideoToGetFree < 1)
                fail(label + ": not owned and has no video goal");
            if (bow.dame < 0 || bow.defense < 0 || bow.hp < 0) fail(label + ": negative bonus");
        }
        if (!bows[0].bought) fail("bow 0: must be owned from the start");
        if (!bows_.hasArchery(game_.ArcheryId) || !bows[static_cast<size_t>(game_.ArcheryId)].bought)
            fail("GameData: ArcheryId " + str(game_.ArcheryId) + " is not an owned bow");
    }

    void checkAchievements() {
        const auto& list = achievements_.achievements;
        if (static_cast<int>(list.size()) != kAchievementCount) {
            fail("achievements: " + str(list.size()) + " entries, expected " + str(kAchievementCount));
            return;
        }
        for (int i = 0; i < kAchievementCount; ++i) {
            const Achievement& a = list[static_cast<size_t>(i)];
            const std::string label = "achievement " + str(i);
            if (static_cast<int>(a.target) != i)
                fail(label + ": target " + str(static_cast<int>(a.target)) + ", expected " + str(i));
            if (a.achievementInfos.empty()) fail(label + ": no steps");
            int previous = 0;
            for (size_t s = 0; s < a.achievementInfos.size(); ++s) {
                const AchievementInfo& step = a.achievementInfos[s];
                if (step.valueTargets <= previous)
                    fail(label + ": step " + str(s) + " target " + str(step.valueTargets) + " does not rise");
                previous = step.valueTargets;
                // Only coin gifts are paid out.
                if (step.giftAchis != GiftAchi::Coin || step.giftValue <= 0)
                    fail(label + ": step " + str(s) + " pays no coins");
            }
        }
    }

    void checkCalendar() {
        if (static_cast<int>(calendar_.giftDays.size()) != kCalendarDays)
            fail("calendar: " + str(calendar_.giftDays.size()) + " days, expected " + str(kCalendarDays));
    }

    void checkEnemies(bool bowsKnown) {
        std::set<std::string> names;
        for (const EnemyStats& e : enemies_.enemies) {
            const std::string label = "enemy " + e.name;
            if (e.name.empty()) fail("enemies: an entry has no name");
            if (!names.insert(e.name).second) fail(label + ": listed twice");
            if (!EnemyRoster::isVariant(e.variant)) fail(label + ": unknown variant \"" + e.variant + "\"");
            if (e.HP_before <= 0 || e.dame <= 0 || e.defense < 0) fail(label + ": no fighting stats");
            if (bowsKnown && !bows_.hasArchery(e.idArchery))
                fail(label + ": bow " + str(e.idArchery) + " is not in the bow list");
            if (!(e.betweenTurnAtackMin > 0.f && e.betweenTurnAtackMin <= e.betweenTurnAtackMax))
                fail(label + ": attack pause bounds out of order");
            if (e.rateHit < -1 || e.rateHit > 100)
                fail(label + ": rateHit " + str(e.rateHit) + " is not a percentage");
        }
    }

    void checkMissions(bool enemiesKnown) {
        if (missions_.missions.empty()) fail("missions: the table is empty");
        for (size_t m = 0; m < missions_.missions.size(); ++m) {
            const auto& rounds = missions_.missions[m].enemyInfos;
            const std::string label = "mission " + str(m + 1);
            const int n = static_cast<int>(rounds.size());
            if (n < kMinRounds || n > kMaxRounds) fail(label + ": " + str(n) + " rounds, expected 3 to 6");
            for (size_t r = 0; r < rounds.size(); ++r) {
                const EnemyInfo& info = rounds[r];
                const int obstacle = static_cast<int>(info.obstacles);
                if (obstacle < 0 || obstacle > static_cast<int>(Obstacles::rope))
                    fail(label + " round " + str(r + 1) + ": unknown obstacle " + str(obstacle));
                if (enemiesKnown && !enemies_.find(info._name))
                    fail(label + " round " + str(r + 1) + ": enemy \"" + info._name +
                         "\" is not in the roster");
            }
        }
    }

    // Read the way the game reads it, line by line.
    void checkLocalisation() {
        const std::filesystem::path file = dir_ / "Localization.csv";
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) return;
        std::string text;
        if (!readDataFile(file, text)) {
            fail("Localization.csv: unreadable");
            return;
        }
        localisationRows_ = 0;
        const std::vector<std::string_view> lines = Localization::SplitLines(text);
        if (lines.empty()) {
            fail("Localization.csv: no header row");
            return;
        }
        std::vector<std::string_view> fields;
        Localization::SplitFields(lines[0], fields);
        const size_t columns = fields.size();
        std::set<std::string> keys;
        for (size_t i = 1; i < lines.size(); ++i) {
            Localization::SplitFields(lines[i], fields);
            ++localisationRows_;
            const std::string key = Localization::CleanField(fields[0]);
            const std::string label = "Localization.csv row " + str(i + 1) + " (" + key + ")";
            if (fields.size() != columns)
                fail(label + ": " + str(fields.size()) + " fields, the header has " + str(columns));
            if (!keys.insert(key).second) fail(label + ": key repeated");
        }
    }

    const ArcheryD* bow(int id) const {
        return bows_.hasArchery(id) ? &bows_.listArchery[static_cast<size_t>(id)] : nullptr;
    }

    void computeFigures() {
        ContentFigures& f = result_.figures;
        f.startingCoins = game_.coin;
        if (heroes_.heroPoints.empty() || heroes_.heroPoints[0].points.empty() || bows_.listArchery.empty() ||
            missions_.missions.empty())
            return;
        const HeroPoints& hero = heroes_.heroPoints[0];
        const HeroPoint& stats = hero.points[0];
        const ArcheryD& heroBow = bows_.listArchery[0];
        // The arrow's damage and the defences of the fighter base, zone factors head 2 and body 1.
        const int heroArrow = stats.dame + heroBow.dame + 2 * heroBow.level;
        const int heroDefence = stats.defense + heroBow.defense + heroBow.level;

        const auto& rounds = missions_.missions[0].enemyInfos;
        for (size_t r = 0; r < rounds.size(); ++r) {
            const EnemyStats* e = enemies_.find(rounds[r]._name);
            const ArcheryD* enemyBow = e ? bow(e->idArchery) : nullptr;
            if (!e || !enemyBow) continue;
            EnemyFightFigure fig;
            fig.round = static_cast<int>(r) + 1;
            fig.name = e->name;
            fig.boss = r + 1 == rounds.size();
            fig.hp = e->HP_before * (fig.boss ? 2 : 1);
            const int enemyDefence = e->defense + enemyBow->defense + enemyBow->level;
            const int body = heroArrow - enemyDefence;
            const int head = 2 * heroArrow - enemyDefence;
            fig.bodyShots = body > 0 ? (fig.hp + body - 1) / body : 0;
            fig.headShots = head > 0 ? (fig.hp + head - 1) / head : 0;
            const bool burning = e->variant == "Glacor1" || e->addFireArrowSkill;
            const int enemyDame =
                burning ? static_cast<int>(static_cast<float>(e->dame) * kFireFactor) : e->dame;
            const int loss = enemyDame + enemyBow->dame + 2 * enemyBow->level - heroDefence;
            fig.heroSurvives = loss > 0 ? (stats.hp + loss - 1) / loss - 1 : -1;
            if (body <= 0)
                fail("mission 1 round " + str(fig.round) + ": a new hero's body shots cannot hurt " +
                     e->name);
            f.firstMission.push_back(fig);
        }
        if (!f.firstMission.empty() && f.firstMission.back().boss) f.firstBoss = f.firstMission.back();

        f.coinsPerMatch =
            static_cast<float>(kNextLevelGrant) + kAverageCoinsPerKill * static_cast<float>(rounds.size());
        const auto matchesFor = [&f](int price) {
            const int missing = std::max(0, price - f.startingCoins);
            return static_cast<int>(std::ceil(static_cast<float>(missing) / f.coinsPerMatch));
        };
        for (const ArcheryD& b : bows_.listArchery)
            if (!b.bought && (f.nextBowId < 0 || b.prince < f.nextBowPrice)) {
                f.nextBowId = b.id;
                f.nextBowPrice = b.prince;
            }
        if (f.nextBowId >= 0) f.matchesForNextBow = matchesFor(f.nextBowPrice);
        if (hero.level + 1 < static_cast<int>(hero.points.size())) {
            f.nextHeroLevelPrice = hero.points[static_cast<size_t>(hero.level + 1)].coinUpgrade;
            f.matchesForNextHeroLevel = matchesFor(f.nextHeroLevelPrice);
        }
    }

    std::string summary() const {
        std::ostringstream out;
        out << (result_.ok() ? "content OK: "
                             : "content FAILED (" + str(result_.failures.size()) + " problems): ")
            << heroes_.heroPoints.size() << " heroes, " << bows_.listArchery.size() << " bows, "
            << achievements_.achievements.size() << " achievements, " << calendar_.giftDays.size()
            << " calendar days, " << missions_.missions.size() << " missions, " << enemies_.enemies.size()
            << " enemies, ";
        if (localisationRows_ >= 0)
            out << localisationRows_ << " localisation rows";
        else
            out << "no localisation table";
        return out.str();
    }

    std::filesystem::path dir_;
    HeroData heroes_;
    GameData game_;
    ArcheryData bows_;
    AchievementData achievements_;
    DailyGiftData calendar_;
    MissionData missions_;
    EnemyRoster enemies_;
    int localisationRows_ = -1;
    ContentValidation result_;
};

}  // namespace

std::string ContentValidation::report() const {
    std::ostringstream out;
    out << summary << '\n';
    for (const std::string& failure : failures) out << "  FAIL " << failure << '\n';
    const ContentFigures& f = figures;
    out << "figures for a new player (first hero at level 0, bow 0):\n";
    for (const EnemyFightFigure& e : f.firstMission)
        out << "  mission 1 round " << e.round << ' ' << e.name << (e.boss ? " (boss)" : "") << ": " << e.hp
            << " HP, " << e.bodyShots << " body shots or " << e.headShots << " head shots; the hero survives "
            << (e.heroSurvives < 0 ? std::string("any number of") : str(e.heroSurvives))
            << " of its body hits\n";
    if (!f.firstBoss.name.empty())
        out << "  first boss " << f.firstBoss.name << ": " << f.firstBoss.bodyShots << " body shots\n";
    out << "  coins: " << f.startingCoins << " at the start, " << f.coinsPerMatch << " per won match\n";
    if (f.nextBowId >= 0)
        out << "  next bow " << f.nextBowId << " (" << f.nextBowPrice << " coins): " << f.matchesForNextBow
            << " matches\n";
    out << "  next hero level (" << f.nextHeroLevelPrice << " coins): " << f.matchesForNextHeroLevel
        << " matches\n";
    return out.str();
}

ContentValidation validateContent(const std::filesystem::path& dataDir) {
    return Validator(dataDir).run();
}

ContentValidation validateContent() {
    return validateContent(contentDataDir());
}
