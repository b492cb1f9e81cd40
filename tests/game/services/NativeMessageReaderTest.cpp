// The bridge's JSON reader must accept and refuse exactly what the JSON library's DOM parser does, and
// see the same top-level values, since the peer's messages were read by that parser before.
#include "game/services/NativeMessageReader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/ReaderAgreement.h"

namespace {

using Member = NativeMessageReader::Member;
using Result = NativeMessageReader::Result;

// The members asked for in each comparison. Other names in the cases, such as b and c, have to be
// parsed and passed over.
constexpr std::string_view kNames[] = {"type", "msg", "a"};

// Keeps embedded NULs, since the view carries its length, whereas a string built from a plain
// literal would stop at the first NUL. The lengths given below count the NUL: 11 is the ten
// characters of {"type":12 and the NUL after them.
std::string bytes(std::string_view text) {
    return std::string(text);
}

// No expected results are listed: an empty text from readerDisagreement means that reader and
// library agree, so a new case needs its input alone.
TEST(NativeMessageReader, AgreesWithTheJsonLibraryOnEveryForm) {
    // As an integer, 400 nines exceed the largest double, about 1.8e308; after "0." the same
    // digits stay just under 1. The two cases separate a long number from an overflowing one.
    const std::string digits400(400, '9');
    // Several cases sit on both sides of a limit: the largest 64-bit integers and the next value
    // up, 1e308 and 1e309, a surrogate pair and a lone half. Of the two 3000-deep texts the first
    // is balanced, while the second lacks one closing bracket, so its brace comes where a bracket
    // is due.
    const std::vector<std::string> cases = {
        // Envelopes and layout.
        R"({"type":7,"msg":"1"})",
        " \t\r\n{ \"type\" : 7 , \"msg\" : \"x\" } \n",
        R"({})",
        R"({"a":{"type":1},"b":[{"msg":2}]})",  // only top-level members count
        R"([{"type":1}])",
        R"({"type":1,"type":"x"})",  // the last of a name wins
        R"({"\u0074ype":5,"m\u0073g":"k"})",
        R"({"a":[1,[2,{"c":[]}],{}],"type":{"msg":null}})",
        // Byte-order mark and NUL as the end of input between tokens.
        "\xEF\xBB\xBF{\"type\":1}",
        "\xEF\xBB\xBF \n{\"type\":1}",
        "\xEF\xBB{\"type\":1}",
        "\xEF{}",
        bytes(std::string_view("{\"type\":1}\0garbage", 18)),
        bytes(std::string_view("{\"type\":1\0}", 11)),
        bytes(std::string_view("\0{}", 3)),
        bytes(std::string_view("{\"msg\":\"a\0b\"}", 13)),
        bytes(std::string_view("{\"type\":12\0", 11)),
        // Escapes.
        R"({"msg":"\"\\\/\b\f\n\r\t"})",
        R"({"msg":"\u00e9\u4E2D\ud83d\ude00\u0000z"})",
        R"({"msg":"\ud800"})",
        R"({"msg":"\udc00"})",
        R"({"msg":"\ud800\u0041"})",
        R"({"msg":"\ud800\\"})",
        R"({"msg":"\u12G4"})",
        R"({"msg":"\u12"})",
        R"({"msg":"\x"})",
        R"({"msg":"\)",
        // Raw bytes in texts.
        "{\"msg\":\"\x01\"}",
        "{\"msg\":\"\x7f\"}",
        "{\"msg\":\"\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\"}",
        "{\"msg\":\"\xc0\x80\"}",
        "{\"msg\":\"\xe0\x80\x80\"}",
        "{\"msg\":\"\xed\xa0\x80\"}",
        "{\"msg\":\"\xf4\x90\x80\x80\"}",
        "{\"msg\":\"\xf5\"}",
        "{\"msg\":\"\xe4\xb8\"}",
        "{\"msg\":\"\x80\"}",
        "{\"\xff\":1}",
        // Numbers.
        R"({"type":0,"msg":-0})",
        R"({"type":-0.0,"msg":1.5e3})",
        R"({"type":01})",
        R"({"type":1.})",
        R"({"type":.5})",
        R"({"type":1e})",
        R"({"type":1e+})",
        R"({"type":1E5,"msg":1.5e-3,"a":123.456e-7})",
        R"({"type":9223372036854775807,"msg":9223372036854775808})",
        R"({"type":18446744073709551615,"msg":18446744073709551616})",
        R"({"type":-9223372036854775808,"msg":-9223372036854775809})",
        R"({"type":1e308,"msg":1e-400,"a":-1e-400})",
        R"({"type":1e309})",
        R"({"a":[-1e309]})",
        "{\"type\":" + digits400 + "}",
        "{\"type\":0." + digits400 + "}",
        R"({"type":-})",
        R"({"type":+1})",
        R"({"type":0x10})",
        R"({"type":1.0e+20,"msg":1e-7,"a":1e15})",
        R"({"type":123.456e-789})",
        // Literals.
        R"({"type":true,"msg":false,"a":null})",
        R"({"type":tru})",
        R"({"type":nul})",
        R"({"type":True})",
        // Structure.
        R"([7,"1"])",
        R"("hello")",
        R"(42)",
        "",
        "   ",
        R"({"a":1,})",
        R"([1,])",
        R"({"a" 1})",
        R"({"a":1 "b":2})",
        R"({"a":1}})",
        R"({}{})",
        R"({"a":[})",
        R"({"a")",
        R"({1:2})",
        "type=7&msg=1",
        std::string(3000, '[') + std::string(3000, ']'),
        "{\"type\":7,\"msg\":" + std::string(3000, '[') + std::string(2999, ']') + "}",
    };
    // One reader takes the texts in turn, refused ones included, so state left by a failed read
    // would upset the next comparison.
    NativeMessageReader reader;
    for (const std::string& text : cases)
        EXPECT_EQ(qc_test::readerDisagreement(reader, text, kNames), "") << text;
}

