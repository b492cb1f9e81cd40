/*
 * Checks how records whose members are listed in a macro are written to JSON text, loaded over an
 * existing record, and turned into a JSON document. The write tests compare exact text, because
 * member order, number form and escaping all matter. The load tests start from one filled sample
 * and check both what changed and what stayed. A member of the wrong type or out of range is
 * skipped while the load still succeeds, but text that is not one whole JSON object fails and
 * changes nothing.
 */
#include "engine/json/JsonRecord.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>

#include "support/LogCapture.h"

namespace {

enum class Mood { Calm = 0, Cheerful = 1, Angry = 2 };

// The defaults 5 and "step" differ from zero and empty, so a test can tell a defaulted element
// from a zeroed one.
struct Step {
    int value = 5;
    std::string label = "step";
    bool done = false;
    // The order of this list is the order in the written text.
    QC_FIELDS(value, label, done)
};

struct SavedBase {
    virtual ~SavedBase() = default;
    std::string namePre = "base";
    QC_FIELDS(namePre)
};

struct Sample : SavedBase {
    int coin = 0;
    float volume = 0.f;
    bool vibrate = false;
    std::string hero;
    Mood mood = Mood::Calm;
    std::vector<Step> steps;
    std::vector<int> scores;
    // Names the base first; its members are written ahead of these and load from the same flat
    // object.
    QC_FIELDS_DERIVED(SavedBase, coin, volume, vibrate, hero, mood, steps, scores)
};

struct OneFloat {
    float f = 0.f;
    QC_FIELDS(f)
};

struct Mixed {
    double precise = 0.0;
    std::int64_t big = 0;
    std::uint8_t small = 0;
    std::vector<std::vector<int>> grid;
    // std::vector<bool> hands out proxies instead of bool references, so it needs covering apart
    // from the other vectors.
    std::vector<bool> flags;
    std::vector<std::string> names;
    Step single;
    QC_FIELDS(precise, big, small, grid, flags, names, single)
};

// The baseline for the load tests. Their expected values for untouched members, such as coin 120
// and volume 0.7, are copied from here, so change both together.
Sample filledSample() {
    Sample s;
    s.namePre = "GameData";
    s.coin = 120;
    s.volume = 0.7f;
    s.vibrate = true;
    s.hero = "Robin";
    s.mood = Mood::Angry;
    s.steps = {{1, "a", true}, {2, "b", false}, {3, "c", true}};
    s.scores = {4, 5, 6};
    return s;
}

TEST(JsonRecordWrite, CompactInFieldOrderWithBaseFirst) {
    Sample s = filledSample();
    // The extreme int values must come out in full, with no rounding through a floating type.
    s.coin = INT_MAX;
    s.scores = {INT_MIN, -1, 0};
    s.hero = "";
    // The empty braces make a default Step, written out as 5, "step" and false.
    s.steps = {{-7, "x", true}, {}};
    EXPECT_EQ(eng::json::toJson(s),
              R"({"namePre":"GameData","coin":2147483647,"volume":0.7,"vibrate":true,"hero":"","mood":2,)"
              R"("steps":[{"value":-7,"label":"x","done":true},{"value":5,"label":"step","done":false}],)"
              R"("scores":[-2147483648,-1,0]})");

    const Sample empty;
    EXPECT_EQ(
        eng::json::toJson(empty),
        R"({"namePre":"base","coin":0,"volume":0,"vibrate":false,"hero":"","mood":0,"steps":[],"scores":[]})");
}

TEST(JsonRecordWrite, StringsAreEscapedAndKeptAsUtf8) {
    Step step;
    step.label = "say \"hi\"\n\\\t\x01 弓箭";
    EXPECT_EQ(eng::json::toJson(step), R"({"value":5,"label":"say \"hi\"\n\\\t\u0001 弓箭","done":false})");

