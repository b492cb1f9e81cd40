#include <gtest/gtest.h>
#include <jni.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "game/services/NativeActivityJni.h"
#include "game/services/SDKInterfaceAndroid.h"
#include "game/services/ScreenshotShare.h"
#include "game/services/U8SDKCallback.h"
#include "game/services/U8SDKInterface.h"
#include "support/LogCapture.h"

namespace {

constexpr const char* kStandIn = "com/quiverclash/standin/StandInActivity";
constexpr int kEcho = 900, kRaise = 901;

// One JVM for the whole program: a process can start only one.
JavaVM* javaVm() {
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + QC_STANDIN_CLASSPATH;
        // -Xrs keeps the JVM from taking over signals such as SIGINT and SIGTERM, which stay with
        // the test program.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr},
                                  {const_cast<char*>("-Xmx64m"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        // An option this JVM does not know makes the start fail instead of being dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        // The creating thread is attached to the JVM by this call. A failure is remembered as null
        // in the static and not tried again.
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return (JavaVM*)nullptr;
        return created;
    }();
    return vm;
}

// Works on the thread that started the JVM; GetEnv gives null on a thread that is not attached.
JNIEnv* javaEnv() {
    JNIEnv* env = nullptr;
    javaVm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    return env;
}

// Takes the text messages addressed to "ZunReceive" in place of the real receiver.
class Recorder final : public eng::Behaviour {
  public:
    std::vector<std::string> texts;
    // Runs parallel to texts: entry i is the thread that delivered text i.
    std::vector<std::thread::id> threads;
    bool onMessage(std::string_view method, const std::string& argument) override {
        if (method != NativeActivity::kReceiverMethod) return false;
        texts.push_back(argument);
        threads.push_back(std::this_thread::get_id());
        return true;
    }
};

class NativeActivityJniTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_NE(javaVm(), nullptr) << "the JVM did not start";
        JNIEnv* env = javaEnv();
        jclass cls = env->FindClass(kStandIn);
        ASSERT_NE(cls, nullptr) << "stand-in class missing from " << QC_STANDIN_CLASSPATH;
        std::string error;
        ASSERT_TRUE(NativeActivityJni::registerNatives(env, cls, error)) << error;
        env->DeleteLocalRef(cls);
    }

    void SetUp() override {
        env = javaEnv();
        cls = env->FindClass(kStandIn);
        jmethodID ctor = env->GetMethodID(cls, "<init>", "()V");
        standIn = env->NewObject(cls, ctor);
        ASSERT_NE(standIn, nullptr);
        std::string error;
        activity = NativeActivityJni::create(javaVm(), standIn, error);
        ASSERT_NE(activity, nullptr) << error;
        NativeActivity::setCurrent(activity);
        // Both are static and outlive a test; an earlier login or dropped message would otherwise
        // show up in this one's checks.
        U8SDKCallback::IsLogin = false;
        U8SDKCallback::ResetDroppedMessages();
    }

    void TearDown() override {
        U8SDKInterface::UseBackend(std::nullopt);
        // Cleared before the fixture gives up its own pointer, so no current activity is left set
        // for the next test.
        NativeActivity::setCurrent(nullptr);
        activity.reset();
        env->DeleteLocalRef(standIn);
        env->DeleteLocalRef(cls);
    }

