/*
 * Sends JSON envelopes along the queued native route and checks which slots of the backend run, in
 * which order and with what values. An envelope carries a type and a msg, and for several types
 * the msg is itself JSON inside a string, so it is parsed a second time. The fixture fills the
 * slots with recorders that append to one list, which the tests compare as a whole. Refused
 * messages reach no slot but raise a process-wide counter, which the bed resets around each test.
 */
#include <string>
#include <vector>

#include "ServiceTestBed.h"
#include "support/LogCapture.h"

namespace {

class U8SDKCallbackTest : public ServiceTestBed {
  protected:
    void SetUp() override {
        ServiceTestBed::SetUp();
        // Comes first because it selects the Android backend, and the slots below are set on the
        // instance that is then current. It is also why the ad results end in "android".
        useRecordingActivity();
        U8SDKCallback::InitCallback();
        // Every slot notes that it ran and with what.
        U8SDKInterface& b = U8SDKInterface::Instance();
        // Entries read as slot, colon, values, with several values joined by commas: "pay:0,p,o1"
        // is code 0, product "p" and order "o1".
        b.OnRewardVideo = [this](const std::string& c) { calls.push_back("video:" + c); };
        b.OnIntersClose = [this](const std::string& c) { calls.push_back("inters:" + c); };
        b.OnPayResult = [this](int32_t c, const std::string& p, const std::string& o) {
            calls.push_back("pay:" + std::to_string(c) + "," + p + "," + o);
        };
        b.OnRedeemResult = [this](int32_t n, const std::string& t, const std::string& m) {
            calls.push_back("redeem:" + std::to_string(n) + "," + t + "," + m);
        };
        b.OnGameArchiveResult = [this](const std::string& m) { calls.push_back("archive:" + m); };
        b.OnResourceResult = [this](const std::string& m) { calls.push_back("resource:" + m); };
        // The two booleans become one letter each, so "True_FALSE" is recorded as "words:TF".
        b.OnBlockedWordsResult = [this](bool a, bool c) {
            calls.push_back(std::string("words:") + (a ? "T" : "F") + (c ? "T" : "F"));
        };
        // OnLoginSuccess gets no recorder here, because whether it is set decides if a login
        // counts. The tests concerned set or clear it themselves.
        b.OnInitSDKSuccessful = [this] { calls.push_back("init"); };
        b.OnLoginFail = [this] { calls.push_back("loginFail"); };
        b.OnLoginOut = [this] { calls.push_back("logout"); };
        b.OnSwitchAccount = [this] { calls.push_back("switch"); };
        // Makes one recorder for each ad slot, written as type/status/code/msg/platform. Absent
        // texts leave nothing between the slashes and an absent status reads 0, so
        // "splash:1/0///android" is type 1 with no other member. The slot name is kept as a bare
        // pointer, which works because the names are string literals.
        auto ad = [this](const char* slot) {
            return [this, slot](const AdParams& p) {
                calls.push_back(std::string(slot) + ":" + std::to_string(p.adType) + "/" +
                                std::to_string(p.adStatus) + "/" + p.adCode + "/" + p.msg + "/" + p.platform);
            };
        };
        b.OnSplashResult = ad("splash");
        b.OnBannerResult = ad("banner");
        b.OnIntersResult = ad("intersAd");
        b.OnVideoResult = ad("videoAd");
        b.OnNativeResult = ad("native");
        b.OnFloatIconResult = ad("icon");
    }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(U8SDKCallbackTest, WellFormedAnswersReachTheirSlots) {
    struct Case {
        const char* what;
        std::string envelope;
        Calls expected;
    };
    const std::vector<Case> cases = {
        {"type as a number", R"({"type":0,"msg":""})", {"init"}},
        {"type as decimal text", R"({"type":"3","msg":""})", {"loginFail"}},
        {"7 goes to the video outcome, then the interstitial close",
         R"({"type":"7","msg":"1"})",
         {"video:1", "inters:1"}},
        {"pay result with a text code",
         R"({"type":5,"msg":"{\"payResult\":\"0\",\"productId\":\"p\",\"orderId\":\"o1\"}"})",
         {"pay:0,p,o1"}},
        {"redeem",
         R"({"type":6,"msg":"{\"propNumber\":100,\"propType\":\"coin\",\"msg\":\"ok\"}"})",
         {"redeem:100,coin,ok"}},
        {"resource text passes unchanged",
         R"({"type":8,"msg":"anything at all"})",
         {"resource:anything at all"}},
        {"logout", R"({"type":9,"msg":""})", {"logout"}},
        {"switch account", R"({"type":10,"msg":""})", {"switch"}},
        {"archive",
         R"({"type":12,"msg":"{\"gameArchive\":\"abc\"}"})",
         {"archive:{\"gameArchive\":\"abc\"}"}},
        {"blocked words, any letter case", R"({"type":13,"msg":"True_FALSE"})", {"words:TF"}},
        {"blocked words, extra parts ignored", R"({"type":13,"msg":"false_true_x"})", {"words:FT"}},
        {"exit does nothing", R"({"type":4,"msg":""})", {}},
        {"ad type 6 reaches the floating icon",
         R"({"type":14,"msg":"{\"adCode\":\"c\",\"adSource\":\"2\",\"adType\":6,\"adStatus\":\"507\",\"error\":\"e\"}"})",
         {"icon:6/507/c/e/android"}},
        {"ad type 9 reaches nothing", R"({"type":14,"msg":"{\"adType\":9,\"adStatus\":504}"})", {}},
        {"ad members may be null or absent",
         R"({"type":14,"msg":"{\"adType\":1,\"adCode\":null}"})",
         {"splash:1/0///android"}},
        {"each ad type has its slot",
         R"({"type":14,"msg":"{\"adType\":4,\"adStatus\":509}"})",
         {"videoAd:4/509///android"}},
        {"a numeric msg in the JSON library's own form", R"({"type":8,"msg":1.5e3})", {"resource:1500.0"}},
        {"escaped member names, spaces and a byte-order mark",
         "\xEF\xBB\xBF { \"t\\u0079pe\" : \"8\" , \"msg\" : \"\\u00e9\" } ",
         {"resource:\xc3\xa9"}},
        {"the last of a repeated member counts", R"({"type":9,"msg":"","type":10})", {"switch"}},
        {"an ad result after a longer one keeps none of its members",
         R"({"type":14,"msg":"{\"adType\":2}"})",
         {"banner:2/0///android"}},
    };
    for (const Case& c : cases) {
        // Entries of the previous case would otherwise be compared again.
        calls.clear();
        deliver(c.envelope);
        EXPECT_EQ(calls, c.expected) << c.what;
    }
    // Exit and ad type 9 reach no slot, yet they count as handled and not as dropped.
    EXPECT_EQ(U8SDKCallback::DroppedMessages(), 0u);
}

