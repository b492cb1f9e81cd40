#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "content/ContentValidator.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

class ContentValidatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("qc_content_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::copy(QC_CONTENT_DIR, dir_, fs::copy_options::recursive);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
};

Json readJson(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

void editJson(const fs::path& file, const std::function<void(Json&)>& edit) {
    Json json = readJson(file);
    edit(json);
    writeText(file, json.dump());
}

bool hasFailure(const ContentValidation& result, const std::string& part) {
    for (const std::string& failure : result.failures)
        if (failure.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST_F(ContentValidatorTest, ShippedDataPassesAndKeepsTheDesignPromises) {
    const ContentValidation result = validateContent(QC_CONTENT_DIR);
    std::cout << result.report();
    ASSERT_TRUE(result.ok()) << result.report();
    EXPECT_NE(result.summary.find("content OK"), std::string::npos);

    const ContentFigures& f = result.figures;
    ASSERT_GE(f.firstMission.size(), 3u);
    for (const EnemyFightFigure& e : f.firstMission) {
        if (e.boss) continue;
        // A new player wins the first fights: few shots needed, many hits taken.
        EXPECT_LE(e.bodyShots, 3) << e.name;
        EXPECT_GE(e.heroSurvives, 10) << e.name;
    }
    EXPECT_TRUE(f.firstBoss.boss);
    EXPECT_GE(f.firstBoss.bodyShots, 4) << "a boss takes several good hits";
    EXPECT_GE(f.firstBoss.heroSurvives, 5);
    EXPECT_LE(f.matchesForNextBow, 3);
    EXPECT_LE(f.matchesForNextHeroLevel, 3);
}

TEST_F(ContentValidatorTest, ACopyOfTheShippedDataPasses) {
    const ContentValidation result = validateContent(dir_);
    EXPECT_TRUE(result.ok()) << result.report();
}

TEST_F(ContentValidatorTest, EachBrokenFixtureIsReported) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> breakIt;
        const char* expected;
    };
    const Case cases[] = {
        {"a mission of seven rounds",
         [](const fs::path& d) {
             editJson(d / "Missions.json", [](Json& j) {
                 auto& rounds = j["missions"][1]["enemyInfos"];
                 while (rounds.size() < 7) rounds.push_back(rounds[0]);
             });
         },
         "mission 2: 7 rounds"},
        {"an empty mission",
         [](const fs::path& d) {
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
             editJson(d / "init/AchievementData.json",
                      [](Json& j) { std::swap(j["achievements"][0], j["achievements"][1]); });
         },
         "achievement 0: target 1, expected 0"},
        {"an achievement step that does not rise",
         [](const fs::path& d) {
             editJson(d / "init/AchievementData.json", [](Json& j) {
                 j["achievements"][2]["achievementInfos"][1]["valueTargets"] =
                     j["achievements"][2]["achievementInfos"][0]["valueTargets"];
             });
         },
         "achievement 2: step 1"},
        {"a hero with nine levels",
         [](const fs::path& d) {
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
             writeText(d / "init/GameData.json", readJson(d / "init/GameData.json").dump(2));
         },
         "init/GameData.json: not in the stored form"},
        {"an initial text under another key",
         [](const fs::path& d) {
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
             writeText(d / "Localization.csv", "key,zh-cn,en\nplay,开始,Play\nquit,退出\n");
         },
         "Localization.csv row 3 (quit): 2 fields, the header has 3"},
        {"a localisation key used twice",
         [](const fs::path& d) { writeText(d / "Localization.csv", "key,zh-cn\nplay,开始\nplay,再来\n"); },
         "row 3 (play): key repeated"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        fs::copy(QC_CONTENT_DIR, dir_, fs::copy_options::recursive);
        c.breakIt(dir_);
        const ContentValidation result = validateContent(dir_);
        EXPECT_FALSE(result.ok()) << c.what;
        EXPECT_NE(result.summary.find("content FAILED"), std::string::npos) << c.what;
        EXPECT_TRUE(hasFailure(result, c.expected)) << c.what << "\n" << result.report();
    }
}

TEST_F(ContentValidatorTest, AWellFormedLocalisationTableIsCounted) {
    writeText(dir_ / "Localization.csv",
              "key,zh-cn,en\r\nplay,开始,Play\r\n\r\n\"tip\",\"第一, 第二\",\"say \"\"hi\"\", then go\"\n");
    const ContentValidation result = validateContent(dir_);
    EXPECT_TRUE(result.ok()) << result.report();
    EXPECT_NE(result.summary.find("2 localisation rows"), std::string::npos) << result.summary;
}
