#pragma once
// The game's activity as the channel SDK's native layer sees it (on Android the Java activity that
// hosts the U8SDK layer; on the desktop a simulator in the same process). The game side only sends:
// one-way coded requests and queries that answer at once. Every answer travels back as a JSON text
// message to the object "ZunReceive", method "recieveMessageFromAndroid", through
// eng::MainThreadDispatcher::sendMessage, so it is always handled on the main thread.
//
// A call the native side raises on (a Java exception, a dead activity) returns false and fills
// `error`; the caller logs it and takes the neutral answer (false, 0, nothing).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class NativeActivity {
  public:
    // The boolean queries and the integer query, by their method names on the activity.
    static constexpr std::string_view kGetVideoFlag = "getVideoFlag";
    static constexpr std::string_view kGetIntersFlag = "getIntersFlag";
    static constexpr std::string_view kGetBigNativeFlag = "getBigNativeFlag";
    static constexpr std::string_view kGetNativeIntersFlag = "getNativeIntersFlag";
    static constexpr std::string_view kGetHiddenVideoFlag = "getHiddenVideoFlag";
    static constexpr std::string_view kIsSupportExit = "isSupportExit";
    static constexpr std::string_view kGetCustomSwitch = "getCustomSwitch";
    static constexpr std::string_view kRequestChannelValue = "requestChannelValue";
    // The object and method every native answer is addressed to.
    static constexpr std::string_view kReceiverObject = "ZunReceive";
    static constexpr std::string_view kReceiverMethod = "recieveMessageFromAndroid";

    virtual ~NativeActivity() = default;

    // "ReciveMessageFromGame"(code, msg): a coded request (the SendAndroid codes).
    virtual bool ReciveMessageFromGame(int32_t code, const std::string& msg, std::string& error) = 0;
    // A boolean query without arguments (one of the k...Flag names above, isSupportExit,
    // getCustomSwitch).
    virtual bool queryBool(std::string_view method, bool& out, std::string& error) = 0;
    // The integer query "requestChannelValue".
    virtual bool queryInt(std::string_view method, int32_t& out, std::string& error) = 0;

    // The activity the Android bridge talks to: published by the platform layer at start-up (the
    // JNI activity on a device, the simulator on the desktop). Empty until then.
    static std::shared_ptr<NativeActivity> current();
    static void setCurrent(std::shared_ptr<NativeActivity> activity);
};