TEST_F(U8SDKCallbackTest, MalformedMessagesAreDroppedCountedAndLoggedOnce) {
    struct Case {
        const char* what;
        std::string envelope;
    };
    // Several cases aim at one particular check. The nested one has 60,000 brackets, below the
    // 65,536 bytes of the size limit, so its length is not what gets it refused. The type
    // 4294967303 is 2^32 + 7: cut to 32 bits it would become 7 and pass for a video outcome. Types
    // 11 and 15 lie just beside known ones.
    const std::vector<Case> cases = {
        {"over 64 KiB", R"({"type":8,"msg":")" + std::string(64 * 1024, 'a') + R"("})"},
        {"not JSON", "type=7&msg=1"},
        {"deeply nested", R"({"type":7,"msg":)" + std::string(30000, '[') + std::string(30000, ']') + "}"},
        {"invalid UTF-8", "{\"type\":8,\"msg\":\"\xff\xfe\"}"},
        {"truncated JSON", R"({"type":7,"msg":"1")"},
        {"a JSON array", R"([7,"1"])"},
        {"a JSON text", R"("hello")"},
        {"no type", R"({"msg":"1"})"},
        {"no msg", R"({"type":7})"},
        {"type not a number", R"({"type":"seven","msg":"1"})"},
        {"type a fraction", R"({"type":7.5,"msg":"1"})"},
        {"type a boolean", R"({"type":true,"msg":"1"})"},
        {"type beyond 32 bits", R"({"type":4294967303,"msg":"1"})"},
        {"msg an object", R"({"type":7,"msg":{"a":1}})"},
        {"msg null", R"({"type":7,"msg":null})"},
        {"unknown type 11", R"({"type":11,"msg":""})"},
        {"unknown type 15", R"({"type":15,"msg":""})"},
        {"negative type", R"({"type":-1,"msg":""})"},
        {"pay result not JSON", R"({"type":5,"msg":"payResult=0"})"},
        {"pay result missing orderId", R"({"type":5,"msg":"{\"payResult\":0,\"productId\":\"p\"}"})"},
        {"pay result code not a number",
         R"({"type":5,"msg":"{\"payResult\":\"ok\",\"productId\":\"p\",\"orderId\":\"o\"}"})"},
        {"redeem with a text count",
         R"({"type":6,"msg":"{\"propNumber\":\"many\",\"propType\":\"c\",\"msg\":\"m\"}"})"},
        {"archive not JSON", R"({"type":12,"msg":"abc"})"},
        {"archive without gameArchive", R"({"type":12,"msg":"{\"other\":1}"})"},
        {"blocked words with one part", R"({"type":13,"msg":"true"})"},
        {"blocked words not booleans", R"({"type":13,"msg":"yes_no"})"},
        {"ad result not JSON", R"({"type":14,"msg":"adType=4"})"},
        {"ad result a JSON array", R"({"type":14,"msg":"[4,509]"})"},
        {"ad status not a number", R"({"type":14,"msg":"{\"adType\":4,\"adStatus\":\"shown\"}"})"},
        {"ad type an object", R"({"type":14,"msg":"{\"adType\":{},\"adStatus\":509}"})"},
    };
    // Starts at 0 because the bed's SetUp resets the counter. Raising it once per case also
    // catches a message that is counted twice.
    size_t dropped = 0;
    for (const Case& c : cases) {
        calls.clear();
        // A new capture for each case, so the count of 1 below covers this message alone.
        LogCapture log;
        deliver(c.envelope);
        EXPECT_TRUE(calls.empty()) << c.what;
        EXPECT_EQ(U8SDKCallback::DroppedMessages(), ++dropped) << c.what;
        EXPECT_EQ(log.count("native message"), 1) << c.what;
    }
    // The game goes on: the next good message is handled as usual.
    calls.clear();
    deliver(R"({"type":7,"msg":"0"})");
    EXPECT_EQ(calls, (Calls{"video:0", "inters:0"}));
}

