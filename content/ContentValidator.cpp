/*
 * Checks the shipped data files against what the game's code takes for granted, and works out
 * balance figures for a new player. A Validator loads each text into its record, comparing the two
 * on the way, and then checks the loaded records against one another; the later checks are told
 * which files were read, so that one unread file is not reported again as many broken references.
 * Faults collect as messages in result_, while numbersAccepted_ tells whether the numbers are fit
 * for arithmetic. The validateContent() overloads end in the one that takes texts, and report()
 * turns the result into text.
 */
#include "content/ContentValidator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string_view>
#include <type_traits>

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
// Both the length of the list and the range of its targets: entry i must carry target i.
constexpr int kAchievementCount = 4;
constexpr int kCalendarDays = 7;
// The failure message in checkMissions() spells out "3 to 6", so it has to change together with
// these two bounds.
constexpr int kMinRounds = 3;
constexpr int kMaxRounds = 6;
// The highest level allowed, unlike kLevelsPerHero, which is a count: hero levels end at 9, bow
// levels at 5.
constexpr int kMaxBowLevel = 5;
// Both names must be written in lower case here, because they are compared with names already
// passed through lower().
constexpr const char* kFirstHero = "talvek";  // the hero screen and the hero's looks test this name
constexpr const char* kSecondHero = "morrik";
// Economy of a won match: the next-level button's grant, and 2 to 7 coins per kill.
constexpr int kNextLevelGrant = 100;
// The middle of 2 to 7.
constexpr float kAverageCoinsPerKill = 4.5f;
constexpr float kFireFactor = 1.2f;
// Far above any tuned value, and small enough that the figures' sums and products stay exact.
constexpr long long kMaxStat = 1'000'000;       // hit points, damage, defence
// One balance and one price at this limit still add up to 2,000,000,000, within a 32-bit int;
// three such numbers would not fit.
constexpr long long kMaxCoins = 1'000'000'000;  // balances and prices

using Json = nlohmann::ordered_json;

// Works byte by byte. The unsigned char parameter matters: std::tolower is undefined for the
// negative values a plain char can hold.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string str(auto value) {
    // Member paths and labels are built for every entry checked; a stream per number is costly.
    if constexpr (std::is_integral_v<decltype(value)>) {
        return std::to_string(value);
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

std::string element(std::string_view member, size_t index) {
    return std::string(member) + "[" + str(index) + "]";
}

// Offset of the first byte that does not belong to well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF), or npos.
size_t firstInvalidUtf8(std::string_view text) {
    // `i` stands at the start of a character each time round, and everything before it is
    // well-formed.
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Lead bytes that fall through to the last branch are stray continuation bytes (80 to BF),
        // C0 and C1, which could only begin overlong forms, and F5 upwards, which would pass
        // U+10FFFF.
        size_t length = 0;
        std::uint32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return i;
        }
        // A character cut off by the end of the text is reported at its lead byte; the test also
        // keeps the loop below from reading past the end.
        if (text.size() - i < length) return i;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return i;
            // Each continuation byte adds six bits. For E4 BD A0 the code goes from 4 to 0x13D and
            // then to 0x4F60.
            code = (code << 6) | (next & 0x3Fu);
        }
        // The lead byte alone cannot rule these out: E0 80 80 gives 0, an overlong form, and ED A0
        // 80 gives 0xD800, a surrogate. Two-byte forms need no test, since C2 already starts at
        // 0x80.
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return std::string_view::npos;
}

