/*
 * Runs the content validator over the shipped data, over copies broken in one place, and over
 * texts held in memory, and checks both the verdict and the wording of the failures. The usual
 * path is to copy the shipped folder, change a file through editJson or writeText, call
 * validateContent and look for a fragment of the expected failure. Cases in a table share one
 * folder, so it is restored before a change that would otherwise carry over. Besides failures, the
 * tests read the balance figures, which must stay empty when a value is out of bounds.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/ContentValidator.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Gives each test its own copy of the shipped data to damage, so the source folder is only read.
class ContentValidatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("qc_content_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "_" + std::to_string(::getpid()));
        // Leftovers must go first: fs::copy without an overwrite option fails on a file that
        // already exists.
        fs::remove_all(dir_);
        fs::copy(QC_CONTENT_DIR, dir_, fs::copy_options::recursive);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
};

// The ordered JSON type keeps members in the order of the file, so writing the value back changes
// nothing but the edit. A text that does not parse throws and fails the test.
Json readJson(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

// Binary mode puts the bytes on disk as given, which the line-ending and UTF-8 cases rely on. The
// stream is a temporary, so the file is flushed and closed before the validator reads it.
void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Reads, edits and rewrites one file. dump() with no argument writes compact text with no line
// break at the end, so an edited initial text does not pick up white space, which would be a
// failure of its own.
void editJson(const fs::path& file, const std::function<void(Json&)>& edit) {
    Json json = readJson(file);
    edit(json);
    writeText(file, json.dump());
}

// Looks for a fragment in any of the failures, so a case may cause further failures without
// upsetting its check.
bool hasFailure(const ContentValidation& result, const std::string& part) {
    for (const std::string& failure : result.failures)
        if (failure.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST_F(ContentValidatorTest, ShippedDataPassesAndKeepsTheDesignPromises) {
    const ContentValidation result = validateContent(QC_CONTENT_DIR);
    std::cout << result.report();
    // Fatal, because the figures below mean little if the data was refused.
    ASSERT_TRUE(result.ok()) << result.report();
    EXPECT_NE(result.summary.find("content OK"), std::string::npos);

    const ContentFigures& f = result.figures;
    EXPECT_TRUE(f.computed);
    ASSERT_GE(f.firstMission.size(), 3u);
    for (const EnemyFightFigure& e : f.firstMission) {
        // Bosses are left out of the limits for easy fights: an ordinary enemy may take at most 3
        // body shots, whereas the first boss must take at least 4.
        if (e.boss) continue;
        // A new player wins the first fights: few shots needed, many hits taken.
        EXPECT_LE(e.bodyShots, 3) << e.name;
        EXPECT_GE(e.heroSurvives, 10) << e.name;
    }
    EXPECT_TRUE(f.firstBoss.boss);
    EXPECT_GE(f.firstBoss.bodyShots, 4) << "a boss takes several good hits";
    EXPECT_GE(f.firstBoss.heroSurvives, 5);
    // Bounds the pace of progress: the next bow and the next hero level must each be affordable
    // within three matches.
    EXPECT_LE(f.matchesForNextBow, 3);
    EXPECT_LE(f.matchesForNextHeroLevel, 3);
}

// The control for the tests below: an untouched copy passes, so a failure there comes from the
// edit and not from copying.
TEST_F(ContentValidatorTest, ACopyOfTheShippedDataPasses) {
    const ContentValidation result = validateContent(dir_);
    EXPECT_TRUE(result.ok()) << result.report();
}

TEST_F(ContentValidatorTest, EachBrokenFixtureIsReported) {
    // The change is given the folder and not a parsed file, so that a case can also overwrite a
    // file with raw text or remove it.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> breakIt;
        const char* expected;
    };
    const Case cases[] = {
        {"a mission of seven rounds",
         [](const fs::path& d) {
             editJson(d / "Missions.json", [](Json& j) {
                 // Index 1 is reported as mission 2, since missions are numbered from one in the
                 // messages; bows and achievements keep their index from zero. The first round is
                 // repeated until there are seven.
                 auto& rounds = j["missions"][1]["enemyInfos"];
                 while (rounds.size() < 7) rounds.push_back(rounds[0]);
             });
         },
         "mission 2: 7 rounds"},
        {"an empty mission",
         [](const fs::path& d) {
             // Replaces the list with an empty one instead of removing the member, so it is the
             // count of rounds that is refused.
             editJson(d / "Missions.json", [](Json& j) { j["missions"][0]["enemyInfos"] = Json::array(); });
         },
         "mission 1: 0 rounds"},
        {"an enemy the roster lacks",
         [](const fs::path& d) {
             editJson(d / "Missions.json",
                      [](Json& j) { j["missions"][3]["enemyInfos"][0]["_name"] = "Nobody"; });
         },
         "\"Nobody\" is not in the roster"},
        {"an enemy with a bow that does not exist",
         [](const fs::path& d) {
             editJson(d / "Enemies.json", [](Json& j) { j["enemies"][0]["idArchery"] = 99; });
         },
         "bow 99 is not in the bow list"},
        {"an unknown enemy variant",
         [](const fs::path& d) {
             editJson(d / "Enemies.json", [](Json& j) { j["enemies"][1]["variant"] = "Goblin"; });
         },
         "unknown variant"},
        {"bows out of id order",
         [](const fs::path& d) {
             // After the swap the bow with id 2 stands at position 1, which is what the message
             // names.
             editJson(d / "init/ArcheryData.json",
                      [](Json& j) { std::swap(j["listArchery"][1], j["listArchery"][2]); });
         },
         "bow 1: id 2 differs from its position"},
        {"bow 0 not owned",
         [](const fs::path& d) {
             editJson(d / "init/ArcheryData.json", [](Json& j) { j["listArchery"][0]["bought"] = false; });
         },
         "bow 0: must be owned"},
        {"achievements out of Target order",
         [](const fs::path& d) {
             // The entry with target 1 now comes first, where target 0 is expected.
             editJson(d / "init/AchievementData.json",
                      [](Json& j) { std::swap(j["achievements"][0], j["achievements"][1]); });
         },
         "achievement 0: target 1, expected 0"},
        {"an achievement step that does not rise",
         [](const fs::path& d) {
             editJson(d / "init/AchievementData.json", [](Json& j) {
                 // Gives step 1 the same target as step 0. Equal is enough to fail: the targets
                 // must strictly rise.
                 j["achievements"][2]["achievementInfos"][1]["valueTargets"] =
                     j["achievements"][2]["achievementInfos"][0]["valueTargets"];
             });
         },
         "achievement 2: step 1"},
        {"a hero with nine levels",
         [](const fs::path& d) {
             // Index 9 is the last of ten levels, so nine remain.
             editJson(d / "init/HeroData.json", [](Json& j) { j["heroPoints"][1]["points"].erase(9); });
         },
         "9 levels, expected 10"},
        {"a calendar of six days",
         [](const fs::path& d) {
             editJson(d / "init/DailyGiftData.json", [](Json& j) { j["giftDays"].erase(6); });
         },
         "calendar: 6 days"},
        {"an initial text with white space",
         [](const fs::path& d) {
             // The values stay the same and only the layout changes, so this fails on the stored
             // form alone.
             writeText(d / "init/GameData.json", readJson(d / "init/GameData.json").dump(2));
         },
         "init/GameData.json: not in the stored form"},
        {"an initial text under another key",
         [](const fs::path& d) {
             // The file is still well formed and compact; only the key it names for its record is
             // wrong.
             editJson(d / "init/DailyGiftData.json", [](Json& j) { j["namePre"] = "Daily"; });
         },
         "namePre is \"Daily\""},
        {"an initial text that is not JSON",
         [](const fs::path& d) { writeText(d / "init/HeroData.json", "{\"heroPoints\":["); },
         "init/HeroData.json: not a record text"},
        {"the mission table missing", [](const fs::path& d) { fs::remove(d / "Missions.json"); },
         "Missions.json: missing"},
        {"a localisation row short of a field",
         [](const fs::path& d) {
             // Rows are counted with the header as row 1, so "quit" is row 3, and it has 2 fields
             // against the header's 3.
             writeText(d / "Localization.csv", "key,zh-cn,en\nplay,开始,Play\nquit,退出\n");
         },
         "Localization.csv row 3 (quit): 2 fields, the header has 3"},
        {"a localisation key used twice",
         [](const fs::path& d) { writeText(d / "Localization.csv", "key,zh-cn\nplay,开始\nplay,再来\n"); },
         "row 3 (play): key repeated"},
    };
    for (const Case& c : cases) {
        // The folder is restored for each case, or the damage done by one would be reported again
        // in the next.
        fs::remove_all(dir_);
        fs::copy(QC_CONTENT_DIR, dir_, fs::copy_options::recursive);
        c.breakIt(dir_);
        const ContentValidation result = validateContent(dir_);
        EXPECT_FALSE(result.ok()) << c.what;
        EXPECT_NE(result.summary.find("content FAILED"), std::string::npos) << c.what;
        // Non-fatal checks, so one case that fails does not hide the results of those after it.
        EXPECT_TRUE(hasFailure(result, c.expected)) << c.what << "\n" << result.report();
    }
}

// The table mixes line endings and holds a blank line, commas inside quotes and doubled quotes.
// The header and the blank line are not counted, which leaves "play" and "tip": 2 rows.
TEST_F(ContentValidatorTest, AWellFormedLocalisationTableIsCounted) {
    writeText(dir_ / "Localization.csv",
              "key,zh-cn,en\r\nplay,开始,Play\r\n\r\n\"tip\",\"第一, 第二\",\"say \"\"hi\"\", then go\"\n");
    const ContentValidation result = validateContent(dir_);
    EXPECT_TRUE(result.ok()) << result.report();
    EXPECT_NE(result.summary.find("2 localisation rows"), std::string::npos) << result.summary;
}

// Values that would index past a table or overflow the figures' arithmetic: each is named with its
// file and member, and no figure is worked out from it.
TEST_F(ContentValidatorTest, OutOfBoundsValuesAreRejectedAndNoFigureUsesThem) {
    // Both limits still fit an int, so the loader can take them as written; it needs a range check
    // to refuse them.
    constexpr long long kIntMax = std::numeric_limits<int>::max();
    constexpr long long kIntMin = std::numeric_limits<int>::min();
    // Here the file is named apart from the edit, so the loop does the reading and writing and a
    // case holds only the change to the JSON.
    struct Case {
        const char* file;
        std::function<void(Json&)> edit;
        const char* expected;
    };
    // Values are tried past both ends of a range, as with missionNum -1 and 60. Where the number
    // is too large for an int, the expected text may stop at the member's name, leaving the
    // printed form open. 4294967296 is 2^32: cut to 32 bits it would become 0, which is a real bow
    // id, so it must be caught before any narrowing.
    const Case cases[] = {
        {"init/HeroData.json", [](Json& j) { j["heroPoints"][0]["level"] = -1; },
         "init/HeroData.json: heroPoints[0].level -1"},
        {"init/HeroData.json", [](Json& j) { j["heroPoints"][0]["level"] = -5; },
         "init/HeroData.json: heroPoints[0].level -5"},
        {"init/HeroData.json", [&](Json& j) { j["heroPoints"][0]["level"] = kIntMax; },
         "init/HeroData.json: heroPoints[0].level 2147483647"},
        {"init/HeroData.json", [](Json& j) { j["heroPoints"][0]["level"] = 1e12; },
         "init/HeroData.json: heroPoints[0].level"},
        {"init/HeroData.json",
         [](Json& j) {
             // Two faults in one hero: the level list is one short and the current level is
             // negative. The bad level must still be reported when the list is wrong as well.
             j["heroPoints"][1]["points"].erase(9);
             j["heroPoints"][1]["level"] = -3;
         },
         "init/HeroData.json: heroPoints[1].level -3"},
        {"init/HeroData.json", [&](Json& j) { j["heroPoints"][0]["points"][0]["hp"] = kIntMax; },
         "init/HeroData.json: heroPoints[0].points[0].hp 2147483647"},
        {"init/HeroData.json", [&](Json& j) { j["heroPoints"][0]["points"][0]["dame"] = kIntMax; },
         "init/HeroData.json: heroPoints[0].points[0].dame 2147483647"},
        {"init/HeroData.json", [&](Json& j) { j["heroPoints"][0]["points"][1]["coinUpgrade"] = kIntMax; },
         "init/HeroData.json: heroPoints[0].points[1].coinUpgrade 2147483647"},
        {"init/GameData.json", [&](Json& j) { j["coin"] = kIntMin; }, "init/GameData.json: coin -2147483648"},
        {"init/GameData.json", [](Json& j) { j["coin"] = -1; }, "init/GameData.json: coin -1"},
        {"init/GameData.json", [](Json& j) { j["missionNum"] = -1; }, "init/GameData.json: missionNum -1"},
        {"init/GameData.json", [](Json& j) { j["missionNum"] = 60; }, "init/GameData.json: missionNum 60"},
        {"init/GameData.json", [](Json& j) { j["numHealing"] = -2; }, "init/GameData.json: numHealing -2"},
        {"init/AchievementData.json",
         [&](Json& j) { j["achievements"][0]["achievementInfos"][0]["giftValue"] = kIntMax; },
         "init/AchievementData.json: achievements[0].achievementInfos[0].giftValue 2147483647"},
        {"init/ArcheryData.json", [&](Json& j) { j["listArchery"][0]["level"] = kIntMax; },
         "init/ArcheryData.json: listArchery[0].level 2147483647"},
        {"init/ArcheryData.json", [](Json& j) { j["listArchery"][1]["level"] = -1; },
         "init/ArcheryData.json: listArchery[1].level -1"},
        {"init/ArcheryData.json", [&](Json& j) { j["listArchery"][0]["dame"] = kIntMax; },
         "init/ArcheryData.json: listArchery[0].dame 2147483647"},
        {"init/ArcheryData.json", [&](Json& j) { j["listArchery"][3]["prince"] = kIntMax; },
         "init/ArcheryData.json: listArchery[3].prince 2147483647"},
        {"Enemies.json", [&](Json& j) { j["enemies"][0]["HP_before"] = kIntMax; },
         "Enemies.json: enemies[0].HP_before 2147483647"},
        {"Enemies.json", [&](Json& j) { j["enemies"][0]["dame"] = kIntMax; },
         "Enemies.json: enemies[0].dame 2147483647"},
        {"Enemies.json", [&](Json& j) { j["enemies"][0]["defense"] = kIntMin; },
         "Enemies.json: enemies[0].defense -2147483648"},
        // Beyond what an int holds: the loader keeps the default, which must not pass unnoticed.
        {"Enemies.json", [](Json& j) { j["enemies"][0]["HP_before"] = 5e12; },
         "Enemies.json: enemies[0].HP_before"},
        {"Enemies.json", [](Json& j) { j["enemies"][0]["idArchery"] = 4294967296LL; },
         "Enemies.json: enemies[0].idArchery"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        fs::copy(QC_CONTENT_DIR, dir_, fs::copy_options::recursive);
        editJson(dir_ / c.file, c.edit);
        const ContentValidation result = validateContent(dir_);
        const std::string report = result.report();
        EXPECT_FALSE(result.ok()) << c.expected;
        EXPECT_TRUE(hasFailure(result, c.expected)) << c.expected << "\n" << report;
        // Refusing the data is not enough: the figures must not be worked out at all, since they
        // would index tables or multiply with the very value that was refused.
        EXPECT_FALSE(result.figures.computed) << c.expected;
        EXPECT_TRUE(result.figures.firstMission.empty()) << c.expected << "\n" << report;
        EXPECT_NE(report.find("no figures"), std::string::npos) << report;
        // Prices and match counts stay at zero, so a caller that overlooks the computed flag finds
        // no half-finished number.
        EXPECT_EQ(result.figures.nextHeroLevelPrice, 0) << c.expected;
        EXPECT_EQ(result.figures.matchesForNextBow, 0) << c.expected;
    }
}

TEST_F(ContentValidatorTest, ALocalisationTableThatIsNotCleanTextIsRejected) {
    struct Case {
        const char* what;
        // A std::string and not a C string, because the first case holds a NUL byte in the middle
        // and would otherwise end there.
        std::string bytes;
        const char* expected;
    };
    const Case cases[] = {
        {"a NUL byte", std::string("key,zh-cn\nplay,开") + '\0' + "始\n",
         "Localization.csv: NUL byte on line 2"},
        {"a stray continuation byte", "key,zh-cn\nplay,\x80\n", "Localization.csv: invalid UTF-8 on line 2"},
        {"a byte that is never UTF-8", "key,zh-cn\nplay,ok\nquit,\xff\n", "invalid UTF-8 on line 3"},
        {"an overlong form", "key,zh-cn\nplay,\xc0\xaf\n", "invalid UTF-8 on line 2"},
        {"a sequence cut short", "key,zh-cn\nplay,\xe5\xbc\n", "invalid UTF-8 on line 2"},
        {"a surrogate", "key,zh-cn\nplay,\xed\xa0\x80\n", "invalid UTF-8 on line 2"},
        {"beyond U+10FFFF", "key,zh-cn\nplay,\xf4\x90\x80\x80\n", "invalid UTF-8 on line 2"},
    };
    for (const Case& c : cases) {
        // The folder is not restored between cases: the one file they touch is overwritten whole
        // each time.
        writeText(dir_ / "Localization.csv", c.bytes);
        const ContentValidation result = validateContent(dir_);
        EXPECT_FALSE(result.ok()) << c.what;
        EXPECT_TRUE(hasFailure(result, c.expected)) << c.what << "\n" << result.report();
    }
    // Four-byte characters and a byte-order mark are fine.
    writeText(dir_ / "Localization.csv", "\xef\xbb\xbfkey,zh-cn\nplay,\xf0\x9f\x8e\xaf 开始\n");
    EXPECT_TRUE(validateContent(dir_).ok()) << validateContent(dir_).report();
}

// The texts in memory (as the fuzzing and tools hand them over) are judged exactly as the same files in
// a folder, down to each message, including the members the loader could not take as written.
TEST_F(ContentValidatorTest, TextsInMemoryAreJudgedAsTheFolderIs) {
    struct Case {
        const char* file;
        std::function<void(Json&)> edit;
        const char* expected;
    };
    // Most of these files load without an error but hold a member that reads back as something
    // else, such as text where a number belongs, so the failure quotes both the written and the
    // read value. 5e12 is stored as a floating-point number, hence the ".0" in its message. The
    // last case is valid JSON, yet is refused because its outermost value is an array.
    const Case cases[] = {
        {"init/GameData.json", [](Json& j) { j["coin"] = "many"; },
         "init/GameData.json: coin is \"many\" in the file but reads as "},
        {"Enemies.json", [](Json& j) { j["enemies"][0]["HP_before"] = 5e12; },
         "Enemies.json: enemies[0].HP_before is 5000000000000.0 in the file but reads as "},
        // A float holds 16777216 but not the next integer: read back, the member is another number.
        {"Enemies.json", [](Json& j) { j["enemies"][1]["betweenTurnAtackMax"] = 16777217; },
         "Enemies.json: enemies[1].betweenTurnAtackMax is 16777217 in the file but reads as 16777216 "},
        {"Enemies.json", [](Json& j) { j["enemies"][2]["variant"] = 5; },
         "Enemies.json: enemies[2].variant is 5 in the file but reads as \"\" "},
        {"Enemies.json", [](Json& j) { j["enemies"][1]["betweenTurnAtackMin"] = Json::array(); },
         "Enemies.json: enemies[1].betweenTurnAtackMin is [] in the file but reads as "},
        {"init/HeroData.json", [](Json& j) { j["heroPoints"][0]["points"] = Json::object(); },
         "init/HeroData.json: heroPoints[0].points is {} in the file but reads as []"},
        {"Missions.json", [](Json& j) { j = Json::array(); },
         "Missions.json: not valid JSON (the text is a JSON array"},
    };
    // Read once and left unchanged; each case works on a copy, so an edit does not reach the next
    // one.
    const std::vector<ContentDataText> shipped = readContentData(QC_CONTENT_DIR);
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        fs::copy(QC_CONTENT_DIR, dir_, fs::copy_options::recursive);
        editJson(dir_ / c.file, c.edit);
        std::vector<ContentDataText> texts = shipped;
        // The list runs parallel to contentDataFiles(), so the index found by file name is also
        // the place of the text. Just the edited entry is taken from the folder; the rest keep the
        // shipped text.
        for (size_t i = 0; i < contentDataFiles().size(); ++i)
            if (contentDataFiles()[i].file == c.file) texts[i] = readContentData(dir_)[i];
        const ContentValidation inMemory = validateContent(texts);
        EXPECT_TRUE(hasFailure(inMemory, c.expected)) << c.expected << "\n" << inMemory.report();
        // The full reports are compared and not just the verdicts, so a difference in wording,
        // order or figures between the two ways in would show.
        EXPECT_EQ(inMemory.report(), validateContent(dir_).report());
    }
    // Files the list leaves out are missing; the optional table is then simply absent.
    std::vector<ContentDataText> texts = shipped;
    // Six entries remain, which cuts off the enemies at index 6 and the localisation table after
    // them.
    texts.resize(6);
    const ContentValidation cut = validateContent(texts);
    // The whole list of failures is compared: a missing roster must give this one message and not
    // a further one for each enemy the missions name.
    EXPECT_EQ(cut.failures, std::vector<std::string>{"Enemies.json: missing"}) << cut.report();
    EXPECT_NE(cut.summary.find("no localisation table"), std::string::npos) << cut.summary;
}

TEST_F(ContentValidatorTest, ADirectoryInPlaceOfADataFileIsRejected) {
    // Covers a file in the subfolder, two at the top and the optional table. For the table, a
    // directory must not be taken for a file that is simply absent.
    for (const char* file : {"init/GameData.json", "Missions.json", "Enemies.json", "Localization.csv"}) {
        fs::remove_all(dir_);
        fs::copy(QC_CONTENT_DIR, dir_, fs::copy_options::recursive);
        // The name has to be free before a directory can take it. fs::remove does not fail on a
        // missing file, so this also works if no localisation table is shipped.
        fs::remove(dir_ / file);
        fs::create_directories(dir_ / file);
        const ContentValidation result = validateContent(dir_);
        EXPECT_FALSE(result.ok()) << file;
        EXPECT_TRUE(hasFailure(result, std::string(file) + ": a directory, not a file")) << file << "\n"
                                                                                         << result.report();
    }
}