TEST_F(U8SDKCallbackTest, AnswersForEmptySlotsDoNothing) {
    U8SDKInterface& b = U8SDKInterface::Instance();
    // Calling an empty std::function throws std::bad_function_call, so the callback has to test
    // each slot before using it.
    b.OnRewardVideo = nullptr;
    b.OnPayResult = nullptr;
    b.OnLoginSuccess = nullptr;
    deliver(R"({"type":7,"msg":"1"})");
    deliver(R"({"type":5,"msg":"{\"payResult\":0,\"productId\":\"p\",\"orderId\":\"o\"}"})");
    // Type 7 serves two slots and each is tested on its own: the empty video slot does not hold
    // back the interstitial close.
    EXPECT_EQ(calls, (Calls{"inters:1"}));
    // The messages were well formed, so having no listener does not make them dropped ones.
    EXPECT_EQ(U8SDKCallback::DroppedMessages(), 0u);
}

TEST_F(U8SDKCallbackTest, LoginCountsOnlyWhenSomebodyAskedForIt) {
    U8SDKInterface& b = U8SDKInterface::Instance();
    b.OnLoginSuccess = nullptr;
    deliver(R"({"type":2,"msg":""})");
    // The flag has to stay false here, since no handler was there to take the login.
    EXPECT_FALSE(U8SDKCallback::IsLogin) << "a login success without a handler";

    int handled = 0;
    // Refers to a local variable, so no login may arrive once the test body has ended. deliver()
    // runs the frame that handles its message before it returns.
    b.OnLoginSuccess = [&] { ++handled; };
    deliver(R"({"type":2,"msg":""})");
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(U8SDKCallback::IsLogin);
}

TEST_F(U8SDKCallbackTest, AMessageDeliveredFromInsideASlotLeavesTheOuterMessageAsItWas) {
    U8SDKInterface& b = U8SDKInterface::Instance();
    // The inner type 7 message enters this same slot again; without the flag it would nest without
    // end.
    bool nested = false;
    b.OnRewardVideo = [&](const std::string& code) {
        calls.push_back("video:" + code);
        if (nested) return;
        nested = true;
        // Called directly instead of being queued, so each inner message is handled completely
        // while the outer one is still inside its first slot. The inner texts are longer than
        // "outer", so a buffer shared between the two would be overwritten.
        U8SDKCallback::Instance()->recieveMessageFromAndroid(
            R"({"type":14,"msg":"{\"adCode\":\"inner code\",\"adType\":1,\"error\":\"a longer inner text\"}"})");
        U8SDKCallback::Instance()->recieveMessageFromAndroid(R"({"type":7,"msg":"inner outcome"})");
    };
    deliver(R"({"type":7,"msg":"outer"})");
    // The last entry is the decisive one: after both inner messages, the outer message goes on to
    // its second slot and still has to pass "outer".
    EXPECT_EQ(calls, (Calls{"video:outer", "splash:1/0/inner code/a longer inner text/android",
                            "video:inner outcome", "inters:inner outcome", "inters:outer"}));
}

TEST_F(U8SDKCallbackTest, AHandlerThatReplacesItsOwnSlotFinishesSafely) {
    U8SDKInterface& b = U8SDKInterface::Instance();
    std::string seen;
    // Assigning the slot replaces the stored function while it is running. keep, which belongs to
    // the old handler, is read after that, so the callback has to keep the running handler alive
    // until it returns. Its 100 characters are too many for the usual in-place string storage, so
    // the text sits on the heap.
    b.OnRewardVideo = [&, keep = std::string(100, 'x')](const std::string& code) {
        b.OnRewardVideo = [&](const std::string& c) { seen += "second:" + c; };
        seen += "first:" + code + ":" + std::to_string(keep.size());
    };
    deliver(R"({"type":7,"msg":"1"})");
    deliver(R"({"type":7,"msg":"0"})");
    // The first message still reports all 100 characters from the old handler, and the second,
    // with code "0", already goes to the new one.
    EXPECT_EQ(seen, "first:1:100second:0");
}

}  // namespace
