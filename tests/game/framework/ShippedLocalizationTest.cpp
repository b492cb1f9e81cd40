/*
 * Loads the CSV from the content folder and holds it to what the game expects of it. The fixture
 * reads the file and registers it as the table resource but leaves Init to each test, so that a
 * test can start capturing the log first. One test wants a load without complaints, the other
 * compares chosen texts character by character.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/LogCapture.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/framework/Localization.h"

namespace {

// The path starts from this source file, not from the working directory. Binary mode keeps the
// line ends as stored, and a file that can't be opened gives an empty string.
std::string shippedTable() {
    const auto file =
        std::filesystem::path(__FILE__).parent_path() / "../../../content/data/Localization.csv";
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShippedLocalization : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::PlayerPrefs::deleteAll();
        const std::string text = shippedTable();
        // A fatal failure in SetUp keeps the test body from running, so a missing file is reported
        // once and not as a row of wrong texts.
        ASSERT_FALSE(text.empty()) << "content/data/Localization.csv is missing";
        eng::Resources::registerText(std::string(Localization::kResourcePath), text);
    }
    void TearDown() override { Localization::Unload(); }
};

}  // namespace

TEST_F(ShippedLocalization, LoadsWithoutAComplaintInBothLanguages) {
    LogCapture log;
    Localization::Init();
    // Only lines that mention Localization count as complaints; other log output is ignored.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("Localization"), std::string::npos) << line;
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"en", "zh-cn"}));
}

TEST_F(ShippedLocalization, HoldsTheScreensFixedTextsExactly) {
    struct Case {
        const char* key;
        const char* zh;
    };
    Localization::Init();
    // Spaces at either end belong to the texts, as they are joined to other words or numbers. The
    // "\\n" is a backslash followed by an n: the table holds these two characters and the lookup
    // returns them unchanged.
    for (const Case& c : {
             Case{"hud_level_prefix", "关卡 : "},
             Case{"result_coin_prefix", "金币 : "},
             Case{"result_best_prefix", "最高 : "},
             Case{"hero_coming_soon", "敬请期待！"},
             Case{"hero_btn_upgrade", "升级"},
             Case{"hero_btn_equip", "装备"},
             Case{"hero_btn_unlock", "解锁"},
             Case{"hero_btn_max", "最大"},
             Case{"hero_not_enough_coins", "金币不足. 是否进入商店?"},
             Case{"hero_unlock_success", "恭喜! \\n解锁英雄成功!!!"},
             Case{"shop_upgrade_next", "升级下一个等级 :"},
             Case{"shop_upgrade_max", "升级最高等级"},
             Case{"shop_not_enough_coins", "金币不足!"},
             Case{"shop_video_suffix", " 视频"},
             Case{"toast_no_ads", "暂时没有广告！"},
             Case{"toast_no_network", "请连接网络！"},
             Case{"idcard_wrong_length", "身份证验证不通过，原因：身份证位数不够！"},
             Case{"idcard_passed", "恭喜验证通过"},
             Case{"idcard_invalid", "您的身份证号不码合法"},
             Case{"achieve_coin_name", "任务1"},
             Case{"achieve_video_desc", "观看视频"},
         })
        EXPECT_EQ(Localization::GetString(c.key), c.zh) << c.key;
    Localization::ChangeLanguage("en");
    EXPECT_EQ(Localization::GetString("notify_video_not_ready"),
              "Video not ready. \\n Please comeback later! ");
    EXPECT_EQ(Localization::GetString("shop_coin_video_bundle"), "Watch videos, get coins");
}