TEST(NativeMessageReader, KeepsTheTopLevelMembersItIsAskedFor) {
    NativeMessageReader reader;
    // Results stay in the order asked, not the order of the text: type is asked first and found
    // last.
    Member m[] = {Member("type"), Member("msg"), Member("none")};
    ASSERT_EQ(reader.read(R"({"msg":"\u00e9\ud83d\ude00","x":{"type":2},"type":"14"})", m), Result::Object);
    // The surrogate pair joins into one four-byte character; encoding each half by itself would
    // give six bytes.
    EXPECT_EQ(m[1].text, "\xc3\xa9\xf0\x9f\x98\x80");
    int32_t code = 0;
    EXPECT_TRUE(m[0].int32Form(code));
    EXPECT_EQ(code, 14) << "the top level's member, not the nested one";
    EXPECT_FALSE(m[2].present());

    // A later read forgets the members of the one before.
    ASSERT_EQ(reader.read(R"([1])", m), Result::NotObject);
    EXPECT_FALSE(m[0].present());
    // The text breaks off after the name type has been read, so a refused read must not leave that
    // member marked as present.
    ASSERT_EQ(reader.read(R"({"type":)", m), Result::NotJson);
    EXPECT_FALSE(m[0].present());
}

TEST(NativeMessageReader, IntegerAndTextFormsOfAMember) {
    // asInt and asText are compared where their flag is true and ignored elsewhere.
    struct Case {
        const char* value;
        bool isInt;
        int32_t asInt;
        bool isText;
        const char* asText;
    };
    // The integer form takes whole numbers in int32 range, bare or quoted: -2147483648 fits and
    // 2147483648 is one too many. A leading space inside the quotes rules it out, and so does a
    // fraction part, even in 7.0. The text form keeps quoted text as it is but rewrites bare
    // numbers, 1.5e3 as 1500.0 and -0 as 0.
    const Case cases[] = {
        {"7", true, 7, true, "7"},
        {"\"7\"", true, 7, true, "7"},
        {"\"-2147483648\"", true, INT32_MIN, true, "-2147483648"},
        {"-2147483648", true, INT32_MIN, true, "-2147483648"},
        {"2147483648", false, 0, true, "2147483648"},
        {"\"2147483648\"", false, 0, true, "2147483648"},
        {"\" 7\"", false, 0, true, " 7"},
        {"\"\"", false, 0, true, ""},
        {"7.0", false, 0, true, "7.0"},
        {"1.5e3", false, 0, true, "1500.0"},
        {"-0", true, 0, true, "0"},
        {"-0.0", false, 0, true, "-0.0"},
        {"1e21", false, 0, true, "1e+21"},
        {"true", false, 0, false, ""},
        {"null", false, 0, false, ""},
        {"{}", false, 0, false, ""},
    };
    NativeMessageReader reader;
    for (const Case& c : cases) {
        // New members for each case, so neither form can come from the value before.
        Member m[] = {Member("v")};
        ASSERT_EQ(reader.read(std::string(R"({"v":)") + c.value + "}", m), Result::Object) << c.value;
        int32_t n = 0;
        EXPECT_EQ(m[0].int32Form(n), c.isInt) << c.value;
        if (c.isInt) {
            EXPECT_EQ(n, c.asInt) << c.value;
        }
        std::string text;
        EXPECT_EQ(m[0].textForm(text), c.isText) << c.value;
        if (c.isText) {
            EXPECT_EQ(text, c.asText) << c.value;
        }
    }
}

// The brackets balance, so depth is the one reason to refuse. At exactly kMaxDepth the text is
// valid JSON but an array, hence NotObject; one level more gives NotJson.
TEST(NativeMessageReader, NestingPastItsDepthIsRefusedNotOverrun) {
    // Only a text longer than a bridge message can nest this deep.
    const size_t deep = NativeMessageReader::kMaxDepth + 1;
    NativeMessageReader reader;
    Member m[] = {Member("type")};
    EXPECT_EQ(reader.read(std::string(deep, '[') + std::string(deep, ']'), m), Result::NotJson);
    const size_t most = NativeMessageReader::kMaxDepth;
    EXPECT_EQ(reader.read(std::string(most, '[') + std::string(most, ']'), m), Result::NotObject);
}

}  // namespace