    // Invalid UTF-8 would make the whole record unreadable on the next load.
    LogCapture log;
    // The literal is split because "b" is a hex digit and would join the \xff escape.
    step.label =
        "a\xff"
        "b";
    const std::string text = eng::json::toJson(step);
    Step back;
    ASSERT_TRUE(eng::json::overwriteFromJson(back, text));
    // The bad byte is replaced by U+FFFD, the bytes EF BF BD, and the text around it is kept.
    EXPECT_EQ(back.label,
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_TRUE(log.contains("UTF-8"));
}

struct FloatCase {
    float value;
    const char* text;  // null: only the round trip is checked
};

TEST(JsonRecordWrite, FloatsTakeTheShortestTextThatReadsBack) {
    const FloatCase cases[] = {
        {0.7f, "0.7"},
        {0.1f, "0.1"},
        {1e-3f, "0.001"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {0.f, "0"},
        {16777216.f, "16777216"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {-std::numeric_limits<float>::min(), "-1.1754944e-38"},
        // The one float whose shortest text narrows to a neighbour when read as a double first.
        {7.0385307e-26f, nullptr},
        {-7.0385307e-26f, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = eng::json::toJson(OneFloat{c.value});
        if (c.text) {
            EXPECT_EQ(text, std::string(R"({"f":)") + c.text + "}");
        }
        // Starts from a value that is not among the cases, so a load that does nothing cannot
        // pass.
        OneFloat back{12345.f};
        ASSERT_TRUE(eng::json::overwriteFromJson(back, text));
        // Compares bit patterns because == treats 0 and -0 as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.f), std::bit_cast<std::uint32_t>(c.value)) << text;
    }
}

TEST(JsonRecordWrite, RandomFloatsReadBackBitForBit) {
    // The fixed seed gives the same floats on every run, so a failure can be repeated.
    std::mt19937 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        // Using random bits as a float reaches every exponent and the denormals, which a uniform
        // range would hardly touch.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Infinities and NaN are written as null, so they have no value to read back.
        if (!std::isfinite(value)) continue;
        // Around the number stand five characters before it and the closing brace, the 6 that the
        // length check takes off.
        const std::string text = eng::json::toJson(OneFloat{value});
        OneFloat back;
        ASSERT_TRUE(eng::json::overwriteFromJson(back, text));
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back.f), std::bit_cast<std::uint32_t>(value)) << text;
        // The shortest float text is at most 15 characters ("-1.17549435e-38"); the widened double's
        // digits ("0.699999988079071") run longer for nearly every random float.
        ASSERT_LE(text.size() - 6, 15u) << text;
    }
}

TEST(JsonRecordWrite, NonFiniteFloatIsWrittenAsNullAndKeepsTheFieldOnLoad) {
    LogCapture log;
    const std::string text = eng::json::toJson(OneFloat{std::numeric_limits<float>::infinity()});
    EXPECT_EQ(text, R"({"f":null})");
    OneFloat back{2.f};
    // A null in a number field counts as a skipped member, not a failed load, so the result is
    // true and the 2 stays.
    EXPECT_TRUE(eng::json::overwriteFromJson(back, text));
    EXPECT_EQ(back.f, 2.f);
}

TEST(JsonRecordRoundTrip, EveryFieldTypeReadsBackEqual) {
    const Sample s = filledSample();
    Sample back;
    ASSERT_TRUE(eng::json::overwriteFromJson(back, eng::json::toJson(s)));
    // Sample has no operator==, so the two records are compared through their text; the checks
    // after it look at loaded values directly.
    EXPECT_EQ(eng::json::toJson(back), eng::json::toJson(s));
    EXPECT_EQ(back.namePre, "GameData");
    EXPECT_EQ(back.volume, 0.7f);
    EXPECT_EQ(back.mood, Mood::Angry);
    ASSERT_EQ(back.steps.size(), 3u);
    EXPECT_EQ(back.steps[2].label, "c");
    EXPECT_TRUE(back.steps[2].done);

    Mixed m;
    m.precise = 0.1;
    m.big = INT64_MIN;
    // A uint8_t is a character type to the standard streams; here it must be written as the number
    // 255.
    m.small = 255;
    m.grid = {{1, 2}, {}, {3}};
    m.flags = {true, false, true};
    m.names = {"x", ""};
    m.single = {8, "one", true};
    const std::string text = eng::json::toJson(m);
    EXPECT_EQ(
        text,
        R"({"precise":0.1,"big":-9223372036854775808,"small":255,"grid":[[1,2],[],[3]],)"
        R"("flags":[true,false,true],"names":["x",""],"single":{"value":8,"label":"one","done":true}})");
    Mixed mback;
    ASSERT_TRUE(eng::json::overwriteFromJson(mback, text));
    EXPECT_EQ(mback.precise, 0.1);
    EXPECT_EQ(mback.big, INT64_MIN);
    EXPECT_EQ(mback.small, 255);
    EXPECT_EQ(mback.grid, m.grid);
    EXPECT_EQ(mback.flags, m.flags);
    EXPECT_EQ(mback.names, m.names);
    EXPECT_EQ(mback.single.label, "one");
}

struct LoadCase {
    const char* name;
    const char* text;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*expect)(const Sample& loaded);
};