// Lines count from 1, and a newline belongs to the line it ends. `offset` must not lie past the
// end of the text.
size_t lineAt(std::string_view text, size_t offset) {
    return 1 + static_cast<size_t>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// A member as the loader took it: integers exactly, floats to the precision a float keeps.
bool sameValue(const Json& written, const Json& read) {
    // One float among the two is enough for the tolerant comparison, so 5 and 5.0 agree. The
    // tolerance is 1e-6 up to a magnitude of 1 and grows with the value beyond it: 0.1 kept as a
    // float is off by about 1.5e-9 and passes. Two integers must match exactly.
    if (written.is_number() && read.is_number() && (written.is_number_float() || read.is_number_float())) {
        const double a = written.get<double>();
        const double b = read.get<double>();
        return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
    }
    return written == read;
}

// A member's place in a file, formatted only for a failure: "a.b[2].c".
struct MemberPath {
    // Points at the link held in the caller's stack frame, so a path is valid only while the walk
    // that built it is still running.
    const MemberPath* parent = nullptr;
    std::string_view name;  // empty for an array element
    size_t index = 0;
};

// Recurses up to the root, whose null path gives an empty text, and adds its own part on the way
// back: heroPoints, then element 2, then hp becomes "heroPoints[2].hp".
std::string describe(const MemberPath* path) {
    if (!path) return {};
    std::string text = describe(path->parent);
    if (path->name.empty()) return element(text, path->index);
    return text.empty() ? std::string(path->name) : text + "." + std::string(path->name);
}

// A visitor that accepts a field of any type and does nothing; it exists only for the HasFields
// test below.
struct FieldProbe {
    template <class F>
    void operator()(const char*, const F&) const {}
};

// Holds for types whose const visitFields() takes such a visitor. The call is only checked for
// compiling, not run; checkTakenAsWritten() uses the answer to choose between descending into a
// record and comparing a value.
template <class T>
concept HasFields = requires(const T& record, FieldProbe probe) {
    record.visitFields(probe);
};

// Lets checkTakenAsWritten() tell a list from a single value, whatever the element type and
// allocator.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Serves for one run: run() moves the result out at its end, and the failures and flags are not
// reset. It keeps a reference to the texts, so the caller's list must outlive it.
class Validator {
  public:
    explicit Validator(const std::vector<ContentDataText>& texts) : texts_(texts) {}

    ContentValidation run() {
        // Every file is read, so one broken file does not hide the faults of the others.
        bool recordsRead = readInit("HeroData", heroes_);
        // The read stands left of `&&`, since the other way round a failed file would
        // short-circuit the reads after it.
        recordsRead = readInit("GameData", game_) && recordsRead;
        recordsRead = readInit("ArcheryData", bows_) && recordsRead;
        recordsRead = readInit("AchievementData", achievements_) && recordsRead;
        recordsRead = readInit("DailyGiftData", calendar_) && recordsRead;
        const bool missionsRead = readTable("Missions.json", missions_);
        const bool enemiesRead = readTable("Enemies.json", enemies_);
        // These checks look across records, such as the equipped hero in the hero list and the
        // equipped bow in the bow list, so one unread record holds back all four.
        if (recordsRead) {
            checkHeroes();
            checkBows();
            checkAchievements();
            checkCalendar();
        }
        // `recordsRead` tells whether the bow list can be trusted to be complete; without it every
        // enemy's bow would be reported as unknown.
        if (enemiesRead) checkEnemies(recordsRead);
        if (missionsRead) checkMissions(enemiesRead);
        if (recordsRead) checkStart(missionsRead);
        checkLocalisation();
        // Figures only from numbers that passed, so none can index past a table or overflow.
        if (recordsRead && missionsRead && enemiesRead && numbersAccepted_) computeFigures();

        // Comes last because it counts the failures, and computeFigures() can still add some.
        result_.summary = summary();
        return std::move(result_);
    }

  private:
    void fail(std::string message) { result_.failures.push_back(std::move(message)); }

    // A number the game indexes or adds with, or the figures are worked out from; out of bounds it is
    // reported with its file and member, and no figure is computed.
    // The member is given in parts, joined only for a failure: most numbers pass.
    bool inBounds(std::initializer_list<std::string_view> member, long long value, long long low,
                  long long high, const std::string& about = {}) {
        // Both bounds are allowed values. The parts may be views of the caller's temporaries, so
        // they are joined here and not kept. A hero level of 12 reads "init/HeroData.json:
        // heroPoints[0].level 12 is out of range 0 to 9 (hero ...)".
        if (value >= low && value <= high) return true;
        std::string name;
        for (std::string_view part : member) name += part;
        fail(name + " " + str(value) + " is out of range " + str(low) + " to " + str(high) +
             (about.empty() ? "" : " (" + about + ")"));
        // Nothing sets this back to true, so a single bad number in any file holds back all the
        // figures.
        numbersAccepted_ = false;
        return false;
    }

    // The text of a data file, or null with the reason reported.
    const std::string* fileText(const std::filesystem::path& file) {
        // The texts carry no names of their own, so the file is looked up in contentDataFiles()
        // and its index used for the text. A list that is too short counts as a missing file.
        const std::vector<ContentDataFile>& files = contentDataFiles();
        for (size_t i = 0; i < files.size(); ++i) {
            if (files[i].file != file) continue;
            if (i >= texts_.size()) break;
            if (texts_[i].read) return &texts_[i].text;
            // Holds the reason for the latest null result only, so callers use it before asking
            // for another file.
            whyUnread_ = texts_[i].why;
            return nullptr;
        }
        whyUnread_ = "missing";
        return nullptr;
    }

    // The loader keeps a field's value when the file's member does not fit it (a number beyond an int,
    // a text for a number), so such a member would pass unseen; each is reported by its path. Each
    // member is compared with its field as the field's text would read back, walking the record and
    // the file together, so neither the record's text nor a tree of it is made.
    template <class Field>
    void checkTakenAsWritten(const std::string& file, const MemberPath* path, const Json& written,
                             const Field& field) {
        if constexpr (HasFields<Field>) {
            if (written.is_object()) {
                // Goes through the members the file has, so a field absent from the file is not
                // looked at here. A key that matches no field passes too; for the init records the
                // stored-form comparison in readInit() covers both.
                for (auto it = written.begin(); it != written.end(); ++it) {
                    bool seen = false;
                    field.visitFields([&](const char* name, const auto& member) {
                        if (seen || it.key() != name) return;
                        seen = true;
                        const MemberPath next{path, it.key(), 0};
                        checkTakenAsWritten(file, &next, it.value(), member);
                    });
                }
                return;
            }
        } else if constexpr (IsVector<Field>::value) {
            if (written.is_array()) {
                // Stops at the shorter of the two lists, so neither is indexed past its end.
                for (size_t i = 0; i < std::min(written.size(), field.size()); ++i) {
                    const MemberPath next{path, {}, i};
                    // The cast hands on the element type itself even where indexing yields a proxy
                    // object, as std::vector<bool> does.
                    checkTakenAsWritten(file, &next, written[i],
                                        static_cast<const typename Field::value_type&>(field[i]));
                }
                return;
            }
        } else if constexpr (std::is_same_v<Field, std::string>) {
            // Equal texts leave here without a JSON value being built for the comparison.
            if (written.is_string() && written.get_ref<const std::string&>() == field) return;
        }
        // Reached by plain values, by texts that differ, and by members of the wrong shape, such
        // as a number where the record has a list; each is compared with the JSON form of what the
        // field now holds.
        const Json read = eng::json::toDocument(field);
        if (sameValue(written, read)) return;
        fail(file + ": " + describe(path) + " is " + written.dump() + " in the file but reads as " +
             read.dump() + " (out of range or of the wrong type)");
        // Cleared for texts as well as numbers: the record no longer holds what the file says, so
        // figures from it would describe other content.
        numbersAccepted_ = false;
    }

    template <class Record>
    bool readInit(const std::string& name, Record& record) {
        // Has to equal the path listed in contentDataFiles(), since fileText() finds the text by
        // it.
        const std::filesystem::path file = std::filesystem::path("init") / (name + ".json");
        const std::string* text = fileText(file);
        if (!text) {
            fail(file.generic_string() + ": " + whyUnread_);
            return false;
        }
        // Parsed once: the record loads from the same document its members are compared with.
        Json written;
        std::string error;
        if (!eng::json::parseObject(*text, written, &error)) {
            fail(file.generic_string() + ": not a record text (" + error + ")");
            return false;
        }
        eng::json::overwriteFromDocument(record, written);
        // The null path stands for the root, so reported members start at the record's own fields.
        checkTakenAsWritten(file.generic_string(), nullptr, written, record);
        // Seeding stores the text under the record's key and then loads it; a text under another key
        // would leave the record's own key empty.
        if (record.namePre != name)
            fail(file.generic_string() + ": namePre is \"" + record.namePre + "\", expected \"" + name +
                 "\"");
        // The text is stored as it is; written back it must come out the same, or a field is missing,
        // misnamed or out of order.
        if (record.toText() != *text) fail(file.generic_string() + ": not in the stored form of the record");
        // A wrong namePre or a text not in stored form still leaves a loaded record, so the result
        // is true and the later checks run on it.
        return true;
    }

    // Loads like readInit(), but without the tests on the key and the stored form, so spacing and
    // member order are free in a table. `file` serves both as the path to look up and as the label
    // in messages.
    template <class Table>
    bool readTable(const char* file, Table& table) {
        const std::string* text = fileText(file);
        if (!text) {
            fail(std::string(file) + ": " + whyUnread_);
            return false;
        }
        Json written;
        std::string error;
        if (!eng::json::parseObject(*text, written, &error)) {
            fail(std::string(file) + ": not valid JSON (" + error + ")");
            return false;
        }
        eng::json::overwriteFromDocument(table, written);
        checkTakenAsWritten(file, nullptr, written, table);
        return true;
    }

    void checkHeroes() {
        const auto& heroes = heroes_.heroPoints;
        // Every hero's numbers first: the figures and the hero screen index by level.
        for (size_t i = 0; i < heroes.size(); ++i) {
            const HeroPoints& hero = heroes[i];
            constexpr std::string_view file = "init/HeroData.json: heroPoints[";
            const std::string index = str(i);
            const std::string about = "hero " + hero.nameHero;
            // The level is an index into the hero's points, hence one less than the number of
            // levels.
            inBounds({file, index, "].level"}, hero.level, 0, kLevelsPerHero - 1, about);
            inBounds({file, index, "].valueHero"}, hero.valueHero, 0, kMaxCoins, about);
            for (size_t l = 0; l < hero.points.size(); ++l) {
                const HeroPoint& p = hero.points[l];
                const std::string level = str(l);
                // Health and damage start at 1 while defence may be 0.
                inBounds({file, index, "].points[", level, "].hp"}, p.hp, 1, kMaxStat);
                inBounds({file, index, "].points[", level, "].dame"}, p.dame, 1, kMaxStat);
                inBounds({file, index, "].points[", level, "].defense"}, p.defense, 0, kMaxStat);
                // The price stands in the entry of the level being bought, as computeFigures()
                // reads it, so only entry 0 may cost nothing.
                inBounds({file, index, "].points[", level, "].coinUpgrade"}, p.coinUpgrade, l > 0 ? 1 : 0,
                         kMaxCoins);
            }
        }
        // Everything below indexes heroes 0 and 1, so a shorter roster ends the check here, after
        // its numbers were tested.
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
            // Names are compared in lower case, so two that differ only in capitals count as the
            // same.
            if (!names.insert(lower(hero.nameHero)).second) fail(label + ": name used twice");
            if (static_cast<int>(hero.points.size()) != kLevelsPerHero) {
                fail(label + ": " + str(hero.points.size()) + " levels, expected " + str(kLevelsPerHero));
                // The level was only tested against the fixed count, so with a list of another
                // length it could index past the end; the figures are held back.
                numbersAccepted_ = false;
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
            // Bows are fetched with the id as the index, as bow() does, so the two must agree.
            if (bow.id != static_cast<int>(i))
                fail(label + ": id " + str(bow.id) + " differs from its position");
            constexpr std::string_view file = "init/ArcheryData.json: listArchery[";
            const std::string index = str(i);
            inBounds({file, index, "].level"}, bow.level, 0, kMaxBowLevel);
            // Tested apart from the range below, which lets a price of 0 through because an owned
            // bow needs none.
            if (!bow.bought && bow.prince <= 0) fail(label + ": not owned and has no price");
            inBounds({file, index, "].prince"}, bow.prince, 0, kMaxCoins);
            if (!bow.bought && bow.numWatchVideoToGetFree < 1)
                fail(label + ": not owned and has no video goal");
            inBounds({file, index, "].dame"}, bow.dame, 0, kMaxStat);
            inBounds({file, index, "].defense"}, bow.defense, 0, kMaxStat);
            inBounds({file, index, "].hp"}, bow.hp, 0, kMaxStat);
        }
        if (!bows[0].bought) fail("bow 0: must be owned from the start");
        // hasArchery() comes first so that the id is used as an index only when the list has it.
        if (!bows_.hasArchery(game_.ArcheryId) || !bows[static_cast<size_t>(game_.ArcheryId)].bought)
            fail("GameData: ArcheryId " + str(game_.ArcheryId) + " is not an owned bow");
    }

    // The first-launch balance, stocks and counters: the game adds to them and indexes by the mission.
    void checkStart(bool missionsKnown) {
        constexpr std::string_view file = "init/GameData.json: ";
        // The highest mission is the last index of the table. Without a table, or with an empty
        // one, there is no upper bound to test against, and that fault is reported elsewhere.
        if (missionsKnown && !missions_.missions.empty())
            inBounds({file, "missionNum"}, game_.missionNum, 0,
                     static_cast<long long>(missions_.missions.size()) - 1);
        // Each name also ends the reported path, as in "init/GameData.json: coin", so it must be
        // spelt like the member in the file.
        const std::pair<const char*, int> counts[] = {
            {"coin", game_.coin},
            {"highScore", game_.highScore},
            {"numHealing", game_.numHealing},
            {"numProtect", game_.numProtect},
            {"numFireArrow", game_.numFireArrow},
            {"numX3", game_.numX3},
            {"numSpin", game_.numSpin},
            {"numEnemyKill", game_.numEnemyKill},
            {"numWatchVideo", game_.numWatchVideo},
            {"numEarnGolds", game_.numEarnGolds},
            {"numUseProtect", game_.numUseProtect},
            {"unlockCharacter", game_.unlockCharacter},
            {"unlockArchery", game_.unlockArchery},
            {"numKillBoss", game_.numKillBoss},
        };
        for (const auto& [name, value] : counts) inBounds({file, name}, value, 0, kMaxCoins);
    }

    void checkAchievements() {
        const auto& list = achievements_.achievements;
        // The loop below runs to the fixed count and not to the list's size, so a list of another
        // length must not reach it.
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
            // Starting at 0 makes the first target at least 1.
            int previous = 0;
            for (size_t s = 0; s < a.achievementInfos.size(); ++s) {
                const AchievementInfo& step = a.achievementInfos[s];
                if (step.valueTargets <= previous)
                    fail(label + ": step " + str(s) + " target " + str(step.valueTargets) + " does not rise");
                // Taken over even after a failure, so a drop is reported once: with targets 10, 5,
                // 7 only the 5 fails, because the 7 is compared with the 5.
                previous = step.valueTargets;
                // Only coin gifts are paid out.
                if (step.giftAchis != GiftAchi::Coin || step.giftValue <= 0)
                    fail(label + ": step " + str(s) + " pays no coins");
                else
                    inBounds({"init/AchievementData.json: achievements[", str(i), "].achievementInfos[",
                              str(s), "].giftValue"},
                             step.giftValue, 1, kMaxCoins);
            }
        }
    }

    void checkCalendar() {
        if (static_cast<int>(calendar_.giftDays.size()) != kCalendarDays)
            fail("calendar: " + str(calendar_.giftDays.size()) + " days, expected " + str(kCalendarDays));
    }

    void checkEnemies(bool bowsKnown) {
        // Enemy names are compared as written, capitals included, unlike the heroes' names.
        std::set<std::string> names;
        for (size_t i = 0; i < enemies_.enemies.size(); ++i) {
            const EnemyStats& e = enemies_.enemies[i];
            const std::string label = "enemy " + e.name;
            constexpr std::string_view file = "Enemies.json: enemies[";
            const std::string index = str(i);
            // The remaining checks still run for a nameless entry; a second nameless one is also
            // reported as listed twice.
            if (e.name.empty()) fail("enemies: an entry has no name");
            if (!names.insert(e.name).second) fail(label + ": listed twice");
            if (!EnemyRoster::isVariant(e.variant)) fail(label + ": unknown variant \"" + e.variant + "\"");
            inBounds({file, index, "].HP_before"}, e.HP_before, 1, kMaxStat, e.name);
            inBounds({file, index, "].dame"}, e.dame, 1, kMaxStat, e.name);
            inBounds({file, index, "].defense"}, e.defense, 0, kMaxStat, e.name);
            // Skipped when the init records were not all read, as the bow list may then be empty
            // or partial.
            if (bowsKnown && !bows_.hasArchery(e.idArchery))
                fail(label + ": bow " + str(e.idArchery) + " is not in the bow list");
            // Equal bounds are accepted and give a fixed pause. The condition is negated as a
            // whole, so a NaN, which fails every comparison, would be reported too.
            if (!(e.betweenTurnAtackMin > 0.f && e.betweenTurnAtackMin <= e.betweenTurnAtackMax))
                fail(label + ": attack pause bounds out of order");
            // -1 is accepted beside 0 to 100.
            if (e.rateHit < -1 || e.rateHit > 100)
                fail(label + ": rateHit " + str(e.rateHit) + " is not a percentage");
        }
    }

    void checkMissions(bool enemiesKnown) {
        if (missions_.missions.empty()) fail("missions: the table is empty");
        for (size_t m = 0; m < missions_.missions.size(); ++m) {
            const auto& rounds = missions_.missions[m].enemyInfos;
            // Messages count missions and rounds from 1, the table from 0.
            const std::string label = "mission " + str(m + 1);
            const int n = static_cast<int>(rounds.size());
            if (n < kMinRounds || n > kMaxRounds) fail(label + ": " + str(n) + " rounds, expected 3 to 6");
            for (size_t r = 0; r < rounds.size(); ++r) {
                const EnemyInfo& info = rounds[r];
                // The enum comes from a number in the file and may hold one that names no
                // obstacle, so it is compared as an int. The upper bound takes `rope` to be the
                // last enumerator; one added after it has to move the bound.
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
        const std::string* found = fileText("Localization.csv");
        if (!found) {
            // Absence is no fault, as the table is optional, but a table that exists and cannot be
            // read is.
            if (whyUnread_ != "missing") fail("Localization.csv: " + whyUnread_);
            return;
        }
        const std::string& text = *found;
        // The table is shown as UTF-8 text; a NUL would cut a string short on the way to the renderer.
        if (const size_t nul = text.find('\0'); nul != std::string::npos)
            fail("Localization.csv: NUL byte on line " + str(lineAt(text, nul)) + " (byte " + str(nul) + ")");
        // Only the first bad byte is reported, and the row checks below still run.
        if (const size_t bad = firstInvalidUtf8(text); bad != std::string_view::npos)
            fail("Localization.csv: invalid UTF-8 on line " + str(lineAt(text, bad)) + " (byte " + str(bad) +
                 ")");
        // Leaves -1 as soon as a table is found, so summary() can tell an empty table from an
        // absent one.
        localisationRows_ = 0;
        const std::vector<std::string_view> lines = Localization::SplitLines(text);
        if (lines.empty()) {
            fail("Localization.csv: no header row");
            return;
        }
        std::vector<std::string_view> fields;
        Localization::SplitFields(lines[0], fields);
        // The header row sets the number of fields for all the rows after it.
        const size_t columns = fields.size();
        std::set<std::string> keys;
        for (size_t i = 1; i < lines.size(); ++i) {
            Localization::SplitFields(lines[i], fields);
            ++localisationRows_;
            const std::string key = Localization::CleanField(fields[0]);
            // The header is row 1, so the line at index 1 is shown as row 2.
            const std::string label = "Localization.csv row " + str(i + 1) + " (" + key + ")";
            if (fields.size() != columns)
                fail(label + ": " + str(fields.size()) + " fields, the header has " + str(columns));
            if (!keys.insert(key).second) fail(label + ": key repeated");
        }
    }

    // Null for an id the list does not have. Using the id as an index relies on ids matching
    // positions, which checkBows() tests.
    const ArcheryD* bow(int id) const {
        return bows_.hasArchery(id) ? &bows_.listArchery[static_cast<size_t>(id)] : nullptr;
    }

    // Works in 64 bits on bounded numbers, so no sum or product can overflow; a figure that still would
    // not fit an int is held at the int's limit.
    void computeFigures() {
        ContentFigures& f = result_.figures;
        // The first entry of each of these is read below. An empty table is reported as a failure
        // without clearing numbersAccepted_, so it can get this far; `computed` then stays unset
        // and report() says there are no figures.
        if (heroes_.heroPoints.empty() || heroes_.heroPoints[0].points.empty() || bows_.listArchery.empty() ||
            missions_.missions.empty())
            return;
        f.computed = true;
        f.startingCoins = game_.coin;
        const HeroPoints& hero = heroes_.heroPoints[0];
        const HeroPoint& stats = hero.points[0];
        const ArcheryD& heroBow = bows_.listArchery[0];
        // The arrow's damage and the defences of the fighter base, zone factors head 2 and body 1.
        const long long heroArrow = 0LL + stats.dame + heroBow.dame + 2LL * heroBow.level;
        // The leading 0LL makes the whole sum 64-bit, since the additions run from left to right.
        const long long heroDefence = 0LL + stats.defense + heroBow.defense + heroBow.level;
        const auto shotsFor = [](long long hp, long long perShot) {
            // Rounds up: 100 hit points at 30 a shot take (100 + 29) / 30 = 4 shots. The result 0
            // stands for a shot that does no damage, and the test also avoids dividing by zero.
            return perShot > 0 ? (hp + perShot - 1) / perShot : 0;
        };

        const auto& rounds = missions_.missions[0].enemyInfos;
        for (size_t r = 0; r < rounds.size(); ++r) {
            const EnemyStats* e = enemies_.find(rounds[r]._name);
            const ArcheryD* enemyBow = e ? bow(e->idArchery) : nullptr;
            // Unknown enemies and bows were reported by the earlier checks. Their rounds are left
            // out, so the list can be shorter than the mission, and each figure carries its own
            // round number.
            if (!e || !enemyBow) continue;
            EnemyFightFigure fig;
            fig.round = static_cast<int>(r) + 1;
            fig.name = e->name;
            // The last round is the boss, whose hit points are doubled below.
            fig.boss = r + 1 == rounds.size();
            const long long hp = static_cast<long long>(e->HP_before) * (fig.boss ? 2 : 1);
            fig.hp = figure(hp);
            const long long enemyDefence = 0LL + e->defense + enemyBow->defense + enemyBow->level;
            // The zone factor applies to the arrow before the defence is taken off once. An arrow
            // of 42 against a defence of 12 does 30 to the body and 84 - 12 = 72 to the head, more
            // than twice as much.
            const long long body = heroArrow - enemyDefence;
            const long long head = 2 * heroArrow - enemyDefence;
            fig.bodyShots = figure(shotsFor(hp, body));
            fig.headShots = figure(shotsFor(hp, head));
            // Burning arrows do 1.2 times the enemy's own damage, cut to a whole number: 26
            // becomes 31. The bow's damage is added afterwards and is not multiplied.
            const bool burning = e->variant == "Glacor1" || e->addFireArrowSkill;
            const long long enemyDame =
                burning ? static_cast<long long>(static_cast<double>(e->dame) * kFireFactor) : e->dame;
            const long long loss = enemyDame + enemyBow->dame + 2LL * enemyBow->level - heroDefence;
            // One less than the hits that kill: with 100 hit points, a loss of 30 kills on the 4th
            // hit, so 3 are survived. -1 means the hits do no damage, which report() prints as
            // "any number of".
            fig.heroSurvives = loss > 0 ? figure(shotsFor(stats.hp, loss) - 1) : -1;
            if (body <= 0)
                fail("mission 1 round " + str(fig.round) + ": a new hero's body shots cannot hurt " +
                     e->name);
            f.firstMission.push_back(fig);
        }
        // The last figure is not the boss when the final round was left out; firstBoss then keeps
        // its empty name and report() omits its line.
        if (!f.firstMission.empty() && f.firstMission.back().boss) f.firstBoss = f.firstMission.back();

        // Counts one kill a round: four rounds give 100 + 4 x 4.5 = 118 coins.
        f.coinsPerMatch =
            static_cast<float>(kNextLevelGrant) + kAverageCoinsPerKill * static_cast<float>(rounds.size());
        const auto matchesFor = [&f](int price) {
            // Held at 0, so a price already covered needs no match. Otherwise the count rounds up:
            // 400 missing coins at 118 a match are 3.4, so 4 matches.
            const long long missing = std::max(0LL, static_cast<long long>(price) - f.startingCoins);
            return figure(static_cast<long long>(std::ceil(static_cast<double>(missing) / f.coinsPerMatch)));
        };
        // Finds the cheapest bow not yet owned. A negative nextBowId lets the first candidate in,
        // and the strict comparison keeps the earlier of two equal prices.
        for (const ArcheryD& b : bows_.listArchery)
            if (!b.bought && (f.nextBowId < 0 || b.prince < f.nextBowPrice)) {
                f.nextBowId = b.id;
                f.nextBowPrice = b.prince;
            }
        if (f.nextBowId >= 0) f.matchesForNextBow = matchesFor(f.nextBowPrice);
        const size_t nextLevel = static_cast<size_t>(hero.level) + 1;
        // The sign has to be tested as well as the size: a level of -1 converted to size_t and
        // raised by one wraps round to 0, which would pass as a valid entry. At the top level
        // there is no next price and the fields keep their defaults.
        if (hero.level >= 0 && nextLevel < hero.points.size()) {
            f.nextHeroLevelPrice = hero.points[nextLevel].coinUpgrade;
            f.matchesForNextHeroLevel = matchesFor(f.nextHeroLevelPrice);
        }
    }

    // Clamped before narrowing, so a figure too large for an int shows as the int's limit and not
    // as some unrelated number.
    static int figure(long long value) {
        return static_cast<int>(
            std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }

    // Reads result_ and the records as they stand, so it belongs after all the checks; a file that
    // was not read counts with whatever its record holds by default.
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

    const std::vector<ContentDataText>& texts_;
    // Set by fileText() when it returns null, and meaningful only then.
    std::string whyUnread_;
    HeroData heroes_;
    GameData game_;
    ArcheryData bows_;
    AchievementData achievements_;
    DailyGiftData calendar_;
    MissionData missions_;
    EnemyRoster enemies_;
    int localisationRows_ = -1;
    // Separate from result_.ok(): a fault such as a repeated name fails the content but leaves the
    // figures computable.
    bool numbersAccepted_ = true;
    ContentValidation result_;
};

}  // namespace

std::string ContentValidation::report() const {
    std::ostringstream out;
    out << summary << '\n';
    for (const std::string& failure : failures) out << "  FAIL " << failure << '\n';
    const ContentFigures& f = figures;
    // The failures are printed before this, so they appear with or without figures, and figures
    // can follow a list of failures.
    if (!f.computed) {
        out << "no figures: a number they are worked out from is missing or out of bounds\n";
        return out.str();
    }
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
    // Printed even when the hero has no next level, in which case both numbers are the fields'
    // defaults.
    out << "  next hero level (" << f.nextHeroLevelPrice << " coins): " << f.matchesForNextHeroLevel
        << " matches\n";
    return out.str();
}

ContentValidation validateContent(const std::vector<ContentDataText>& texts) {
    return Validator(texts).run();
}

// The list of texts is a temporary that lives until the call returns, long enough for the
// reference the Validator keeps.
ContentValidation validateContent(const std::filesystem::path& dataDir) {
    return validateContent(readContentData(dataDir));
}

// Takes the same folder as registerContentData() without arguments, the environment override
// included, so the data checked is the data the game would load.
ContentValidation validateContent() {
    return validateContent(contentDataDir());
}
