/*
 * Runs the text table and its labels against a small CSV registered as a text resource. Lookups go
 * through the static Localization functions, which share one loaded table, one current language
 * and one stored preference, so the fixture loads before a test and unloads after it. Label
 * components ask the same functions, but in the frames after they are created or after a language
 * switch. Tests on labels therefore run a few engine frames before they look at the shown text.
 * The CSV splitting test needs neither engine nor table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/framework/CoroutineHelper.h"
#include "game/framework/Localization.h"
#include "game/framework/LocalizedImg.h"
#include "game/framework/LocalizedText.h"
#include "game/framework/LocalizedUGUIPro.h"
#include "support/LogCapture.h"

namespace {

// CRLF line ends, an empty line, an upper-case header and every quoting form of the format.
constexpr const char* kTable =
    "Key,EN,ZH-CN\r\n"
    "start,Start,开始\r\n"
    "\r\n"
    "quote,\"Say \"\"hi\"\"\",\"说\"\"你好\"\"\"\r\n"
    "comma,\"one, two\",\"一，二\"\r\n"
    "last,Last,最后";

class LocalizationTest : public ::testing::Test {
  protected:
    eng::Engine engine;
    void SetUp() override {
        // The order matters: preferences are wiped first because the chosen language is stored
        // there and would carry over from an earlier test, and the table has to be registered
        // before Init reads it.
        eng::PlayerPrefs::deleteAll();
        eng::Resources::registerText(std::string(Localization::kResourcePath), kTable);
        Localization::Init();
    }
    void TearDown() override { Localization::Unload(); }
    void frames(int n) { engine.run(n, 1 / 60.f); }
};

}  // namespace

TEST(LocalizationCsv, FieldsSplitOnlyAtCommasOutsideQuotesAndLoseTheirWrapping) {
    struct Case {
        const char* line;
        std::vector<std::string> fields;
    };
    for (const Case& c : {
             // A comma splits where an even number of quotes follows it. In k,"a, b",c the three
             // commas have 2, 1 and 0 quotes after them, so the first and last split and the
             // middle one stays in the text.
             Case{"k,plain,text", {"k", "plain", "text"}},
             Case{"k,\"a, b\",c", {"k", "a, b", "c"}},
             Case{"k,\"say \"\"hi\"\"\"", {"k", "say \"hi\""}},
             Case{"k,\"\"", {"k", ""}},
             Case{"k,,", {"k", "", ""}},
             Case{"k,x\",y",
                  {"k,x\"", "y"}},  // an odd number of quotes after the first comma: no split there
             Case{"\"", {"\""}},    // a lone quote is kept, not cut to nothing
             Case{"k,in \"\"mid\"\" text", {"k", "in \"mid\" text"}},
         }) {
        std::vector<std::string_view> raw;
        // Splitting and cleaning are checked as a pair: the expected fields have their outer
        // quotes removed and each doubled quote reduced to one, which holds only when both steps
        // have run.
        Localization::SplitFields(c.line, raw);
        std::vector<std::string> cleaned;
        for (std::string_view f : raw) cleaned.push_back(Localization::CleanField(f));
        EXPECT_EQ(cleaned, c.fields) << c.line;
    }
}

TEST_F(LocalizationTest, TheTableReadsCrlfSkipsEmptyLinesAndLowersTheLanguageCodes) {
    // The first header cell heads the key column and does not count as a language; the others keep
    // their column order.
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"en", "zh-cn"}));
    // With no stored preference the choice is zh-cn, although en is the first language column.
    EXPECT_EQ(Localization::CurrentLanguage(), "zh-cn");
    struct Case {
        const char* key;
        const char* zh;
        const char* en;
    };
    // zh-cn is the last column, so a carriage return left on a line would show up at the end of
    // the Chinese text. The row "last" has no line end at all and must still be read.
    for (const Case& c : {Case{"start", "开始", "Start"}, Case{"quote", "说\"你好\"", "Say \"hi\""},
                          Case{"comma", "一，二", "one, two"}, Case{"last", "最后", "Last"}}) {
        Localization::ChangeLanguage("zh-cn");
        EXPECT_EQ(Localization::GetString(c.key), c.zh) << c.key;
        Localization::ChangeLanguage("en");
        EXPECT_EQ(Localization::GetString(c.key), c.en) << c.key;
    }
}

TEST_F(LocalizationTest, MissingKeysShortLinesAndRepeatedKeysGiveSafeResults) {
    EXPECT_EQ(Localization::GetString("nope"), "[invalid key: nope]");
    // Registering under the same path replaces the table from SetUp, and the second Init has to
    // read it afresh.
    eng::Resources::registerText(std::string(Localization::kResourcePath),
                                 "key,en,zh-cn\nstart,Start,开始\nshort,Only English\nstart,Again,再来\n");
    // The capture must exist before Init, since both warnings are written while the table loads.
    LogCapture log;
    Localization::Init();
    EXPECT_TRUE(log.contains("line 3 ('short') has 2 fields, the header 3"));
    EXPECT_TRUE(log.contains("key 'start' appears twice (line 4)"));
    EXPECT_EQ(Localization::GetString("short"), "[invalid key: short]") << "the line has no zh-cn field";
    EXPECT_EQ(Localization::GetStringOr("short", "备用"), "备用")
        << "a key without a text takes the fallback";
    EXPECT_EQ(Localization::GetStringOr("nope", "备用"), "备用");
    EXPECT_EQ(Localization::GetStringOr("start", "备用"), "开始");
    EXPECT_EQ(Localization::GetString("start"), "开始") << "the first of two entries is kept";
    // The short line is reported but not dropped. It has a key and an English field, so only its
    // zh-cn text counts as missing.
    Localization::ChangeLanguage("en");
    EXPECT_EQ(Localization::GetString("short"), "Only English");
    EXPECT_EQ(Localization::GetString("start"), "Start");
}

TEST_F(LocalizationTest, AnUnknownLanguageFallsBackToItsFamilyOrToChinese) {
    struct Case {
        const char* asked;
        const char* chosen;
        const char* text;
    };
    // zh-tw shares the zh family with zh-cn, en-US finds plain en, and fr has no relative in the
    // table and ends at zh-cn.
    for (const Case& c :
         {Case{"zh-tw", "zh-cn", "开始"}, Case{"en-US", "en", "Start"}, Case{"fr", "zh-cn", "开始"}}) {
        Localization::ChangeLanguage(c.asked);
        // Capturing starts after ChangeLanguage, so the message has to come from the lookup: an
        // unknown language is accepted at first and replaced, in the current language and in the
        // preference, when a text is asked for.
        LogCapture log;
        EXPECT_EQ(Localization::GetString("start"), c.text) << c.asked;
        EXPECT_EQ(Localization::CurrentLanguage(), c.chosen);
        EXPECT_EQ(eng::PlayerPrefs::getString(Localization::kLanguagePref), c.chosen);
        // The message quotes the code as it was lowered on the way in, so en-US is reported as
        // en-us.
        std::string lowered = c.asked;
        for (char& ch : lowered) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(log.contains("不存在语言" + lowered + "，自动替换为" + c.chosen)) << c.asked;
    }
    // Picture and font lookups make the same replacement, each with its own wording in the log.
    Localization::ChangeLanguage("zh-tw");
    LogCapture log;
    EXPECT_EQ(Localization::GetSprite("start"), nullptr);
    EXPECT_TRUE(log.contains("（图）不存在语言zh-tw，自动替换为zh-cn"));
    // The picture lookup has already moved the language to zh-cn, so the unknown one must be asked
    // for again or the font lookup would have nothing to replace.
    Localization::ChangeLanguage("zh-tw");
    EXPECT_TRUE(Localization::GetFont("start").empty());
    EXPECT_TRUE(log.contains("(字体)不存在语言zh-tw，自动替换为zh-cn"));
}

TEST_F(LocalizationTest, ATableWithNothingToFallBackToShowsKeysAndSettles) {
    struct Case {
        const char* what;
        const char* table;  // nullptr: no resource at all
    };
    for (const Case& c : {Case{"no zh-cn column and no zh family", "key,en\nstart,Start\n"},
                          Case{"no table resource", nullptr}}) {
        // Clears what SetUp or the previous case registered; otherwise the case with a null table
        // would still find one.
        eng::Resources::clear();
        if (c.table) eng::Resources::registerText(std::string(Localization::kResourcePath), c.table);
        Localization::Init();
        std::vector<eng::Text*> texts;
        // Several labels are needed, because a lookup that refreshes all labels multiplies the
        // pending work only when there is more than one.
        for (int i = 0; i < 3; ++i) {
            auto* go = eng::GameObject::create("Label");
            texts.push_back(go->addComponent<eng::Text>());
            go->addComponent<LocalizedText>()->key = "start";
        }
        // Starts after Init, so the single warning counted below comes from the lookups: three
        // labels over ten frames may report the missing column once between them.
        LogCapture log;
        frames(10);
        // Each lookup used to switch to the missing language again and refresh every label: the
        // pending refreshes tripled every frame.
        EXPECT_EQ(CoroutineHelper::CoroutineCount(), 0) << c.what;
        for (eng::Text* t : texts) EXPECT_EQ(t->text(), "[invalid key: start]") << c.what;
        EXPECT_EQ(log.count("has no column for 'zh-cn'"), 1) << c.what;
        EXPECT_EQ(Localization::CurrentLanguage(), "zh-cn") << c.what;
        // The labels go before the next case, and one frame lets the destruction take effect, so
        // that the next coroutine count covers its own three labels only.
        for (eng::Text* t : texts) eng::GameObject::destroy(&t->gameObject());
        frames(1);
    }
}

TEST_F(LocalizationTest, TheLanguageIsStoredLowerCased) {
    // Header codes are lowered on loading, so the asked code must be lowered too or it would match
    // no column.
    Localization::ChangeLanguage("ZH-CN");
    EXPECT_EQ(Localization::CurrentLanguage(), "zh-cn");
    EXPECT_EQ(eng::PlayerPrefs::getString(Localization::kLanguagePref), "zh-cn");
}

TEST_F(LocalizationTest, LabelsFillFromTheTableEvenOnAPausedScreenAndFollowALanguageChange) {
    Localization::Unload();  // the labels start before the table is loaded
    // At time scale 0 scaled time stands still, so a label that waited on it would never fill.
    eng::Time::setTimeScale(0);
    auto* go = eng::GameObject::create("Title");
    auto* text = go->addComponent<eng::Text>();
    auto* label = go->addComponent<LocalizedText>();
    label->key = "start";
    auto* richGo = eng::GameObject::create("Rich");
    auto* rich = richGo->addComponent<eng::RichText>();
    richGo->addComponent<LocalizedUGUIPro>()->key = "quote";
    auto* imgGo = eng::GameObject::create("Flag");
    auto* image = imgGo->addComponent<eng::Image>();
    // The image starts with a sprite so that the null found later proves the component cleared it.
    image->setSprite(eng::Resources::placeholderSprite());
    imgGo->addComponent<LocalizedImg>()->key = "start";
    // The keys were set after the components were added, so the labels can read them only once
    // frames run.
    frames(3);
    EXPECT_TRUE(Localization::IsLoaded()) << "the first lookup loads the table";
    EXPECT_EQ(text->text(), "开始");
    EXPECT_EQ(rich->text(), "说\"你好\"");
    EXPECT_EQ(image->sprite(), nullptr) << "the table holds no pictures: the image is cleared";

    Localization::ChangeLanguage("en");
    EXPECT_EQ(text->text(), "开始") << "the refresh is deferred";
    frames(2);
    EXPECT_EQ(text->text(), "Start");
    EXPECT_EQ(rich->text(), "Say \"hi\"");
}

TEST_F(LocalizationTest, LabelsOfAScreenThatIsGoneAreSkipped) {
    auto* go = eng::GameObject::create("Popup");
    go->addComponent<eng::Text>();
    go->addComponent<LocalizedText>()->key = "start";
    auto* hidden = eng::GameObject::create("Hidden");
    auto* hiddenText = hidden->addComponent<eng::Text>();
    hidden->addComponent<LocalizedText>()->key = "start";
    // Lets both labels start while active; the hidden one must have registered before it is
    // switched off.
    frames(2);
    hidden->setActive(false);
    eng::GameObject::destroy(go);
    // One frame completes the destruction before the language change goes through the labels.
    frames(1);
    Localization::ChangeLanguage("en");  // one label destroyed, one on a hidden screen
    frames(2);
    EXPECT_EQ(hiddenText->text(), "Start") << "a hidden label stays registered and follows";
}

// Captions a screen picks from code as its state changes, on a screen that was never shown.
TEST_F(LocalizationTest, CodeKeyedLabelsShowAtOnceFollowASwitchAndPlainTextsStayAsTheyAre) {
    // The parent is inactive before its children exist, so the label components have not started
    // when the captions are set.
    auto* screen = eng::GameObject::create("Screen");
    screen->setActive(false);
    auto* keyedGo = eng::GameObject::create("Caption", &screen->transform());
    auto* caption = keyedGo->addComponent<eng::Text>();
    auto* plainGo = eng::GameObject::create("Name", &screen->transform());
    auto* name = plainGo->addComponent<eng::Text>();

    // The arguments after the text are the key, the fallback and a prefix: "3/5 " and the table's
    // text join to "3/5 开始". The prefix has to survive later refreshes.
    LocalizedText::setKeyed(*caption, "start", "", "3/5 ");
    EXPECT_EQ(caption->text(), "3/5 开始") << "shown at once, count kept before the text";
    LocalizedText::setKeyed(*name, "no_such_key", "Talvek");
    EXPECT_EQ(name->text(), "Talvek") << "the fallback stands in for a key the table lacks";
    // Setting a plain text must also drop the old key, or the language switch below would bring
    // back the fallback.
    LocalizedText::setPlain(*name, "");  // the screen clears a label it had keyed before

    Localization::ChangeLanguage("en");
    frames(2);
    EXPECT_EQ(caption->text(), "3/5 Start");
    EXPECT_EQ(name->text(), "") << "a plain text is not put back to the old key";
    // The labels start only now, after the switch, and that start must neither lose the prefix nor
    // fill the plain text.
    screen->setActive(true);
    frames(2);
    EXPECT_EQ(caption->text(), "3/5 Start") << "its start keeps the switched text";
    EXPECT_EQ(name->text(), "");
}

TEST_F(LocalizationTest, ALabelWithoutItsTextSaysSoAndLooksAgain) {
    auto* go = eng::GameObject::create("Bare");
    auto* label = go->addComponent<LocalizedText>();
    label->key = "start";
    LogCapture log;
    frames(2);
    EXPECT_TRUE(log.contains("Bare 是空的"));
    EXPECT_TRUE(log.contains("Bare  key:start"));
    // The text component arrives after the first lookup failed, so Refresh must search the object
    // again and not rely on the earlier result.
    auto* text = go->addComponent<eng::Text>();
    label->Refresh();
    frames(2);
    EXPECT_EQ(text->text(), "开始") << "the second lookup finds a label added since";
}