    // Runs frames until `done` holds; the stand-in answers from its own thread, so this waits a
    // little between frames, up to a bound far above any answer's time.
    bool runUntil(const std::function<bool()>& done) {
        // Each round steps first and checks after, so an answer delivered in that very frame
        // counts. The 2000 sleeps of at least 1 ms give a slow answer two seconds or more before
        // the wait fails.
        for (int i = 0; i < 2000; ++i) {
            engine.step(0.02f);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::vector<std::string> sentToJava() {
        jmethodID m = env->GetMethodID(cls, "received", "()[Ljava/lang/String;");
        auto array = static_cast<jobjectArray>(env->CallObjectMethod(standIn, m));
        std::vector<std::string> out;
        const jsize n = env->GetArrayLength(array);
        for (jsize i = 0; i < n; ++i) {
            auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
            const char* chars = env->GetStringUTFChars(s, nullptr);
            out.emplace_back(chars);
            env->ReleaseStringUTFChars(s, chars);
            // Freed in the loop because JNI guarantees room for only 16 local references unless
            // more are asked for.
            env->DeleteLocalRef(s);
        }
        env->DeleteLocalRef(array);
        return out;
    }

    void setField(const char* name, bool value) {
        env->SetBooleanField(standIn, env->GetFieldID(cls, name, "Z"), value ? JNI_TRUE : JNI_FALSE);
    }
    // This overload must stay beside the bool one: a string literal converts to bool, so without
    // it "0" would silently be taken as true.
    void setField(const char* name, const char* value) {
        jstring s = env->NewStringUTF(value);
        env->SetObjectField(standIn, env->GetFieldID(cls, name, "Ljava/lang/String;"), s);
        env->DeleteLocalRef(s);
    }

    eng::Engine engine;
    JNIEnv* env = nullptr;
    // Local references, valid only on the thread that made them. No Java call returns here to free
    // them, hence the explicit deletes in TearDown.
    jclass cls = nullptr;
    jobject standIn = nullptr;
    std::shared_ptr<NativeActivityJni> activity;
};

}  // namespace

TEST_F(NativeActivityJniTest, LoginVideoPaymentAndArchiveRoundTripThroughTheAndroidBridge) {
    U8SDKCallback::InitCallback();
    U8SDKInterface::UseBackend(U8SDKInterface::Backend::Android);
    U8SDKInterface& sdk = U8SDKInterface::Instance();
    // Makes sure the calls below go through JNI and not through another backend.
    ASSERT_NE(dynamic_cast<SDKInterfaceAndroid*>(&sdk), nullptr);

    int logins = 0;
    sdk.OnLoginSuccess = [&] { ++logins; };
    sdk.Login();
    // Each answer is awaited before the next kind of request, which keeps the recorded order fixed
    // for the comparison at the end.
    ASSERT_TRUE(runUntil([&] { return logins == 1; }));
    EXPECT_TRUE(U8SDKCallback::IsLogin);

    std::vector<std::string> outcomes;
    sdk.OnRewardVideo = [&](const std::string& code) { outcomes.push_back(code); };
    sdk.ShowReward();
    ASSERT_TRUE(runUntil([&] { return outcomes.size() == 1; }));
    EXPECT_EQ(outcomes[0], "1");
    setField("videoOutcome", "0");
    sdk.ShowReward();
    ASSERT_TRUE(runUntil([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes[1], "0");

    // -1 stands for "no answer yet", since the successful payment reports 0.
    int payCode = -1;
    std::string productId, orderId;
    sdk.OnPayResult = [&](int32_t code, const std::string& id, const std::string& order) {
        payCode = code;
        productId = id;
        orderId = order;
    };
    sdk.Pay(600, "quiverclash.600", "金币", "600 枚");
    ASSERT_TRUE(runUntil([&] { return payCode != -1; }));
    EXPECT_EQ(payCode, 0);
    EXPECT_EQ(productId, "quiverclash.600");
    EXPECT_EQ(orderId, "standin-1");

    std::string archive;
    sdk.OnGameArchiveResult = [&](const std::string& msg) { archive = msg; };
    sdk.setGameArchive("3", "abc");
    // Only the read is waited for. Slot and contents of the save travel as one text, so "3" and
    // "abc" are recorded as 25:3_abc, followed by 26:3 for the read.
    sdk.getGameArchive("3");
    ASSERT_TRUE(runUntil([&] { return !archive.empty(); }));
    EXPECT_EQ(archive, R"({"gameArchive":"abc"})");

    const std::vector<std::string> expected = {
        "1:",
        "5:",
        "5:",
        R"(2:{"Price":600,"ProductId":"quiverclash.600","ProductName":"金币","ProductDesc":"600 枚"})",
        "25:3_abc",
        "26:3"};
    EXPECT_EQ(sentToJava(), expected);
    EXPECT_EQ(U8SDKCallback::DroppedMessages(), 0u);
}

// No frames are run here: a query returns its answer from the call itself, unlike the requests
// that are answered by message.
TEST_F(NativeActivityJniTest, QueriesAnswerAtOnceAndARaisingOneIsNeutral) {
    U8SDKInterface::UseBackend(U8SDKInterface::Backend::Android);
    U8SDKInterface& sdk = U8SDKInterface::Instance();
    EXPECT_TRUE(sdk.getVideoFlag());
    EXPECT_FALSE(sdk.getIntersFlag());
    EXPECT_TRUE(sdk.isSupportExit());
    EXPECT_EQ(sdk.requestChannelValue(), 7);
    setField("videoFlag", false);
    EXPECT_FALSE(sdk.getVideoFlag());

    LogCapture log;
    EXPECT_FALSE(sdk.getCustomSwitch());  // the stand-in raises here
    EXPECT_TRUE(log.contains("UnsupportedOperationException: no custom switch"));
    // A Java exception left pending would make most later JNI calls invalid, so the bridge has to
    // clear it before returning.
    EXPECT_FALSE(env->ExceptionCheck());

    bool flag = true;
    int32_t value = -1;
    std::string error;
    // The return value says whether the query worked; the answer itself goes to the out parameter,
    // and value still being -1 below shows that a refused query does not write it.
    EXPECT_FALSE(activity->queryBool("getSomethingElse", flag, error));
    EXPECT_FALSE(activity->queryInt(NativeActivity::kGetVideoFlag, value, error));  // not an integer query
    EXPECT_EQ(value, -1);
}

TEST_F(NativeActivityJniTest, ARaisingRequestReportsTheJavaErrorAndTheBridgeGoesOn) {
    std::string error;
    EXPECT_FALSE(activity->ReciveMessageFromGame(kRaise, "", error));
    EXPECT_NE(error.find("IllegalStateException: stand-in refuses code 901"), std::string::npos) << error;
    EXPECT_FALSE(env->ExceptionCheck());
    error.clear();
    // Succeeding right after the exception shows that nothing of it lingers. True means only that
    // Java took the request.
    EXPECT_TRUE(activity->ReciveMessageFromGame(7, "order-1", error)) << error;  // payOK, not answered
}

TEST_F(NativeActivityJniTest, TextsCrossBothWaysUnchangedAndArriveOnTheMainThread) {
    eng::GameObject* receiver = eng::GameObject::create(std::string(NativeActivity::kReceiverObject));
    auto* recorder = receiver->addComponent<Recorder>();
    // The emoji and the NUL are the cases where JNI's modified UTF-8 differs from real UTF-8. The
    // length 10 (3 + 1 + 6) is needed because the constructor would otherwise stop at the NUL, and
    // 70000 is more than a 16-bit length can hold.
    const std::string texts[] = {
        "",
        "登录成功 🎯 \"quoted\" \\ back",
        std::string("nul\0inside", 10),
        std::string(70000, 'x'),
    };
    for (const std::string& t : texts) {
        std::string error;
        ASSERT_TRUE(activity->ReciveMessageFromGame(kEcho, t, error)) << error;
    }
    // Bytes that are not UTF-8 cannot cross as they are; each bad run becomes U+FFFD.
    std::string error;
    // The literal is split before the b because b is a hex digit and would be read as part of the
    // \xfe escape.
    ASSERT_TRUE(activity->ReciveMessageFromGame(kEcho,
                                                "a\xff\xfe"
                                                "b\xe4\xb8",
                                                error));
    // Four texts and the malformed one; waiting for all five guarantees that the null text below
    // lands at index 5.
    ASSERT_TRUE(runUntil([&] { return recorder->texts.size() == 5; }));
    // A null text from the Java side arrives as the empty one, for the receiver to refuse.
    env->CallStaticVoidMethod(
        cls,
        env->GetStaticMethodID(cls, NativeActivityJni::kDeliverMethod, NativeActivityJni::kDeliverSignature),
        nullptr);
    ASSERT_FALSE(env->ExceptionCheck());
    // One step is enough, as the Java call was made on this thread and has already returned.
    engine.step(0.02f);
    ASSERT_EQ(recorder->texts.size(), 6u);
    EXPECT_EQ(recorder->texts[5], "");
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(recorder->texts[i], texts[i]) << i;
    // FF and FE can never begin a character, so each gives its own U+FFFD; E4 B8 is the cut-off
    // start of one three-byte character and gives a single one.
    EXPECT_EQ(recorder->texts[4],
              "a\xEF\xBF\xBD\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    for (const auto& id : recorder->threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(NativeActivityJniTest, AnObjectThatIsNoActivityIsRefused) {
    jclass objectClass = env->FindClass("java/lang/Object");
    jobject plain = env->AllocObject(objectClass);
    std::string error;
    EXPECT_EQ(NativeActivityJni::create(javaVm(), plain, error), nullptr);
    EXPECT_FALSE(error.empty());
    // A failed method lookup in JNI leaves a NoSuchMethodError pending; create must turn it into
    // the error text and clear it.
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(NativeActivityJni::create(javaVm(), nullptr, error), nullptr);
    env->DeleteLocalRef(plain);
    env->DeleteLocalRef(objectClass);
}

TEST_F(NativeActivityJniTest, AScreenshotShareOpensTheSystemShareSheetWithTheFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qc-jni-share-" + std::to_string(::getpid()));
    const std::filesystem::path previous = eng::Application::persistentDataPath();
    eng::Application::setPersistentDataPath(dir);
    eng::Texture2D shot(16, 16), frame(4, 4);
    LogCapture log;
    EXPECT_TRUE(ScreenshotShare::ShareScreenshot(shot, frame));
    const std::string file = ScreenshotShare::SharePath().string();
    EXPECT_TRUE(std::filesystem::is_regular_file(file));

    jmethodID m = env->GetMethodID(cls, "started", "()[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(env->CallObjectMethod(standIn, m));
    ASSERT_EQ(env->GetArrayLength(array), 1);
    auto intent = static_cast<jstring>(env->GetObjectArrayElement(array, 0));
    const char* chars = env->GetStringUTFChars(intent, nullptr);
    EXPECT_EQ(std::string(chars),
              "android.intent.action.CHOOSER android.intent.extra.INTENT=[android.intent.action.SEND "
              "type=image/png android.intent.extra.STREAM=[file://" +
                  file + "] android.intent.extra.TEXT=[ShareText]] android.intent.extra.TITLE=[Share]");
    env->ReleaseStringUTFChars(intent, chars);
    env->DeleteLocalRef(intent);
    env->DeleteLocalRef(array);
    // Spelled as the failing share logs it; with another spelling this check would pass whatever
    // happened.
    EXPECT_FALSE(log.contains("aborded"));
    eng::Application::setPersistentDataPath(previous);
    std::filesystem::remove_all(dir);
}

TEST_F(NativeActivityJniTest, AShareTheActivityCannotStartEndsWithOneErrorLine) {
    jclass bareClass = env->FindClass("com/quiverclash/standin/BareActivity");
    ASSERT_NE(bareClass, nullptr);
    jobject bare = env->NewObject(bareClass, env->GetMethodID(bareClass, "<init>", "()V"));
    std::string error;
    auto bareActivity = NativeActivityJni::create(javaVm(), bare, error);
    ASSERT_NE(bareActivity, nullptr) << error;  // a missing query only fails when it is asked
    // Takes the place of the fixture's activity, so the share below goes to an object without
    // startActivity.
    NativeActivity::setCurrent(bareActivity);

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qc-jni-share-bare-" + std::to_string(::getpid()));
    const std::filesystem::path previous = eng::Application::persistentDataPath();
    eng::Application::setPersistentDataPath(dir);
    LogCapture log;
    EXPECT_FALSE(ScreenshotShare::ShareScreenshot(eng::Texture2D(8, 8), eng::Texture2D(2, 2)));
    // The count pins the report to a single line; the missing method's signature is checked next.
    EXPECT_EQ(log.count("ShareScreenshot aborded => java.lang.NoSuchMethodError"), 1);
    EXPECT_TRUE(log.contains("startActivity(Landroid/content/Intent;)V"));
    EXPECT_FALSE(env->ExceptionCheck());
    bool flag = true;
    EXPECT_FALSE(bareActivity->queryBool(NativeActivity::kGetVideoFlag, flag, error));

    eng::Application::setPersistentDataPath(previous);
    std::filesystem::remove_all(dir);
    // Unset before the bridge object and its Java references go, the same order as in TearDown.
    NativeActivity::setCurrent(nullptr);
    bareActivity.reset();
    env->DeleteLocalRef(bare);
    env->DeleteLocalRef(bareClass);
}