TEST(JsonRecordLoad, OverwritesInPlace) {
    const LoadCase cases[] = {
        {"present member replaces, missing keeps", R"({"coin":7,"hero":"Lin"})",
         [](const Sample& s) {
             EXPECT_EQ(s.coin, 7);
             EXPECT_EQ(s.hero, "Lin");
             EXPECT_EQ(s.namePre, "GameData");
             EXPECT_EQ(s.volume, 0.7f);
             EXPECT_EQ(s.steps.size(), 3u);
         }},
        {"empty object keeps everything", "{}",
         [](const Sample& s) { EXPECT_EQ(eng::json::toJson(s), eng::json::toJson(filledSample())); }},
        {"unknown members ignored", R"({"nope":1,"deep":{"coin":9},"coin":3})",
         [](const Sample& s) { EXPECT_EQ(s.coin, 3); }},
        {"base member loads", R"({"namePre":"HeroData"})",
         [](const Sample& s) { EXPECT_EQ(s.namePre, "HeroData"); }},
        {"array replaced whole, elements start from defaults", R"({"steps":[{"value":9},{"done":true}]})",
         [](const Sample& s) {
             // ASSERT_EQ returns from this lambda only, which is enough to protect the indexing
             // below it.
             ASSERT_EQ(s.steps.size(), 2u);
             EXPECT_EQ(s.steps[0].value, 9);
             // The old first element had the label "a"; finding "step" shows that new elements do
             // not inherit from the ones they replace.
             EXPECT_EQ(s.steps[0].label, "step");
             EXPECT_FALSE(s.steps[0].done);
             EXPECT_EQ(s.steps[1].value, 5);
             EXPECT_TRUE(s.steps[1].done);
         }},
        {"empty array empties the vector", R"({"scores":[]})",
         [](const Sample& s) { EXPECT_TRUE(s.scores.empty()); }},
        {"float into int truncates toward zero", R"({"coin":3.7,"scores":[-3.7,3.0,1e2]})",
         [](const Sample& s) {
             EXPECT_EQ(s.coin, 3);
             // -3.7 becomes -3, not -4, and 1e2 is accepted as the whole number 100.
             EXPECT_EQ(s.scores, (std::vector<int>{-3, 3, 100}));
         }},
        {"integer into float and enum from number", R"({"volume":2,"mood":1.0})",
         [](const Sample& s) {
             EXPECT_EQ(s.volume, 2.f);
             // 1.0 is written as a fraction but still selects the enum value 1.
             EXPECT_EQ(s.mood, Mood::Cheerful);
         }},
        {"wrong types skipped, others load",
         R"({"coin":"12","volume":0.5,"hero":5,"vibrate":1,"steps":{},"scores":[1,"x",3],"mood":null})",
         [](const Sample& s) {
             // The string "12" is not converted to a number, so the old 120 stays.
             EXPECT_EQ(s.coin, 120);
             EXPECT_EQ(s.volume, 0.5f);
             EXPECT_EQ(s.hero, "Robin");
             EXPECT_TRUE(s.vibrate);
             EXPECT_EQ(s.steps.size(), 3u);
             // A bad array element keeps its place with the default 0, so the elements after it do
             // not shift.
             EXPECT_EQ(s.scores, (std::vector<int>{1, 0, 3}));
             EXPECT_EQ(s.mood, Mood::Angry);
         }},
        {"numbers out of range skipped", R"({"coin":4294967296,"scores":[1e20,-2147483649],"volume":1e39})",
         [](const Sample& s) {
             // 4294967296 is 2^32, which would wrap to 0 if it were simply cut to 32 bits.
             EXPECT_EQ(s.coin, 120);
             // 1e20 is far above the int range and -2147483649 is one below it; both elements fall
             // back to 0.
             EXPECT_EQ(s.scores, (std::vector<int>{0, 0}));
             EXPECT_EQ(s.volume, 0.7f);
         }},
        {"text just above the largest float still reads as it", R"({"volume":3.40282350e38})",
         [](const Sample& s) { EXPECT_EQ(s.volume, std::numeric_limits<float>::max()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s = filledSample();
        std::string error;
        // Every case in the table expects success and an empty error, since skipping a member is
        // not an error.
        EXPECT_TRUE(eng::json::overwriteFromJson(s, c.text, &error));
        EXPECT_TRUE(error.empty()) << error;
        c.expect(s);
    }
}

TEST(JsonRecordLoad, SkippedMemberIsLoggedWithItsPath) {
    LogCapture log;
    Sample s = filledSample();
    // The empty first step puts the bad label at index 1, so the logged path has to carry the
    // right array index.
    ASSERT_TRUE(eng::json::overwriteFromJson(s, R"({"coin":"12","steps":[{},{"label":4}],"hero":"Lin"})"));
    EXPECT_EQ(s.hero, "Lin");
    EXPECT_EQ(s.coin, 120);
    EXPECT_TRUE(log.contains("'coin'")) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(log.contains("'steps[1].label'")) << ::testing::PrintToString(log.lines());
}

TEST(JsonRecordLoad, TextThatIsNotAnObjectChangesNothing) {
    // Besides broken JSON, the list holds valid JSON of other kinds, and an object followed by
    // extra text, which must not load coin 5 before the tail is noticed.
    const char* texts[] = {"",          "   ", R"({"coin":5)", R"({"coin":5} tail)", "[1,2]",
                           R"("text")", "42",  "null",         R"({"coin":01})",     R"({coin:5})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        LogCapture log;
        Sample s = filledSample();
        std::string error;
        EXPECT_FALSE(eng::json::overwriteFromJson(s, text, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(eng::json::toJson(s), eng::json::toJson(filledSample()));
        EXPECT_FALSE(log.lines().empty());
        Sample quiet = filledSample();
        EXPECT_FALSE(eng::json::overwriteFromJson(quiet, text));  // no error slot asked for
    }
}

// Adds what Mixed lacks: a full-range unsigned integer, invalid UTF-8 in a string, and a vector of
// floats.
struct Wide {
    double d = 0.0;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    std::string s;
    std::vector<float> floats;
    QC_FIELDS(d, u, i, s, floats)
};

// The document stands in for the parsed text, so it must match it down to each number's type: an
// integer-valued float read as an integer, a large one as a double, -0 as a fraction.
TEST(JsonRecordDocument, IsWhatTheTextParsesTo) {
    LogCapture log;  // the non-finite float and the invalid UTF-8 are logged as written
    const auto sameAsText = [](const auto& record) {
        const std::string text = eng::json::toJson(record);
        SCOPED_TRACE(text);
        // ordered_json keeps members in text order, so comparing the two dumps also checks the
        // order.
        const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text);
        const nlohmann::ordered_json document = eng::json::toDocument(record);
        EXPECT_EQ(document, parsed);
        EXPECT_EQ(document.dump(), parsed.dump());
        // Types are compared separately because the library's == treats the integer 1 and the
        // float 1.0 as equal. The cast to int makes a mismatch print as a number.
        const auto typeOf = [](const nlohmann::ordered_json& v) { return static_cast<int>(v.type()); };
        for (const auto& [key, value] : parsed.items()) {
            EXPECT_EQ(typeOf(document.at(key)), typeOf(value)) << key;
            if (!value.is_array()) continue;
            for (size_t k = 0; k < value.size(); ++k) {
                EXPECT_EQ(typeOf(document.at(key)[k]), typeOf(value[k])) << key << "[" << k << "]";
            }
        }
    };
    sameAsText(filledSample());
    Mixed m;
    // Negative zero must keep its sign and stay a floating-point number, not become the integer 0.
    m.precise = -0.0;
    m.big = INT64_MIN;
    m.small = 255;
    m.grid = {{1, -2}, {}, {3}};
    m.flags = {true, false};
    m.names = {"x", "", "quote \" back\\slash\n", "弓"};
    sameAsText(m);
    Wide w;
    w.d = 1e300;
    // Too large for a signed 64-bit integer, so it has to stay unsigned in both the document and
    // the parsed text.
    w.u = std::numeric_limits<std::uint64_t>::max();
    w.i = -1;
    w.s = "bad \xff\xfe utf-8";
    // Mixes the number forms: 1.f should match an integer, 1e20f exceeds the largest 64-bit
    // integer, about 1.8e19, and should match a double, and the infinity and NaN should match
    // null.
    w.floats = {0.f,
                -0.f,
                1.f,
                -3.f,
                16777216.f,
                123456790000.f,
                1e20f,
                -1e20f,
                0.1f,
                7.0385307e-26f,
                std::numeric_limits<float>::max(),
                std::numeric_limits<float>::infinity(),
                std::numeric_limits<float>::quiet_NaN()};
    sameAsText(w);
}

}  // namespace
