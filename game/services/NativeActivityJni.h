#pragma once
// The channel SDK's activity reached through JNI: the Java object that hosts the U8SDK layer. Requests
// and queries are calls on that object from the game's thread (attached to the VM on first use);
// answers come back through one native method the Java side calls from any of its threads, which
// queues the text for "ZunReceive" on the main thread. Texts cross as UTF-16, so every character
// (Chinese, emoji, a NUL) arrives as it was sent; bytes that are not UTF-8 become U+FFFD.
#include <jni.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/services/NativeActivity.h"

class NativeActivityJni final : public NativeActivity {
  public:
    // The static native method the Java side answers through: void deliverToGame(String message).
    static constexpr const char* kDeliverMethod = "deliverToGame";
    static constexpr const char* kDeliverSignature = "(Ljava/lang/String;)V";

    // Holds `activity` by a global reference. Empty (with `error` filled) when the object has no
    // "ReciveMessageFromGame"(int, String); a query method it lacks fails when it is asked.
    static std::shared_ptr<NativeActivityJni> create(JavaVM* vm, jobject activity, std::string& error);
    // Binds deliverToGame on the class that declares it native.
    static bool registerNatives(JNIEnv* env, jclass bridgeClass, std::string& error);

    ~NativeActivityJni() override;
    NativeActivityJni(const NativeActivityJni&) = delete;
    NativeActivityJni& operator=(const NativeActivityJni&) = delete;

    bool ReciveMessageFromGame(int32_t code, const std::string& msg, std::string& error) override;
    bool queryBool(std::string_view method, bool& out, std::string& error) override;
    bool queryInt(std::string_view method, int32_t& out, std::string& error) override;

    // Offers a picture file to the system share sheet: an ACTION_SEND intent of type "image/png"
    // with the file's URI as its stream and `text` as its text, in a chooser titled `title`, started
    // from the activity.
    bool shareImage(const std::string& path, const std::string& text, const std::string& title,
                    std::string& error);

    // Texts received through deliverToGame since the process started.
    static uint64_t deliveredCount();

  private:
    static constexpr size_t kQueryCount = 8;
    struct Query {
        std::string_view name;
        char returnType;  // 'Z' or 'I'
        jmethodID id = nullptr;
    };

    NativeActivityJni(JavaVM* vm, jobject activity);
    // The calling thread's environment, attaching the thread when it is not yet attached.
    JNIEnv* env(std::string& error) const;
    const Query* findQuery(std::string_view method, char returnType, std::string& error) const;

    JavaVM* vm_;
    jobject activity_ = nullptr;  // global reference
    jmethodID receive_ = nullptr;
    std::array<Query, kQueryCount> queries_;
};
